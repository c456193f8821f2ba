#pragma once
// The arrow that circles the player toward the floor's current target (the
// lever, then the open exit): it shows a while after the first target,
// turns toward each new one and blinks on a fixed cycle, staying dark while
// the special rooms hide it.
#include "engine/core/Vector.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class BoolVariable;

class TargetIndicator : public engine::Behaviour {
public:
    static constexpr const char* ALPHA = "_Alpha";

    engine::SpriteRenderer* sprite = nullptr;
    BoolVariable* hideIndicator = nullptr;
    float rotateSpeed = 5;
    float waitTime = 5;
    float parentDistance = 2;
    float offDuration = 5;
    float onDuration = 3;
    float fadeInTime = 0.1f;
    float fadeOutTime = 0.25f;
    float yOffset = 0;
    engine::Transform* parent = nullptr;
    engine::Vector3 Target;

    bool IsActive() const { return isActive; }
    bool Waiting() const { return delayTween.IsActive(); }
    float Alpha() const;

    void UpdateTarget(engine::Vector3 newTarget);
    void Deactivate();

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Activate();
    void SetAlpha(float a);
    engine::Tween Fade(float to, float duration);
    void Follow(bool smooth);
    engine::Routine Fader();
    bool isActive = false;
    engine::RoutineHandle indicatorCoroutine;
    engine::Tween delayTween, fadeTween;
};

}  // namespace game
