/*
 * Ties the dialogue listener to its channel's Payload, keeping both types matched.
 */
#pragma once
#include "game/Events/DialogueGameEvent.h"
#include "game/Events/TypedGameEventListener.h"

namespace game {

class DialogueGameEventListener : public TypedGameEventListener<DialogueGameEvent::Payload> {};

}  // namespace game
