/*
 * Shows one achievement from the database and pays out its reward. The display is derived afresh
 * from the saved state each time: locked, ready to claim, or claimed. Setup binds the row, and
 * while it is enabled any unlock refreshes it through the manager's static event. ClaimReward is
 * the one place here that changes the state, after which the claim controls are redrawn with a
 * fade.
 */
#include "game/Achievements/AchievementPanel.h"

#include <cstdio>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIParticleSystem.h"
#include "engine/ui/UITweens.h"
#include "game/Achievements/AchievementDatabase.h"
#include "game/Achievements/AchievementManager.h"
#include "game/Achievements/AchievementSO.h"
#include "game/Achievements/AchievementTrigger.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/UI/AlertIndicator.h"
#include "game/Variables/IntVariable.h"

namespace game {

namespace {
// Null for a missing achievement, a missing trigger or a trigger that has no measurable progress;
// callers use that to hide the progress display.
ProgressAchievementTrigger* ProgressOf(const AchievementSO* a) {
    return a ? dynamic_cast<ProgressAchievementTrigger*>(a->trigger) : nullptr;
}
}  // namespace

// Formats with two decimals and drops them only when both are zero: 0.5 gives "50.00" and then
// "50", while 0.125 stays "12.50". A tiny negative such as -0.00001 rounds to "-0.00", is cut to
// "-0" and ends as "0".
std::string AchievementPanel::ProgressLabel(float progress) {
    float percent = progress * 100.0f;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(percent));
    std::string text = buf;
    if (text.size() > 3 && text.compare(text.size() - 3, 3, ".00") == 0) text.resize(text.size() - 3);
    if (text == "-0") text = "0";
    return text;
}

// Null means there is no state, which Completed and Claimed both read as false. The pointer refers
// into the map, so it should be used at once and not kept across changes to it.
const AchievementState* AchievementPanel::State() const {
    if (!database || !achievement) return nullptr;
    auto it = database->achievementStates.find(achievement->id);
    return it == database->achievementStates.end() ? nullptr : &it->second;
}

bool AchievementPanel::Completed() const {
    const AchievementState* s = State();
    return s && s->unlocked;
}

bool AchievementPanel::Claimed() const {
    const AchievementState* s = State();
    return s && s->claimed;
}

void AchievementPanel::Setup(AchievementDatabase* db, AchievementSO* forAchievement) {
    database = db;
    achievement = forAchievement;
    SetUnlocked();
    SetProgress();
    SetClaimed(false);
    if (progressRoot) progressRoot->SetActive(ProgressOf(achievement) != nullptr);
}

void AchievementPanel::Refresh() {
    SetUnlocked();
    SetProgress();
    SetClaimed(false);
}

void AchievementPanel::Start() { Refresh(); }

void AchievementPanel::OnEnable() {
    // The event is static and outlives the row, and the callback captures the row, so OnDisable
    // has to drop the subscription.
    unlockSubscription = AchievementManager::OnAchievementUnlockedStatic.Subscribe([this] { Refresh(); });
}

void AchievementPanel::OnDisable() {
    unlockSubscription = {};
    fadeTween.Kill(false);
}

void AchievementPanel::SetUnlocked() {
    if (!achievement) return;
    bool unlocked = Completed();
    // A secret achievement hides its title and description until unlocked; its gray icon is shown
    // like that of any locked one.
    bool hidden = !unlocked && achievement->isSecret;
    if (icon) icon->sprite = unlocked ? achievement->icon : achievement->iconGray;
    if (title) title->text = hidden ? "???" : achievement->Title();
    if (description) description->text = hidden ? revealString.Get() : achievement->Description();
}

void AchievementPanel::SetProgress() {
    ProgressAchievementTrigger* progress = ProgressOf(achievement);
    if (!progress) {
        if (progressRoot) progressRoot->SetActive(false);
        return;
    }
    if (progressRoot) progressRoot->SetActive(true);
    float p = progress->GetProgress();
    if (progressText) progressText->text = ProgressLabel(p) + "%";
    if (progressBar) progressBar->fillAmount = p;
}

void AchievementPanel::SetClaimed(bool animate) {
    bool unlocked = Completed(), claimed = Claimed();
    if (claimButtonText)
        claimButtonText->text = claimed ? claimedString.Get() : unlocked ? claimString.Get() : lockedString.Get();
    // Ready is the only state with an active button, reward text and alert; locked and claimed
    // rows share the dimmed look and differ in the button's label.
    bool ready = unlocked && !claimed;
    if (textAnimator) {
        textAnimator->text = ready ? skillPointString.Get({"1"}) : std::string();
        textAnimator->SetEnabled(ready);
    }
    if (claimButton) claimButton->interactable = ready;
    float alpha = ready ? 1.0f : claimedAlpha;
    // A fade still running would keep writing the old target over the new alpha, so it ends before
    // either branch.
    fadeTween.Kill(false);
    if (claimCanvas) {
        if (animate) fadeTween = engine::UITweens::Fade(claimCanvas.Get(), alpha, fadeDuration);
        else claimCanvas->alpha = alpha;
    }
    if (alertIndicator) {
        if (ready) alertIndicator->Activate();
        else if (alertIndicator->IsActive()) alertIndicator->Deactivate();
    }
}

// Locked, already claimed or stateless achievements pay nothing, so repeated clicks give one point
// in total.
void AchievementPanel::ClaimReward() {
    if (!database || !achievement) return;
    auto it = database->achievementStates.find(achievement->id);
    if (it == database->achievementStates.end() || !it->second.unlocked || it->second.claimed) return;
    // Marked before the point is paid, so that anything reacting to the new value already sees the
    // claim and a nested call returns early. SetClaimed below relies on it too.
    it->second.claimed = true;
    if (skillPoints) skillPoints->SetValue(skillPoints->Value() + 1);
    if (impactParticle) impactParticle->Play();
    if (starParticles) starParticles->Play();
    SetClaimed(true);
    if (skillsDatabase) skillsDatabase->CalculateSkillPoints(database);
    // Selection is put on this row's button even though SetClaimed has just made it
    // non-interactable.
    if (auto* events = engine::EventSystem::current())
        if (claimButton) events->SetSelectedGameObject(claimButton->gameObject());
}

}  // namespace game
