#pragma once
// A badge over several: lit while any of its badges is, unless its
// condition is set and false; a forced group stays lit.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Transform;
}

namespace game {

class AlertIndicator;
class BoolVariable;

class AlertIndicatorGroup : public engine::Behaviour {
public:
    std::vector<engine::Handle<AlertIndicator>> indicators;
    engine::Handle<AlertIndicator> indicator;
    engine::Handle<engine::Transform> findInChildren;  // optional
    BoolVariable* condition = nullptr;                  // optional
    bool forceOn = false;

    void ForceActive() { forceOn = true; }
    void DisableForceActive() { forceOn = false; }

    void Awake() override;
    void Update() override;
};

}  // namespace game
