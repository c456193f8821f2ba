#pragma once
// An event channel with a payload of type T. The typed channels derive from
// it and add nothing. A payload that is a pointer (an object or an asset)
// reaches every listener as the same object; a value record reaches each
// listener as its own copy.
#include <cstddef>
#include <memory>

#include "engine/assets/DataAsset.h"
#include "game/Events/ListenerList.h"

namespace game {

template <class T>
class TypedGameEventListener;

template <class T>
class TypedGameEvent : public engine::DataAsset {
public:
    using Payload = T;
    using Listener = TypedGameEventListener<T>;

    // Calls every registered listener with its own copy of `parameter`, last
    // registered first.
    void Raise(T parameter) {
        auto keep = eventListeners;
        keep->Walk([&](Listener* l) { l->OnEventRaised(parameter); });
    }
    void RegisterListener(Listener* listener) {
        if (eventListeners->Add(listener)) listener->links.Link(eventListeners);
    }
    void UnregisterListener(Listener* listener) {
        if (eventListeners->Remove(listener)) listener->links.Unlink(eventListeners.get());
    }

    bool IsRegistered(const Listener* listener) const { return eventListeners->Contains(listener); }
    size_t ListenerCount() const { return eventListeners->Count(); }

private:
    friend Listener;
    std::shared_ptr<channel_detail::ListenerList<Listener>> eventListeners =
        std::make_shared<channel_detail::ListenerList<Listener>>();
};

}  // namespace game

#include "game/Events/TypedGameEventListener.h"
