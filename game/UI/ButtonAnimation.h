/*
 * Declares the settings and tween state for a button's highlighted and resting looks. Colour,
 * scale and offset are on unless disabled, while text colour and sprite swapping have to be
 * switched on. The In lengths time the move to the highlighted look and the Out lengths the way
 * back.
 */
#pragma once
// The press, release and select feedback every button shares: colour, scale
// and offset tweens in real time (buttons animate while the game is frozen),
// and the wooden click sounds "WoodButtonIn" (press) and "WoodButtonOut"
// (release, submit).
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace game {

class AudioEventSO;

class ButtonAnimation : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::ISelectHandler,
                        public engine::IDeselectHandler,
                        public engine::ISubmitHandler {
public:
    static constexpr const char* inSoundName = "WoodButtonIn";
    static constexpr const char* outSoundName = "WoodButtonOut";

    engine::Handle<engine::RectTransform> rectTransform;
    engine::Handle<engine::Image> buttonImage;
    engine::Handle<engine::Selectable> selectable;
    const AudioEventSO* confirmSound = nullptr;
    // Lets selection drive the same tweens as a press, so keyboard or gamepad focus highlights the
    // button too.
    bool onSelected = true;
    // Silences the named press, release and submit sounds; confirmSound is played regardless.
    bool playSound = true;
    bool disableColor = false;
    // Start overwrites this with the image's own colour when there is an image.
    engine::Color buttonColor = engine::Color::white();
    engine::Color hoverButtonColor = engine::Color::white();
    float colorInLength = 0.1f;
    float colorOutLength = 0.4f;
    bool disableScale = false;
    engine::Vector3 buttonScale{1, 1, 1};
    // Multiplies the resting scale, whereas hoverOffset is added to the resting position.
    float hoverScale = 1.1f;
    float scaleInLength = 0.1f;
    float scaleOutLength = 0.2f;
    bool disableOffset = false;
    engine::Vector3 buttonOffset;
    engine::Vector3 hoverOffset;
    float hoverInLength = 0.1f;
    float hoverOutLength = 0.2f;
    bool textColor = false;
    // Its colour is read at Start even when textColor is off, but it is tweened only when
    // textColor is on.
    engine::Handle<engine::Text> buttonText;
    engine::Color hoverTextColor = engine::Color::white();
    float textColorInLength = 0.1f;
    float textColorOutLength = 0.2f;
    engine::Color defaultTextColor = engine::Color::white();
    bool swapSpriteWhenSelected = false;
    // Assigned as they are when swapping is on, so both need a value.
    std::string unselectedSprite, selectedSprite;
    engine::Tween colorTween, scaleTween, offsetTween;
    // Set by Start; until then a trigger has no effect.
    bool init = false;

    void TriggerDown();
    void TriggerUp();
    void PlayConfirmSound();

    void Start() override;
    void OnDestroy() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnSelect(engine::BaseEventData& e) override;
    void OnDeselect(engine::BaseEventData& e) override;
    void OnSubmit(engine::BaseEventData& e) override;

private:
    bool Usable() const;
    void PlayNamed(const char* name) const;
    void Animate(engine::Color color, float colorTime, engine::Vector3 scale, float scaleTime, engine::Vector3 offset, float offsetTime,
                 engine::Color text, float textTime);
    engine::Tween textTween;
    engine::Subscription clickWiring;
};

}  // namespace game
