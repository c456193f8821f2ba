#include "game/Skills/SkillUnlockPanel.h"

#include <algorithm>

#include "engine/assets/AssetRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Achievements/AchievementDatabase.h"
#include "game/Events/GameEvent.h"
#include "game/Events/UpgradeAnimationGameEvent.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LootManager.h"
#include "game/Skills/SkillPanel.h"
#include "game/Skills/SkillSO.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/UI/Popup.h"
#include "game/Unlockables/UnlockableSO.h"
#include "game/Variables/IntVariable.h"

namespace game {

void SkillUnlockPanel::SetPanel(SkillSO* newSkill, SkillPanel* node) {
    if (node && node == currentPanel.Get()) {
        // The same node again only brings a closed panel back.
        if (popup && !popup->IsDisplaying()) popup->Display();
        return;
    }
    if (popup) popup->Display();
    skill = newSkill;
    if (skill) {
        if (unlockIcon) unlockIcon->sprite = skill->icon;
        if (unlockTitle) unlockTitle->text = titleStyle + skill->SkillName() + "</style>";
        if (unlockDesc) unlockDesc->text = bodyStyle + skill->Description() + "</style>";
    }
    Refresh();
    // The old node is deselected before currentPanel moves on, or it would stay selected with
    // nothing left to reset it.
    if (SkillPanel* previous = currentPanel.Get()) previous->SetSelected(false);
    currentPanel = node;
    if (node) node->SetSelected(true);
}

void SkillUnlockPanel::Refresh() {
    int points = skillPointsVariable ? skillPointsVariable->Value() : 0;
    LootManager* loot = LootManager::Instance();
    if (currentSkillPointsText) {
        currentSkillPointsText->text = std::to_string(points);
        if (loot) currentSkillPointsText->color = points <= 0 ? loot->noColor : loot->yesColor;
    }
    if (!skill) return;
    bool unlocked = skill->IsUnlocked();
    if (costText) {
        costText->gameObject()->SetActive(!unlocked);
        if (!unlocked) {
            if (loot) {
                // Colour tells whether the points suffice, alpha whether the prerequisites are
                // met: too few points with a prerequisite missing gives noColor at
                // prerequisitesNotMetAlpha.
                engine::Color c = points < skill->cost ? loot->noColor : loot->yesColor;
                c.a = skill->PrerequisitesMet() ? 1.0f : prerequisitesNotMetAlpha;
                costText->color = c;
            }
            const engine::LocalizedString& format = skill->cost == 1 ? costTextFormat : costPluralTextFormat;
            costText->text = format.Get({std::to_string(skill->cost)});
        }
    }
    if (buyButton) {
        bool can = !unlocked && skill->CanBeUnlocked();
        buyButton->interactable = can;
        if (buyButtonText) buyButtonText->text = unlocked ? maxText.Get() : can ? buyText.Get() : lockedText.Get();
    }
}

void SkillUnlockPanel::OnBuySkill() {
    if (!skill) return;
    std::erase_if(standIns, [](const std::shared_ptr<RevealStandIn>& s) { return s->finished; });
    auto standIn = std::make_shared<RevealStandIn>();
    standIn->item = engine::AssetRegistry::CreateFresh<ItemScriptableObject>();
    standIn->item->itemName = skill->SkillName();
    standIn->item->itemSprite = skill->icon;
    standIn->unlockable = engine::AssetRegistry::CreateFresh<UnlockableSO>();
    standIn->unlockable->reward = UnlockableSO::UnlockRewards::Item;
    standIn->unlockable->itemReward = standIn->item.get();
    standIn->unlockable->unlockName = skill->SkillName();
    standIn->unlockable->unlockIcon = skill->icon;
    standIn->unlockable->ChangeDesc(skill->Description());
    standIn->unlockable->upgradeTypeScale = 0.925f;
    // The unlock happens only in the event's callback, so without the event no purchase takes
    // place.
    if (!triggerUpgradeAnimation) return;
    standIns.push_back(standIn);
    engine::Handle<SkillUnlockPanel> self(this);
    triggerUpgradeAnimation->Raise(UpgradeAnimationData(
        standIn->unlockable.get(),
        [self, standIn] {
            standIn->finished = true;
            if (self) self->BuyUnlockFinish();
        },
        nullptr));
}

// UnlockSkill comes last in the chain, so the state changes only if the other checks pass. If two
// reveals of one skill end in turn, the second finds it unlocked and raises no event.
void SkillUnlockPanel::BuyUnlockFinish() {
    // The points may have gone elsewhere while the reveal played.
    bool unlockedNow = skill && !skill->IsUnlocked() && skill->CanBeUnlocked() && SkillsDatabase::UnlockSkill(skill->skillId);
    // Recomputed from the unlocked states before Refresh, so the count, cost colour and button
    // show the points left after the purchase.
    if (skillsDatabase) skillsDatabase->CalculateSkillPoints(achievementDatabase);
    Refresh();
    if (SkillPanel* node = currentPanel.Get()) node->Refresh();
    if (!unlockedNow) return;
    if (onSkillBought) onSkillBought->Raise();
    OnSkillBoughtStatic.Invoke();
    OnSkillBoughtStaticParam.Invoke(skill);
}

}  // namespace game
