#pragma once
// The listener of a payload channel: forwards every raise to its configured
// response while it is enabled. The typed listeners derive from it.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "game/Events/ListenerList.h"
#include "game/Events/TypedGameEvent.h"

namespace game {

template <class T>
class TypedGameEventListener : public engine::Behaviour {
public:
    ~TypedGameEventListener() override { links.LeaveAll(this); }

    // Event to register with.
    TypedGameEvent<T>* Event = nullptr;
    // Response to invoke when Event is raised.
    std::function<void(T)> Response;

    // Takes the payload by value: each listener gets its own copy.
    void OnEventRaised(T parameter) {
        if (Response) Response(std::move(parameter));
    }

    void OnEnable() override {
        if (!Event) return ReportMissingEvent();
        Event->RegisterListener(this);
        enabledIn = Event->eventListeners;
    }
    void OnDisable() override {
        if (!Event) ReportMissingEvent();
        if (auto list = enabledIn.lock())
            if (list->Remove(this)) links.Unlink(list.get());
        enabledIn.reset();
    }

private:
    friend class TypedGameEvent<T>;
    void ReportMissingEvent() const {
        std::string where = gameObject() ? gameObject()->name.str() : std::string("?");
        engine::Log::Error("Missing reference: the channel listener on '" + where + "' has no Event to register with.");
    }
    channel_detail::ListenerLinks<TypedGameEventListener> links;
    std::weak_ptr<channel_detail::ListenerList<TypedGameEventListener>> enabledIn;
};

}  // namespace game
