/*
 * Declares the component that shows a purchase reveal, keeping its scene references, timings and
 * running state in one object. Control passes from Setup through PlayAnimation and AnimationFinish
 * to Close, and the States value records how far it has got. The timings and eases are public
 * fields with working defaults, while the purchase, its callback and the running tweens are
 * private and shared by the methods, so a change to one step has to respect what the others leave
 * behind. Other code follows a reveal through the read-only getters and two static events.
 */
#pragma once
// The reveal of a bought stat level or item. Setup fills and opens it, the
// popup's opened response plays it, the accept button closes it; closing
// runs the purchase's completion callback once and announces the purchase.
#include <functional>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tween.h"
#include "game/Events/UpgradeAnimationData.h"

namespace engine {
// Forward declarations are enough here because the members reach these types only through handles
// or pointers; code that dereferences them needs the full headers.
class Button;
class CanvasGroup;
class Image;
class Text;
class Transform;
class Typewriter;
class UIParticleSystem;
}  // namespace engine

namespace game {

class AudioEventSO;
class GameSettings;
class InputTrigger;
class Popup;
class UnlockableSO;

class UpgradeAnimation : public engine::Behaviour {
public:
    enum class States { Closed, Shown, Revealing, Finished };

    // Scene objects are held by Handle, which can be tested before use. The sounds and settings
    // further down are plain pointers that start null, so they need their own null test.
    engine::Handle<Popup> popup;
    engine::Handle<engine::CanvasGroup> initialIcon;
    engine::Handle<engine::Image> initialIconImage;
    engine::Handle<engine::CanvasGroup> initialIconGlow;
    engine::Handle<engine::CanvasGroup> upgradePanel;
    engine::Handle<engine::Image> upgradeTypeIcon;
    engine::Handle<engine::Typewriter> upgradeNameTypewriter, upgradeNameShadowTypewriter;
    engine::Handle<engine::Transform> upgradeBeforeAfterRoot;
    engine::Handle<engine::Transform> upgradeTransformBefore, upgradeTransformAfter;
    engine::Handle<engine::Image> upgradeIconBefore, upgradeIconAfter;
    engine::Handle<engine::Text> upgradeTierBefore, upgradeTierAfter;
    engine::Handle<engine::Text> upgradeDesc;
    engine::Handle<engine::Text> upgradeValues;
    engine::Handle<engine::Button> acceptButton;
    engine::Handle<engine::UIParticleSystem> iconStars, dust;
    engine::Handle<engine::GameObject> skipButton;
    engine::Handle<InputTrigger> gamepadSkipInput;
    const AudioEventSO* upgradeSound = nullptr;
    const AudioEventSO* impactSound = nullptr;
    const AudioEventSO* buttonSound = nullptr;
    const GameSettings* playerSettings = nullptr;
    engine::LocalizedString upgradedString{"camp", "upgrade_upgraded"};
    engine::LocalizedString unlockedString{"camp", "upgrade_unlocked"};

    float initialIconStartDelay = 0.25f;
    float initialIconLength = 1.5f;
    float initialIconScale = 2;
    engine::Ease initialIconScaleEase = engine::Ease::OutQuad;
    float initialIconGlowLength = 0.5f;
    float initialIconGlowCutoff = 0.1f;
    engine::Ease initialIconGlowEase = engine::Ease::OutQuad;
    float initialIconShakeLength = 0.75f;
    float initialIconShakeCutoff = 0.2f;
    float initialIconShakeStrength = 3;
    float initialIconShakeFrequency = 5;
    engine::Ease initialIconShakeEase = engine::Ease::OutQuad;
    float initialIconFadeLength = 0.25f;
    float panelFadeInLength = 0.5f;
    float panelStarDelay = 0.25f;
    float panelNameTypewriterDelay = 0.1f;
    float panelIconsDelay = 0.25f;
    float panelIconsInLength = 0.5f;
    float panelIconsMaxScale = 0.5f;
    // Out-back passes its end value before settling, so the icons briefly grow beyond the scale
    // they are tweened to.
    engine::Ease panelIconsEase = engine::Ease::OutBack;
    float panelIconsShakeStrength = 5;
    float panelIconsShakeLength = 1;
    float panelIconsShakeFrequency = 50;
    float panelButtonDelay = 0.5f;
    float panelButtonInLength = 0.5f;
    engine::AnimationCurve panelButtonEase;  // empty: out-back

    // Raised by Close, in this order.
    static inline engine::Event<> OnUpgradePurchased;
    // Carries the purchased asset for listeners that need to know which one it was. Being static,
    // both events are shared by all instances and outlive any one of them.
    static inline engine::Event<UnlockableSO*> OnUpgradePurchasedParam;

    // Refused, with a warning, while another reveal is open: the open one's
    // callback would otherwise be lost or the new one's never run.
    void Setup(UpgradeAnimationData data);
    void PlayAnimation();
    void SkipAnimation();
    void AnimationFinish();
    void Close();

    States State() const { return state; }
    // Null until a purchase has been set, so callers need a check before dereferencing it.
    UnlockableSO* CurrentUnlockable() const { return currentUnlockable; }
    bool WasSkipped() const { return wasSkipped; }
    float ShakeMultiplier() const { return shakeMultiplier; }
    engine::EventInstance SoundInstance() const { return upgradeSoundInstance; }

    void Awake() override;
    void OnDestroy() override;

private:
    void Fill();
    void ResetVisuals();
    void StopShake();
    float ScreenShake() const;
    bool BeforeAfterShown() const;

    // Calling an empty std::function throws, so a reveal without a callback has to be told apart
    // before the call.
    std::function<void()> finishCallback;
    engine::Handle<engine::GameObject> lastSelected;
    UnlockableSO* currentUnlockable = nullptr;
    engine::EventInstance upgradeSoundInstance;
    engine::Sequence upgradeAnimation;
    // Held apart from upgradeAnimation so the shake can be ended on its own.
    engine::Tween shakeTween, shakeRamp;
    // A shake displaces the icon, so its rest position is kept here; taking it from a displaced
    // icon would let it drift from one reveal to the next.
    engine::Vector3 iconRest;
    float shakeMultiplier = 0.01f;
    bool wasSkipped = false;
    States state = States::Closed;
};

}  // namespace game
