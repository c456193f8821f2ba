#pragma once
// A camp bug pacing back and forth between its spot and an offset from it,
// turning round and resting at each end.
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace game {

class BugMovement : public engine::Behaviour {
public:
    engine::Vector3 offset{};
    float speed = 1;
    float delay = 0;

    bool HeadingOut() const { return to; }
    bool Resting() const { return delayTween.IsActive(); }

    void Start() override;
    void Update() override;
    void OnDestroy() override { delayTween.Kill(false); }

private:
    engine::Vector3 origin{}, destination{};
    bool to = false;
    engine::Tween delayTween;
};

}  // namespace game
