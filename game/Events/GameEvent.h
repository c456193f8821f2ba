#pragma once
// An event channel without payload. A raiser holds a configured reference to
// the channel; listeners placed in scenes register while they are enabled.
#include <cstddef>
#include <memory>

#include "engine/assets/DataAsset.h"
#include "game/Events/ListenerList.h"

namespace game {

class GameEventListener;

class GameEvent : public engine::DataAsset {
    QUELMIRE_ASSET(GameEvent)
public:
    // Calls every registered listener, last registered first. See
    // ListenerList::Walk for what a response may do meanwhile.
    void Raise();
    // Adds the listener unless it is already registered.
    void RegisterListener(GameEventListener* listener);
    // Removes the listener if it is registered.
    void UnregisterListener(GameEventListener* listener);

    bool IsRegistered(const GameEventListener* listener) const { return eventListeners->Contains(listener); }
    size_t ListenerCount() const { return eventListeners->Count(); }

private:
    friend class GameEventListener;
    // Memory only: never saved with the asset.
    std::shared_ptr<channel_detail::ListenerList<GameEventListener>> eventListeners =
        std::make_shared<channel_detail::ListenerList<GameEventListener>>();
};

}  // namespace game
