#pragma once
// An item definition, shared by every listener.
#include "game/Events/TypedGameEvent.h"

namespace game {

class ItemScriptableObject;

class ItemGameEvent : public TypedGameEvent<ItemScriptableObject*> {
    QUELMIRE_ASSET(ItemGameEvent)
};

}  // namespace game
