#pragma once
// A dialogue to show, shared by every listener.
#include <memory>

#include "game/Events/DialogueEventData.h"
#include "game/Events/TypedGameEvent.h"

namespace game {

class DialogueGameEvent : public TypedGameEvent<std::shared_ptr<DialogueEventData>> {
    QUELMIRE_ASSET(DialogueGameEvent)
};

}  // namespace game
