/*
 * Listener for the creature channel; its response receives a raw Enemy pointer.
 */
#pragma once
#include "game/Events/EnemyGameEvent.h"
#include "game/Events/TypedGameEventListener.h"

namespace game {

class EnemyGameEventListener : public TypedGameEventListener<EnemyGameEvent::Payload> {};

}  // namespace game
