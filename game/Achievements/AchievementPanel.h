#pragma once
// One row of the achievement list: icon, title, description, progress for
// measurable conditions, and the claim button that turns an unlocked
// achievement into a skill point.
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
class UIParticleSystem;
}  // namespace engine

namespace game {

class AchievementDatabase;
class AchievementSO;
class AlertIndicator;
class IntVariable;
class SkillsDatabase;
struct AchievementState;

class AchievementPanel : public engine::Behaviour {
public:
    AchievementSO* achievement = nullptr;
    AchievementDatabase* database = nullptr;

    engine::Handle<engine::Image> icon;
    engine::Handle<engine::Text> title, description;
    engine::Handle<engine::GameObject> progressRoot;
    engine::Handle<engine::Text> progressText;
    engine::Handle<engine::Image> progressBar;

    engine::Handle<engine::CanvasGroup> claimCanvas;
    engine::Handle<engine::Button> claimButton;
    engine::Handle<engine::Text> claimButtonText;
    engine::Handle<AlertIndicator> alertIndicator;
    // The reward text; "enabled" only while the reward can be claimed.
    engine::Handle<engine::Text> textAnimator;
    // Burst once on a claim, inside the list's mask.
    engine::Handle<engine::UIParticleSystem> impactParticle, starParticles;

    IntVariable* skillPoints = nullptr;
    SkillsDatabase* skillsDatabase = nullptr;

    engine::LocalizedString skillPointString, revealString, claimedString, claimString, lockedString;
    float claimedAlpha = 0.5f;
    float fadeDuration = 0.5f;
    int index = 0;

    engine::Button* ClaimButton() const { return claimButton.Get(); }
    bool Completed() const;
    bool Claimed() const;

    void Setup(AchievementDatabase* db, AchievementSO* forAchievement);
    void Refresh();
    void ClaimReward();

    // "50", "12.34", "100": the percentage of a 0..1 progress as shown.
    static std::string ProgressLabel(float progress);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    const AchievementState* State() const;
    void SetUnlocked();
    void SetProgress();
    void SetClaimed(bool animate);

    engine::Subscription unlockSubscription;
    engine::Tween fadeTween;
};

}  // namespace game
