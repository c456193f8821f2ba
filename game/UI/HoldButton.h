/*
 * Keeps the state of a hold between frames, while the public fields configure it and are read as
 * they are needed. The event handlers record what the input does, and Update turns that into
 * accepted presses, registrations and tweens. Awake has to run first, because it captures the
 * resting scale and colour that Release returns to.
 */
#pragma once
// The on-screen press-and-hold button (the run's mine and interact button):
// registers on the frame after a press and then, with rampUp, at a delay
// that shrinks along a curve as the hold goes on. A gamepad submit holds it
// while it is selected.
#include <functional>

#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "game/UI/ButtonAnimationType.h"

namespace engine {
class Image;
}

namespace game {

class BoolVariable;
class FloatVariable;

class HoldButton : public engine::Behaviour,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::ISelectHandler,
                   public engine::IDeselectHandler,
                   public engine::ICancelHandler {
public:
    std::function<void()> onRegister;
    // Optional and only read here: a value above 0 holds registration back. With neither this nor
    // rampUp, a held button registers every frame.
    FloatVariable* cooldown = nullptr;
    bool rampUp = false;
    // Delay in seconds between registrations: x at the start of the ramp, y at its end.
    engine::Vector2 rampUpRange{0.5f, 0.025f};
    float rampUpTime = 3;
    // Maps rampTime / rampUpTime to a position in rampUpRange. The input passes 1 on long holds;
    // the output is clamped to 0..1.
    engine::AnimationCurve rampUpCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    BoolVariable* submitInput = nullptr;
    BoolVariable* overrideDisable = nullptr;
    ButtonAnimationType animationType = ButtonAnimationType::Scale;
    engine::Image* buttonImage = nullptr;
    // Falls back to the button's own transform in Awake when left null.
    engine::Transform* buttonTransform = nullptr;
    engine::Image* iconImage = nullptr;
    float offAlpha = 0.33f;
    float offFade = 0.2f;
    // An absolute scale handed to the tween, not a factor on minScale.
    float maxScale = 1.05f;
    float scaleIn = 0.1f, scaleOut = 0.25f;
    engine::Ease scaleInEase = engine::Ease::OutQuad, scaleOutEase = engine::Ease::OutQuad;
    bool scaleOnSubmit = false;
    engine::Color tintColor{0.8f, 0.8f, 0.8f, 1};
    float tintIn = 0.1f, tintOut = 0.25f;
    engine::Ease tintInEase = engine::Ease::OutQuad, tintOutEase = engine::Ease::OutQuad;

    bool Active() const;
    void SetActive(bool value);
    engine::Image* GetImage() const { return buttonImage; }
    // Tests the lowest bit of the enum value. Scale feedback does not consult animationType;
    // scaleOnSubmit decides its form.
    bool AnimTint() const { return (static_cast<int>(animationType) & 1) != 0; }
    bool Down() const { return down; }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnSelect(engine::BaseEventData& e) override;
    void OnDeselect(engine::BaseEventData& e) override;
    void OnCancel(engine::BaseEventData& e) override;

    void Awake() override;
    void Update() override;

private:
    void PressFeedback();
    void Release();
    void TintTo(engine::Color from, engine::Color to, float duration, engine::Ease ease);
    float minScale = 1;
    engine::Color startColor = engine::Color::white();
    bool active = true;
    // downRaw is the input as held; down is the press once accepted, and it alone lets Update
    // register.
    bool down = false, downRaw = false;
    float rampTime = 0, rampDelay = 0;
    engine::Sequence submitSequence;
    engine::Tween scaleTween, colorTween, alphaTween;
    bool isSubmitting = false, submitFrame = false, selected = false;
};

}  // namespace game
