/*
 * Listener for the whole-number channel; its response receives an int32_t.
 */
#pragma once
#include "game/Events/IntEvent.h"
#include "game/Events/TypedGameEventListener.h"

namespace game {

class IntGameEventListener : public TypedGameEventListener<IntEvent::Payload> {};

}  // namespace game
