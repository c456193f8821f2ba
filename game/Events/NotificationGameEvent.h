#pragma once
// A notification, shared by every listener (defined with the notification panel).
#include <memory>

#include "game/Events/TypedGameEvent.h"

namespace game {

struct NotificationData;

class NotificationGameEvent : public TypedGameEvent<std::shared_ptr<NotificationData>> {
    QUELMIRE_ASSET(NotificationGameEvent)
};

}  // namespace game
