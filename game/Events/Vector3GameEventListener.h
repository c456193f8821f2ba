/*
 * Listener for the position channel; its response receives a Vector3 value.
 */
#pragma once
#include "game/Events/Vector3Event.h"
#include "game/Events/TypedGameEventListener.h"

namespace game {

class Vector3GameEventListener : public TypedGameEventListener<Vector3Event::Payload> {};

}  // namespace game
