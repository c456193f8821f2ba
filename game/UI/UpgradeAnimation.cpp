#include "game/UI/UpgradeAnimation.h"

#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Managers/LootManager.h"
#include "game/UI/Popup.h"
#include "game/UI/UIExtensions.h"
#include "game/Unlockables/UnlockableSO.h"

namespace game {

void UpgradeAnimation::Setup(UpgradeAnimationData data) {
    if (state != States::Closed) {
        engine::Log::Warning("A reveal is already open; the new one is refused");
        return;
    }
    finishCallback = std::move(data.onAnimationComplete);
    currentUnlockable = data.unlockable;
    wasSkipped = false;
    state = States::Shown;
    Fill();
    if (acceptButton) acceptButton->interactable = true;
    if (skipButton) skipButton->SetActive(true);
    if (popup) popup->Display();
}

void UpgradeAnimation::Fill() {
    if (!currentUnlockable) return;
    LootManager* loot = LootManager::Instance();
    std::string yes = UIExtensions::HexRgb(loot ? loot->yesColor : engine::Color::white());
    std::string no = UIExtensions::HexRgb(loot ? loot->noColor : engine::Color::white());
    std::string values;
    if (currentUnlockable->isStatReward()) {
        if (upgradeName) upgradeName->text = currentUnlockable->upgradeTypeName;
        int level = currentUnlockable->statReward ? currentUnlockable->statReward->StatIndex() : 0;
        if (upgradeTierBefore) upgradeTierBefore->text = UnlockableSO::IndexToNumeral(level);
        if (upgradeTierAfter) upgradeTierAfter->text = UnlockableSO::IndexToNumeral(level + 1);
        if (currentUnlockable->overwriteRewardText)
            values = "<color=#" + yes + ">" + currentUnlockable->GetUnlockResult(0);
        else
            values = "<color=#" + no + ">" + currentUnlockable->GetUnlockResult(0) + "</color> > <color=#" + yes + ">" +
                     currentUnlockable->GetUnlockResult(1);
    } else if (currentUnlockable->isItemReward()) {
        if (upgradeName) upgradeName->text = currentUnlockable->UnlockName();
        values = "<color=#" + yes + ">" + currentUnlockable->GetUnlockResult(0) + "</color>";
    }
    if (upgradeValues) upgradeValues->text = values;
}

void UpgradeAnimation::PlayAnimation() {
    if (state != States::Shown) return;
    state = States::Revealing;
    if (auto* events = engine::EventSystem::current()) {
        lastSelected = events->currentSelectedGameObject();
        events->SetSelectedGameObject(nullptr);
    }
    // A skip that came before the play leaves nothing to wait for.
    if (wasSkipped) return AnimationFinish();
    upgradeAnimation = engine::Tweens::DelayedCall(revealLength, [this] { AnimationFinish(); });
}

void UpgradeAnimation::SkipAnimation() {
    if (state == States::Closed || state == States::Finished) return;
    wasSkipped = true;
    if (state == States::Shown) return;  // marked: the play completes at once
    upgradeAnimation.Kill(false);
    AnimationFinish();
}

void UpgradeAnimation::AnimationFinish() {
    if (state != States::Revealing) return;
    state = States::Finished;
    if (skipButton) skipButton->SetActive(false);
    if (auto* events = engine::EventSystem::current())
        if (acceptButton) events->SetSelectedGameObject(acceptButton->gameObject());
}

void UpgradeAnimation::Close() {
    if (state == States::Closed) return;
    upgradeAnimation.Kill(false);
    state = States::Closed;
    if (popup) popup->Hide();
    if (auto callback = std::move(finishCallback)) {
        finishCallback = nullptr;
        callback();
    }
    OnUpgradePurchased.Invoke();
    OnUpgradePurchasedParam.Invoke(currentUnlockable);
    if (acceptButton) acceptButton->interactable = false;
    if (auto* events = engine::EventSystem::current())
        if (lastSelected) events->SetSelectedGameObject(lastSelected.Get());
}

void UpgradeAnimation::OnDestroy() { upgradeAnimation.Kill(false); }

}  // namespace game
