#pragma once
// A contact trigger around the player that damages creatures and tiles while
// a configured response has it switched on.
#include "engine/physics/Collider.h"
#include "engine/scene/Behaviour.h"

namespace game {

class Player;

class ImpactDamage : public engine::Behaviour {
public:
    Player* mainScript = nullptr;
    engine::SphereCollider* sphereCollider = nullptr;
    int impactLayer = 0;
    float delay = 0.5f;
    float delayTime = 0;

    bool Enabled() const { return enabledFlagValue; }
    void SetEnabled(bool value) { enabledFlagValue = value; }

    void Awake() override;
    void Update() override;
    void OnTriggerStay(engine::Collider* other) override;

private:
    bool enabledFlagValue = false;
};

}  // namespace game
