#pragma once
// The witch's brewing panel: the purchase panel for potion time, with tier
// arrows, the bottle that fills, glows and bubbles by tier, and the warning
// before another tier pours the old time away. Nothing changes at the click:
// the reveal's end pays the shown tier, switches to it and adds the time.
#include <array>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tween.h"
#include "game/Camp/Blacksmith/UnlockPanel.h"

namespace engine {
class CanvasGroup;
class Image;
class UIParticleSystem;
class Text;
}  // namespace engine

namespace game {

class AudioEventSO;
class IAchievementTrigger;
class PotionSO;

class PotionUnlockPanel : public UnlockPanel {
public:
    // Raised on every brew, once the brewed time is in.
    static inline engine::Event<> OnBrewPotionStatic;
    static inline engine::Event<PotionSO*> OnBrewPotionStaticParam;

    std::array<engine::Handle<engine::Text>, 3> tierTexts;
    engine::Handle<engine::Text> activeTierText;
    engine::Handle<engine::CanvasGroup> activeTierCanvas;
    engine::Handle<Popup> changeTierWarning;
    IAchievementTrigger* brewPotionAchievement = nullptr;
    IAchievementTrigger* brewTier3PotionAchievement = nullptr;
    const AudioEventSO* brewSound = nullptr;

    engine::Handle<engine::Image> potionFill;
    engine::Ease potionFillEase = engine::Ease::OutCubic;
    float potionFillTime = 0.5f;
    engine::Handle<engine::Image> potionInside;
    float potionTransitionLength = 0.5f;
    engine::Handle<engine::UIParticleSystem> potionParticles;
    int potionTier1ParticleCount = 5;
    int potionTier2ParticleCount = 10;
    engine::Handle<engine::UIParticleSystem> potionLightingParticles;
    engine::Handle<engine::Image> potionGlow;
    float potionGlowAlpha = 0.1f;
    float potionTier2OverlaySpeed = 0.1f;
    float potionTier3OverlaySpeed = 0.25f;
    float potionWaveStrength = 10;

    engine::Handle<engine::Text> timerText;
    engine::LocalizedString timerFormat{"camp", "brew_timer"};
    engine::Handle<engine::Image> timerFill;
    engine::Vector2 potionFillRange{0.1f, 0.9f};
    engine::LocalizedString activeTierTextFormat{"camp", "brew_active_tier"};
    engine::LocalizedString switchText{"camp", "brew_switch"};

    PotionSO* potion() const;

    void ShowUnlock(UnlockableSO* show, bool popupAnimation, const std::string& iconMaterial = {}) override;
    void OnOpenUnlock() override;
    void SetPanel() override;
    void SetBuyButton() override;
    void BuyUnlockFinish() override;

    void AdjustVisualTier(int delta);
    void OnBrew();
    void OnBrewNewTier();
    void OnBuy();
    void SetPotion(bool fillAnim);
    void SetFillAmount(bool anim);
    void SetTierTexts();
    // The liquid level for the potion's time left ("_ClipUvUp").
    float FillTarget() const;
    // The tier the pending brew pays for; 0 while none is pending.
    int PendingTier() const { return pendingTier; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetPotionInside();
    engine::Color tierTextColorOn = engine::Color::white();
    engine::Color tierTextColorOff{1, 1, 1, 0.25f};
    float seconds = 0;
    engine::Tween fillTween, overlayTween, waveTween;
    int pendingTier = 0;
};

}  // namespace game
