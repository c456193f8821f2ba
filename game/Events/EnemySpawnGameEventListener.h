/*
 * Listener for spawn requests; handling one needs the full definition of EnemySpawnData.
 */
#pragma once
#include "game/Events/EnemySpawnGameEvent.h"
#include "game/Events/TypedGameEventListener.h"

namespace game {

class EnemySpawnGameEventListener : public TypedGameEventListener<EnemySpawnGameEvent::Payload> {};

}  // namespace game
