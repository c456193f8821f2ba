/*
 * Small components that turn pointer events, activation calls or a watched input into tweens,
 * tints, rotation or a callback. Those that tween keep the running tween as a member, so later
 * code can reach and stop it. PulseScale keeps its active flag apart from its sequence, so the two
 * can disagree. The two pointer relays hold one function and call it if it is set, so wiring them
 * up means assigning that member.
 */
#pragma once
// Small feedback behaviours: hover scaling, endless pulsing, spinning, tinting
// while an input is held, and pointer relays and a link opener.
#include <functional>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Variables/BoolVariable.h"

namespace game {

class HoverScale : public engine::Behaviour, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
public:
    engine::Handle<engine::RectTransform> rectTransform;
    engine::Handle<engine::Selectable> selectable;
    bool enableScale = true;
    float hoverScale = 1.1f;
    float scaleInLength = 0.1f;
    float scaleOutLength = 0.2f;
    engine::Vector3 buttonScale{1, 1, 1};
    engine::Tween scaleTween;
    bool init = false;

    void Start() override;
    // Stops a tween still running at destruction, which could otherwise go on scaling the
    // transform without its owner.
    void OnDestroy() override { scaleTween.Kill(); }
    void OnPointerEnter(engine::PointerEventData&) override;
    void OnPointerExit(engine::PointerEventData&) override;

private:
    void ScaleTo(engine::Vector3 s, float t);
};

class PulseScale : public engine::Behaviour {
public:
    engine::Handle<engine::RectTransform> rectTransform;
    float scaleAmount = 1.15f;
    float scaleInTime = 1;
    float scaleOutTime = 1.5f;
    float scaleDelay = 0.01f;
    bool activateOnAwake = false;
    engine::Sequence scaleTween;

    // Reports the flag, not the sequence: after Deactivate it is false even while the pulse still
    // plays. Ask scaleTween for the playing state.
    bool IsActive() const { return active; }
    void Activate();
    // Only clears IsActive: a running pulse keeps going.
    void Deactivate() { active = false; }
    void Awake() override;

private:
    bool active = false;
};

class SpinUI : public engine::Behaviour {
public:
    float speed = 0;  // degrees per second of game time
    void Update() override;
};

class InputTinter : public engine::Behaviour {
public:
    // A plain pointer that is not owned here, so the variable must outlive this behaviour;
    // targetImage is a handle instead.
    BoolVariable* inputValue = nullptr;
    engine::Handle<engine::Image> targetImage;
    float targetBrightness = 0.8f;
    float tintInTime = 0.1f;
    float tintOutTime = 0.1f;
    engine::Color defaultColor = engine::Color::white();
    engine::Color tintedColor = engine::Color::white();
    bool isTinting = false;
    engine::Tween fadeTween;

    void Awake() override;
    void Update() override;

private:
    void Tint(bool in);
};

// Opener returns a mutable reference to a static function, so assigning through it replaces the
// opener for other links too.
class Hyperlink : public engine::Behaviour {
public:
    std::string url;
    // Opens an address; the default hands http(s) addresses to the desktop's
    // opener without a shell and refuses anything else.
    static std::function<bool(const std::string&)>& Opener();
    void Trigger();
};

class OnClickDown : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    // Holds a single function: assigning a second one replaces the first, and leaving it empty
    // makes a press do nothing.
    std::function<void()> onClickDown;
    // Responds to the press itself, without waiting for the release that completes a click.
    void OnPointerDown(engine::PointerEventData&) override {
        if (onClickDown) onClickDown();
    }
};

class ClickEventRelay : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    std::function<void()> OnClicked;
    void OnPointerClick(engine::PointerEventData&) override {
        if (OnClicked) OnClicked();
    }
};

class BlankBehaviour : public engine::Behaviour {};

}  // namespace game
