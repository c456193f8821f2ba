#pragma once
// Forwards every raise of its channel to its configured response while it is
// enabled. Scene builders set Event and Response.
#include <functional>
#include <memory>

#include "engine/scene/Behaviour.h"
#include "game/Events/GameEvent.h"
#include "game/Events/ListenerList.h"

namespace game {

class GameEventListener : public engine::Behaviour {
public:
    ~GameEventListener() override;

    // Event to register with.
    GameEvent* Event = nullptr;
    // Response to invoke when Event is raised.
    std::function<void()> Response;

    void OnEventRaised();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class GameEvent;
    channel_detail::ListenerLinks<GameEventListener> links;
    // The list joined at enable, left at disable even if Event was changed.
    std::weak_ptr<channel_detail::ListenerList<GameEventListener>> enabledIn;
};

}  // namespace game
