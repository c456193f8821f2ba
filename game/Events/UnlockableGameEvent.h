#pragma once
// An unlockable, shared by every listener.
#include "game/Events/TypedGameEvent.h"

namespace game {

class UnlockableSO;

class UnlockableGameEvent : public TypedGameEvent<UnlockableSO*> {
    QUELMIRE_ASSET(UnlockableGameEvent)
};

}  // namespace game
