/*
 * Listener for the unlockable channel; its response receives a raw UnlockableSO pointer.
 */
#pragma once
#include "game/Events/UnlockableGameEvent.h"
#include "game/Events/TypedGameEventListener.h"

namespace game {

class UnlockableGameEventListener : public TypedGameEventListener<UnlockableGameEvent::Payload> {};

}  // namespace game
