/*
 * Listener for positioned spawn requests; handling one needs the full definition of
 * ManualEnemySpawnData.
 */
#pragma once
#include "game/Events/ManualEnemySpawnGameEvent.h"
#include "game/Events/TypedGameEventListener.h"

namespace game {

class ManualEnemySpawnGameEventListener : public TypedGameEventListener<ManualEnemySpawnGameEvent::Payload> {};

}  // namespace game
