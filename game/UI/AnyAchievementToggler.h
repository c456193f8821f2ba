#pragma once
// Shows its target and lights its badge while some achievement is unlocked
// but not yet claimed.
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace game {

class AchievementDatabase;
class AlertIndicator;

class AnyAchievementToggler : public engine::Behaviour {
public:
    AchievementDatabase* database = nullptr;
    engine::Handle<engine::GameObject> target;
    engine::Handle<AlertIndicator> alert;

    bool CanClaimAny() const;
    bool Active() const { return active; }

    void Start() override;
    void Update() override;

private:
    void SetState(bool state);
    bool active = false;
};

}  // namespace game
