/*
 * Listener for reveals; the copied payload brings its own copies of both callbacks.
 */
#pragma once
#include "game/Events/UpgradeAnimationGameEvent.h"
#include "game/Events/TypedGameEventListener.h"

namespace game {

class UpgradeAnimationGameEventListener : public TypedGameEventListener<UpgradeAnimationGameEvent::Payload> {};

}  // namespace game
