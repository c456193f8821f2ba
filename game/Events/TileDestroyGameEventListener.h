/*
 * Listener for destroyed tiles; handling one needs the full definition of TileDestroyedData.
 */
#pragma once
#include "game/Events/TileDestroyGameEvent.h"
#include "game/Events/TypedGameEventListener.h"

namespace game {

class TileDestroyGameEventListener : public TypedGameEventListener<TileDestroyGameEvent::Payload> {};

}  // namespace game
