/*
 * Listener for notifications; its response receives a shared_ptr and so shares ownership.
 */
#pragma once
#include "game/Events/NotificationGameEvent.h"
#include "game/Events/TypedGameEventListener.h"

namespace game {

class NotificationGameEventListener : public TypedGameEventListener<NotificationGameEvent::Payload> {};

}  // namespace game
