/*
 * Listener for the item channel; its response receives a raw pointer.
 */
#pragma once
#include "game/Events/ItemGameEvent.h"
#include "game/Events/TypedGameEventListener.h"

namespace game {

class ItemGameEventListener : public TypedGameEventListener<ItemGameEvent::Payload> {};

}  // namespace game
