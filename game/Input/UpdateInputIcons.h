#pragma once
// Refreshes every enabled input prompt when triggered (bound to configured
// responses, e.g. after a rebind).
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"

namespace game {

class UpdateInputIcons : public engine::Behaviour {
public:
    static engine::Event<>& OnUpdate();
    void Trigger() {
        if (OnUpdate().HasSubscribers()) OnUpdate().Invoke();
    }
};

}  // namespace game
