/*
 * Registers the notification channel as an asset type; TypedGameEvent supplies its behaviour.
 */
#include "game/Events/NotificationGameEvent.h"

#include "engine/assets/AssetRegistry.h"

namespace game {

QUELMIRE_REGISTER_ASSET(NotificationGameEvent)

}  // namespace game
