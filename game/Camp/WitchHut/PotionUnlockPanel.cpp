/*
 * Extends the unlock panel with potion tiers, a remaining time and a bottle that shows both. Two
 * tiers are kept apart: Tier is the one brewed, VisualTier the one the player is looking at. A
 * brew goes from OnBrew, through a warning if another tier is still active, to OnBuy, which stores
 * the tier and starts the purchase; BuyUnlockFinish then checks, pays and applies it. SetPotion
 * redraws the bottle from the brewed tier, while SetTierTexts follows the viewed one.
 */
#include "game/Camp/WitchHut/PotionUnlockPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIParticleSystem.h"
#include "game/Audio/AudioManager.h"
#include "game/Interfaces/IAchievementTrigger.h"
#include "game/UI/Popup.h"
#include "game/Unlockables/PotionSO.h"
#include "game/Unlockables/UnlockableSO.h"

namespace game {

PotionSO* PotionUnlockPanel::potion() const { return unlockable ? unlockable->potionReward : nullptr; }

void PotionUnlockPanel::Awake() {
    UnlockPanel::Awake();
    // The lit colour is taken from the first tier text as laid out, so it has to be read before
    // SetTierTexts recolours it. The dim colour is the same at a quarter alpha.
    if (tierTexts[0]) tierTextColorOn = tierTexts[0]->color;
    tierTextColorOff = tierTextColorOn;
    tierTextColorOff.a = 0.25f;
}

void PotionUnlockPanel::OnDestroy() {
    fillTween.Kill();
    overlayTween.Kill();
    waveTween.Kill();
}

// Refreshes the time display about once a second; the remaining time itself is not counted down
// here.
void PotionUnlockPanel::Update() {
    if (!potion()) return;
    seconds += engine::Time::deltaTime;
    if (seconds < 1) return;
    seconds = 0;
    SetFillAmount(false);
}

void PotionUnlockPanel::ShowUnlock(UnlockableSO* show, bool popupAnimation, const std::string& iconMaterial) {
    // Opening a potion starts at its brewed tier. AdjustVisualTier calls the base ShowUnlock
    // directly to get round this reset.
    if (show && show->potionReward) show->potionReward->VisualTier = show->potionReward->Tier();
    UnlockPanel::ShowUnlock(show, popupAnimation, iconMaterial);
}

void PotionUnlockPanel::OnOpenUnlock() {
    // Clears what an earlier potion left running; SetPotion below starts the particles again if
    // this one is active.
    for (auto* p : {potionParticles.Get(), potionLightingParticles.Get()})
        if (p) p->Stop(true);
    SetTierTexts();
    SetPotion(false);
}

void PotionUnlockPanel::AdjustVisualTier(int delta) {
    PotionSO* p = potion();
    if (!p) return;
    p->VisualTier = engine::Mathf::Clamp(p->VisualTier + delta, 1, PotionSO::MAX_TIER);
    UnlockPanel::ShowUnlock(unlockable, false);  // keeps the shown tier
    SetTierTexts();
}

void PotionUnlockPanel::SetPanel() {
    UnlockPanel::SetPanel();
    // The prefix is put in front of whatever the title holds, so the base call must write a fresh
    // title first or prefixes would pile up.
    if (PotionSO* p = potion(); p && unlockTitle) unlockTitle->text = p->potionColorEffect + unlockTitle->text;
}

void PotionUnlockPanel::SetBuyButton() {
    UnlockPanel::SetBuyButton();
    PotionSO* p = potion();
    // Another label is used when the viewed tier would replace one that is still active.
    if (p && buyButtonText && IsUnlockAvailable() && p->Tier() != p->VisualTier && p->IsActive())
        buyButtonText->text = switchText.Get();
}

void PotionUnlockPanel::OnBrew() {
    PotionSO* p = potion();
    if (!p) return;
    // With tier 1 active and tier 2 in view, the warning comes first and the brew waits for
    // OnBrewNewTier. If the potion has run out, tier 2 is brewed without asking.
    if (p->Tier() == p->VisualTier) return OnBuy();
    if (p->IsActive() && changeTierWarning) return changeTierWarning->Display();
    OnBrewNewTier();
}

void PotionUnlockPanel::OnBrewNewTier() {
    if (changeTierWarning && changeTierWarning->IsDisplaying()) changeTierWarning->Hide();
    OnBuy();
}

// The click only remembers the tier to brew; the reveal's end does the rest.
void PotionUnlockPanel::OnBuy() {
    PotionSO* p = potion();
    if (!p) return;
    // Stored apart from VisualTier because the player can still page through the tiers before the
    // purchase finishes.
    pendingTier = engine::Mathf::Clamp(p->VisualTier, 1, PotionSO::MAX_TIER);
    BuyUnlock();
}

void PotionUnlockPanel::BuyUnlockFinish() {
    PotionSO* p = potion();
    if (!p) return UnlockPanel::BuyUnlockFinish();
    // Zero means that no click stored a tier, and the viewed one is used. After a click on tier 2
    // and a page on to tier 3, this is still 2.
    int brewTier = pendingTier > 0 ? pendingTier : engine::Mathf::Clamp(p->VisualTier, 1, PotionSO::MAX_TIER);
    pendingTier = 0;
    p->VisualTier = brewTier;  // availability and the cost row are the brewed tier's
    if (!IsUnlockAvailable()) {
        engine::Log::Warning("Brew of '" + unlockable->name + "' dropped: the bottle is full");
        return ShowUnlock(unlockable, false);
    }
    // Items or coins may have been spent since the click, so the cost is checked again right
    // before it is paid. Both early returns happen before anything is paid or changed on the
    // potion beyond its viewed tier.
    if (!unlockable->IsAffordable(true)) {
        engine::Log::Warning("Brew of '" + unlockable->name + "' dropped: the cost is no longer held");
        return ShowUnlock(unlockable, false);
    }
    unlockable->PayUnlockCost(true);
    if (p->Tier() != brewTier) {
        p->SetTier(brewTier);
        p->TimeRemaining = 0;  // another tier pours the old time away
    }
    unlockable->BuyUnlock();
    p->HasUsed = true;
    if (brewPotionAchievement) brewPotionAchievement->Trigger();
    // Tier is read after SetTier, so a first brew of the highest tier counts at once.
    if (brewTier3PotionAchievement && p->Tier() == PotionSO::MAX_TIER) brewTier3PotionAchievement->Trigger();
    if (brewSound) AudioManager::PlayOneShot(brewSound);
    OnBrewPotionStatic.Invoke();
    OnBrewPotionStaticParam.Invoke(p);
    FinishPurchase();
    SetPotion(true);
}

void PotionUnlockPanel::SetTierTexts() {
    PotionSO* p = potion();
    for (auto& t : tierTexts)
        if (t) t->color = tierTextColorOff;
    if (!p) return;
    // Tiers count from 1 and the texts from 0, so tier 2 lights tierTexts[1].
    int i = p->VisualTier - 1;
    if (i >= 0 && i < static_cast<int>(tierTexts.size()) && tierTexts[static_cast<size_t>(i)])
        tierTexts[static_cast<size_t>(i)]->color = tierTextColorOn;
}

void PotionUnlockPanel::SetPotion(bool fillAnim) {
    PotionSO* p = potion();
    if (!p) return;
    if (activeTierText)
        activeTierText->text = p->potionColorEffect + activeTierTextFormat.Get({std::to_string(p->Tier())});
    if (activeTierCanvas) activeTierCanvas->alpha = p->IsActive() ? 1.0f : 0.0f;
    SetPotionInside();
    SetFillAmount(fillAnim);
}

void PotionUnlockPanel::SetPotionInside() {
    PotionSO* p = potion();
    if (!p) return;
    bool active = p->IsActive();
    float hue = static_cast<float>(p->potionParticleHue);
    if (potionParticles) {
        potionParticles->ownMaterial().SetFloat("_HsvShift", hue);
        if (active) potionParticles->Play();
        else potionParticles->Stop();
        potionParticles->emission.rateOverTime =
            static_cast<float>(p->Tier() > 1 && active ? potionTier2ParticleCount : potionTier1ParticleCount);
    }
    if (!potionInside) return;
    engine::Material& liquid = potionInside->ownMaterial();
    liquid.name = p->potionInsideMaterial;
    engine::Graphic* link = potionInside.Get();
    // The old blend is stopped first, or two tweens would write the same material value. The new
    // one heads for 0.5 from tier 2 up while active, and for 0 otherwise.
    overlayTween.Kill();
    overlayTween = engine::Tweens::MaterialFloat(&liquid, "_OverlayBlend", p->Tier() > 1 && active ? 0.5f : 0.0f,
                                                 potionTransitionLength)
                       .SetEase(engine::Ease::OutQuad)
                       .SetLink(link);
    // The strongest effects need the highest tier and time left; a run-out potion falls back to
    // the plain look whatever its tier.
    bool tier3 = p->Tier() == PotionSO::MAX_TIER && active;
    if (potionLightingParticles) {
        potionLightingParticles->ownMaterial().SetFloat("_HsvShift", hue);
        if (tier3) potionLightingParticles->Play();
        else potionLightingParticles->Stop();
    }
    if (potionGlow) {
        engine::Color glow = p->potionColor;
        glow.a = potionGlowAlpha;
        potionGlow->color = tier3 ? glow : engine::Color{0, 0, 0, 0};
    }
    // Tier 1 gets the tier 2 speed as well, while its overlay blend goes to 0.
    float speed = tier3 ? potionTier3OverlaySpeed : potionTier2OverlaySpeed;
    liquid.SetFloat("_OverlayTextureScrollXSpeed", speed);
    liquid.SetFloat("_OverlayTextureScrollYSpeed", speed);
    waveTween.Kill();
    waveTween = engine::Tweens::MaterialFloat(&liquid, "_WaveStrength", tier3 ? potionWaveStrength : 0.0f,
                                              potionTransitionLength)
                    .SetLink(link);
}

float PotionUnlockPanel::FillTarget() const {
    PotionSO* p = potion();
    float share = p ? engine::Mathf::Clamp01(static_cast<float>(p->TimeRemaining) /
                                             static_cast<float>(PotionSO::MaxExpireTime()))
                    : 0.0f;
    return potionFillRange.y + (potionFillRange.x - potionFillRange.y) * share;
}

void PotionUnlockPanel::SetFillAmount(bool anim) {
    PotionSO* p = potion();
    if (!p) return;
    if (timerText)
        timerText->text =
            timerFormat.Get({std::to_string(p->SecondsRemaining()), std::to_string(p->MinutesRemaining())});
    if (timerFill)
        timerFill->fillAmount =
            engine::Mathf::Clamp01(static_cast<float>(p->TimeRemaining) / static_cast<float>(PotionSO::MaxExpireTime()));
    // The timer text and timer bar above jump to their values at once; only the liquid can be
    // animated.
    if (!potionFill) return;
    engine::Material& level = potionFill->ownMaterial();
    if (anim) {
        fillTween.Kill();
        float from = level.GetFloat("_ClipUvUp");
        engine::Handle<PotionUnlockPanel> self(this);
        // This pointer does not track the material's life, which is why the tween is linked to the
        // graphic that owns it.
        engine::Material* m = &level;
        // The target is read at every step: the time may change meanwhile.
        fillTween = engine::Tweens::Float(0, 1, potionFillTime, [self, m, from](float e) {
                        // Blends from the starting level to the present target: from 0.8 towards
                        // 0.3, a progress of 0.5 gives 0.55.
                        if (self) m->SetFloat("_ClipUvUp", from + (self->FillTarget() - from) * e);
                    })
                        .SetEase(potionFillEase)
                        .SetLink(potionFill.Get());
    } else if (!fillTween.IsActive()) {
        // Reached only when no fill tween is running, so the refresh from Update does not cut a
        // pour short.
        level.SetFloat("_ClipUvUp", FillTarget());
    }
}

}  // namespace game
