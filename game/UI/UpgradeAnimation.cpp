/*
 * Runs the upgrade reveal as a small state machine. Setup goes from Closed to Shown and fills the
 * panel, PlayAnimation goes to Revealing and builds one sequence in absolute times,
 * AnimationFinish goes to Finished and opens the panel to input, and Close returns to Closed and
 * reports the result. Each step checks the state first, so calls out of turn are ignored.
 * SkipAnimation completes a running sequence or, before the play, leaves a mark that PlayAnimation
 * acts on. The icon's endless shake runs beside the sequence, which drives its strength through
 * shakeMultiplier.
 */
#include "game/UI/UpgradeAnimation.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/text/Typewriter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIParticleSystem.h"
#include "engine/ui/UITweens.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Audio/AudioManager.h"
#include "game/Input/InputTrigger.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LootManager.h"
#include "game/Settings/GameSettings.h"
#include "game/Settings/SettingsManager.h"
#include "game/UI/Popup.h"
#include "game/UI/UIExtensions.h"
#include "game/Unlockables/UnlockableSO.h"

namespace game {

namespace {
void Play(const AudioEventSO* sound) {
    if (sound) AudioManager::PlayOneShot(sound);
}
// Accepts null, so optional parts can be passed in unchecked.
void SetScale(engine::Transform* t, float s) {
    if (t) t->localScale = {s, s, s};
}
}  // namespace

// The skip input is enabled only while a reveal is open: Setup turns it on and Close turns it off.
void UpgradeAnimation::Awake() {
    if (gamepadSkipInput) gamepadSkipInput->SetEnabled(false);
}

void UpgradeAnimation::OnDestroy() {
    upgradeAnimation.Kill(false);
    StopShake();
    upgradeSoundInstance.release();
}

// The icon's shake asks for this on every frame, while the panel's pops take it once, when the
// sequence is built.
float UpgradeAnimation::ScreenShake() const {
    if (auto* m = SettingsManager::Instance(); m && m->GetSettings()) return m->GetSettings()->screenShake;
    return playerSettings ? playerSettings->screenShake : 1.0f;
}

// With a root, its active flag as set by Fill decides; without one, the kind of reward does.
bool UpgradeAnimation::BeforeAfterShown() const {
    return upgradeBeforeAfterRoot ? upgradeBeforeAfterRoot->gameObject()->activeSelf()
                                  : currentUnlockable && currentUnlockable->isStatReward();
}

// Opens the panel but does not start the sequence; PlayAnimation does that. A refused call leaves
// the open reveal untouched, and its own completion callback is dropped.
void UpgradeAnimation::Setup(UpgradeAnimationData data) {
    if (state != States::Closed) {
        engine::Log::Warning("A reveal is already open; the new one is refused");
        return;
    }
    finishCallback = std::move(data.onAnimationComplete);
    currentUnlockable = data.unlockable;
    state = States::Shown;
    if (popup) popup->Display();
    if (gamepadSkipInput) gamepadSkipInput->SetEnabled(true);
    // Cleared for each reveal, since a mark left by the last one would make PlayAnimation complete
    // at once.
    wasSkipped = false;
    Fill();
    ResetVisuals();
}

// A stat reward shows before and after tiers with two values, an item reward shows a description
// with one. For any other kind the texts are left as they were.
void UpgradeAnimation::Fill() {
    if (!currentUnlockable) return;
    LootManager* loot = LootManager::Instance();
    // Without a LootManager both colours are white, so the tags stay valid.
    std::string yes = UIExtensions::HexRgb(loot ? loot->yesColor : engine::Color::white());
    std::string no = UIExtensions::HexRgb(loot ? loot->noColor : engine::Color::white());
    // The name is drawn twice, as text and as shadow, and both need the same string.
    auto name = [this](const std::string& text) {
        for (auto* t : {upgradeNameTypewriter.Get(), upgradeNameShadowTypewriter.Get()})
            if (t) t->ShowText(text);
    };
    // The before-and-after group and the description exclude each other.
    auto groups = [this](bool shown) {
        if (upgradeBeforeAfterRoot) upgradeBeforeAfterRoot->gameObject()->SetActive(shown);
        if (upgradeDesc) upgradeDesc->gameObject()->SetActive(!shown);
    };
    std::string values;
    if (currentUnlockable->isStatReward()) {
        for (auto* image : {initialIconImage.Get(), upgradeTypeIcon.Get()})
            if (image) image->sprite = currentUnlockable->upgradeTypeIcon;
        name(upgradedString.Get({currentUnlockable->upgradeTypeName}));
        groups(true);
        for (auto* image : {upgradeIconBefore.Get(), upgradeIconAfter.Get()})
            if (image) image->sprite = currentUnlockable->unlockIcon;
        // The tier before is the stat's own index and the tier after is one more, so an index of 2
        // shows the numerals for 2 and 3. Without a statReward the index counts as 0.
        int level = currentUnlockable->statReward ? currentUnlockable->statReward->StatIndex() : 0;
        if (upgradeTierBefore) upgradeTierBefore->text = UnlockableSO::IndexToNumeral(level);
        if (upgradeTierAfter) upgradeTierAfter->text = UnlockableSO::IndexToNumeral(level + 1);
        if (currentUnlockable->overwriteRewardText)
            values = "<color=#" + yes + ">" + currentUnlockable->GetUnlockResult(0);
        else  // the new value's tag is left open
            values = "<color=#" + no + ">" + currentUnlockable->GetUnlockResult(0) + "</color> > <color=#" + yes + ">" +
                     currentUnlockable->GetUnlockResult(1);
    } else if (currentUnlockable->isItemReward()) {
        // A missing item gives an empty sprite and an empty name.
        ItemScriptableObject* item = currentUnlockable->itemReward;
        for (auto* image : {initialIconImage.Get(), upgradeTypeIcon.Get()})
            if (image) image->sprite = item ? item->ItemSprite() : std::string();
        name(unlockedString.Get({item ? item->ItemName() : std::string()}));
        groups(false);
        if (upgradeDesc) upgradeDesc->text = currentUnlockable->UnlockDesc();
        values = "<color=#" + yes + ">" + currentUnlockable->GetUnlockResult(0) + "</color>";
    } else {
        return;
    }
    if (upgradeValues) upgradeValues->text = values;
}

// Puts each part at the start of its animation: the icon full, the panel transparent and closed to
// input, and the parts that pop up scaled to 0 until their turn comes.
void UpgradeAnimation::ResetVisuals() {
    if (acceptButton) acceptButton->interactable = true;
    // A reveal opens with no stars or dust left over from the last one.
    if (iconStars) iconStars->Stop(true);
    if (dust) {
        dust->Stop(true);
        dust->Play();
    }
    if (initialIcon) {
        SetScale(initialIcon->transform(), 1);
        initialIcon->alpha = 1;
        // Recorded before any shake of this reveal, as StopShake and the shake itself both work
        // from this position.
        iconRest = initialIcon->transform()->localPosition;
    }
    if (initialIconGlow) initialIconGlow->alpha = 0;
    if (upgradePanel) {
        upgradePanel->alpha = 0;
        upgradePanel->interactable = false;
    }
    // The same value that the shake's build-up starts from.
    shakeMultiplier = 0.01f;
    SetScale(upgradeTransformAfter.Get(), 0);
    SetScale(upgradeTransformBefore.Get(), 0);
    if (upgradeDesc) SetScale(upgradeDesc->transform(), 0);
    if (acceptButton) SetScale(acceptButton->transform(), 0);
    if (skipButton) skipButton->SetActive(true);
    float scale = currentUnlockable ? currentUnlockable->upgradeTypeScale : 1.0f;
    for (auto* image : {initialIconImage.Get(), upgradeTypeIcon.Get()})
        if (image) SetScale(image->transform(), scale);
}

// Ends the endless shake, which would not stop by itself, and puts the icon back where
// ResetVisuals found it. Repeated calls do no harm.
void UpgradeAnimation::StopShake() {
    shakeTween.Kill(false);
    shakeRamp.Kill(false);
    if (initialIcon) initialIcon->transform()->localPosition = iconRest;
}

void UpgradeAnimation::PlayAnimation() {
    if (state != States::Shown) return;
    state = States::Revealing;
    if (auto* events = engine::EventSystem::current()) {
        // Remembered so that Close can give the selection back. Nothing stays selected during the
        // reveal; AnimationFinish selects the accept button.
        lastSelected = events->currentSelectedGameObject();
        events->SetSelectedGameObject(nullptr);
    }
    // Lets go of the last reveal's sound before the member is overwritten.
    upgradeSoundInstance.release();
    if (upgradeSound) {
        upgradeSoundInstance = AudioManager::CreateInstance(upgradeSound->eventReference);
        upgradeSoundInstance.start();
    }

    using engine::Tweens::Float;
    // The callbacks may run after this component is gone, so they hold a handle and test it.
    engine::Handle<UpgradeAnimation> self(this);
    engine::Sequence s = engine::Tweens::NewSequence();
    const float zoomStart = initialIconStartDelay;
    const float zoomEnd = zoomStart + initialIconLength;
    s.AppendInterval(zoomStart);
    if (initialIcon)
        s.Insert(zoomStart, engine::Tweens::Scale(initialIcon->transform(), initialIconScale, initialIconLength)
                                .SetEase(initialIconScaleEase));
    // Starts so that the glow reaches full strength initialIconGlowCutoff after the zoom has
    // ended.
    if (initialIconGlow)
        s.Insert(zoomEnd - initialIconGlowLength + initialIconGlowCutoff,
                 engine::UITweens::Fade(initialIconGlow.Get(), 1, initialIconGlowLength).SetEase(initialIconGlowEase));

    // The icon's shake: endless, scaled by a multiplier that builds up, falls
    // back and then ends it.
    const float shakeStart = zoomEnd - initialIconShakeLength;
    // The build-up ends initialIconShakeCutoff before the zoom does. The fall back to 0 then takes
    // initialIconFadeLength, after which the shake is stopped.
    const float rampUp = initialIconShakeLength - initialIconShakeCutoff;
    s.InsertCallback(shakeStart, [self] {
        if (!self || !self->initialIcon) return;
        UpgradeAnimation* a = self.Get();
        float strength = a->initialIconShakeStrength, frequency = a->initialIconShakeFrequency;
        a->shakeTween.Kill(false);
        // One-second loops make t the time in seconds. The strength is worked out anew on each
        // frame, so both the multiplier and a changed setting act at once.
        a->shakeTween = Float(0, 1, 1, [a, strength, frequency](float t) {
                            float w = t * frequency * 6.2831855f;
                            float k = a->shakeMultiplier * a->ScreenShake() * strength;
                            a->initialIcon->transform()->localPosition =
                                a->iconRest + engine::Vector3{std::sin(w) * k, std::sin(w * 1.31f + 1.7f) * k, 0};
                        })
                            .SetEase(engine::Ease::Linear)
                            .SetLoops(-1)
                            .SetLink(a->gameObject());
    });
    s.Insert(shakeStart, Float(0.01f, 1, rampUp, [self](float m) {
                             if (self) self->shakeMultiplier = m;
                         }).SetEase(initialIconShakeEase));
    s.Insert(shakeStart + rampUp, Float(1, 0, initialIconFadeLength, [self](float m) {
                                      if (self) self->shakeMultiplier = m;
                                  }));
    s.InsertCallback(shakeStart + rampUp + initialIconFadeLength, [self] {
        if (self) self->StopShake();
    });

    // The zoom's end: the panel takes over.
    s.InsertCallback(zoomEnd, [self] {
        if (self && self->dust) self->dust->Play();
    });
    s.InsertCallback(zoomEnd + panelStarDelay, [self] {
        if (self && self->iconStars) self->iconStars->Play();
    });
    if (initialIcon) s.Insert(zoomEnd, engine::UITweens::Fade(initialIcon.Get(), 0, initialIconFadeLength));
    if (upgradePanel) s.Insert(zoomEnd, engine::UITweens::Fade(upgradePanel.Get(), 1, panelFadeInLength));
    // Fill has already set the text; the typing starts only now, in step for the name and its
    // shadow.
    s.InsertCallback(zoomEnd + panelNameTypewriterDelay, [self] {
        if (!self) return;
        for (auto* t : {self->upgradeNameTypewriter.Get(), self->upgradeNameShadowTypewriter.Get()})
            if (t) t->StartShowingText(true);
    });

    // The pops: each grows back to full size and shakes from halfway.
    const float panelEnd = zoomEnd + panelFadeInLength;
    const float shake = ScreenShake();
    // Fixed now for the whole sequence, while wasSkipped is read when each pop is reached.
    const bool shown = BeforeAfterShown();
    // Adds one pop at time `at`. `impact` decides on the sound when the moment comes, and is asked
    // even if the element is missing.
    auto pop = [&](float at, engine::Transform* element, float strength, float frequency, std::function<bool()> impact) {
        s.InsertCallback(at, [self, impact] {
            if (self && impact()) Play(self->impactSound);
        });
        if (!element) return;
        // The scale runs from panelIconsMaxScale to 1. The element stays at the 0 set by
        // ResetVisuals until this starts.
        s.Insert(at, engine::Tweens::FromTo<float>(panelIconsMaxScale, 1, panelIconsInLength,
                                                   [element](float v) { SetScale(element, v); })
                         .SetEase(panelIconsEase)
                         .SetLink(element));
        s.Insert(at + panelIconsInLength * 0.5f,
                 engine::Tweens::ShakePosition(element, panelIconsShakeLength, {strength, strength, 0},
                                               static_cast<int>(frequency)));
    };
    const float popBefore = panelEnd + panelIconsDelay;
    pop(popBefore, upgradeTransformBefore.Get(), panelIconsShakeStrength, panelIconsShakeFrequency,
        [self, shown] { return !self->wasSkipped && shown; });
    // The sound conditions leave a skipped reveal with a single impact, though all its pops
    // complete together. For a stat reward only the later pop sounds, for an item reward only this
    // one.
    pop(popBefore, upgradeDesc ? upgradeDesc->transform() : nullptr, panelIconsShakeStrength * shake,
        panelIconsShakeFrequency * shake, [self, shown] { return !self->wasSkipped || !shown; });
    const float popAfter = popBefore + panelIconsDelay;
    pop(popAfter, upgradeTransformAfter.Get(), panelIconsShakeStrength * shake, panelIconsShakeFrequency * shake,
        [shown] { return shown; });

    // The button waits for the last pop's start, not its end.
    const float buttonAt = popAfter + panelButtonDelay;
    if (acceptButton) {
        engine::Tween grow = engine::Tweens::Scale(acceptButton->transform(), 1.0f, panelButtonInLength);
        if (panelButtonEase.empty()) grow.SetEase(engine::Ease::OutBack);
        else grow.SetEase(panelButtonEase);
        s.Insert(buttonAt, grow);
    }
    // The reveal counts as finished when the button starts to grow, so it can be selected from
    // then on and a later skip is ignored.
    s.InsertCallback(buttonAt, [self] {
        if (!self) return;
        Play(self->buttonSound);
        self->AnimationFinish();
    });
    s.SetLink(gameObject());
    // Stored before the check below, because SkipAnimation completes the sequence through this
    // member.
    upgradeAnimation = s;

    // A skip that came before the play: the reveal completes at once.
    if (wasSkipped) SkipAnimation();
}

// Before the play it only sets the mark, and once the reveal is finished or closed it does
// nothing.
void UpgradeAnimation::SkipAnimation() {
    if (state == States::Closed || state == States::Finished) return;
    // Set before the sequence completes, since the pops' sound conditions read it as their
    // callbacks run.
    wasSkipped = true;
    if (state == States::Shown) return;  // marked: the play completes at once
    upgradeAnimation.Complete();
    // Has to follow the completion, which can itself run the callback that starts the shake.
    StopShake();
    // Moves the sound forward only; one already past this point plays on undisturbed.
    if (upgradeSoundInstance.isValid() && upgradeSoundInstance.getTimelinePosition() < 2000)
        upgradeSoundInstance.setTimelinePosition(2000);
    // Usually the sequence's own callback has finished the reveal by now, and the state check
    // makes this call do nothing.
    AnimationFinish();
}

// Reached from the sequence and from a skip; the state check lets only the first of them through.
void UpgradeAnimation::AnimationFinish() {
    if (state != States::Revealing) return;
    state = States::Finished;
    if (auto* events = engine::EventSystem::current())
        if (acceptButton) events->SetSelectedGameObject(acceptButton->gameObject());
    if (upgradePanel) upgradePanel->interactable = true;
    if (skipButton) skipButton->SetActive(false);
}

// Works from any open state. A running sequence is killed rather than completed, so its remaining
// steps are dropped, but the completion callback and both events still run.
void UpgradeAnimation::Close() {
    if (state == States::Closed) return;
    upgradeAnimation.Kill(false);
    StopShake();
    // Set before the callback and events, so that a Close called from one of them returns at once.
    state = States::Closed;
    if (popup) popup->Hide();
    // Moved to a local and cleared before the call, so it runs once per reveal. A moved-from
    // function is not sure to be empty, hence the explicit null.
    if (auto callback = std::move(finishCallback)) {
        finishCallback = nullptr;
        callback();
    }
    OnUpgradePurchased.Invoke();
    OnUpgradePurchasedParam.Invoke(currentUnlockable);
    for (auto* t : {upgradeNameTypewriter.Get(), upgradeNameShadowTypewriter.Get()})
        if (t) t->StartDisappearingText();
    if (dust) dust->Stop();
    if (acceptButton) acceptButton->interactable = false;
    // Gives the selection back if the object that held it still exists.
    if (auto* events = engine::EventSystem::current())
        if (lastSelected) events->SetSelectedGameObject(lastSelected.Get());
    if (gamepadSkipInput) gamepadSkipInput->SetEnabled(false);
    upgradeSoundInstance.release();
    // An empty instance keeps later calls from reaching the released sound.
    upgradeSoundInstance = {};
}

}  // namespace game
