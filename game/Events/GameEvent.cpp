#include "game/Events/GameEvent.h"

#include "engine/assets/AssetRegistry.h"
#include "game/Events/GameEventListener.h"

namespace game {

QUELMIRE_REGISTER_ASSET(GameEvent)

void GameEvent::Raise() {
    auto keep = eventListeners;  // a response may not free the list under the walk
    keep->Walk([](GameEventListener* l) { l->OnEventRaised(); });
}

void GameEvent::RegisterListener(GameEventListener* listener) {
    if (eventListeners->Add(listener)) listener->links.Link(eventListeners);
}

void GameEvent::UnregisterListener(GameEventListener* listener) {
    if (eventListeners->Remove(listener)) listener->links.Unlink(eventListeners.get());
}

}  // namespace game
