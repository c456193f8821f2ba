#pragma once
// The skill tree's detail panel: the selected skill, its cost in skill points
// and the buy button. Buying plays the upgrade reveal; the skill unlocks when
// the reveal ends.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/text/Localization.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace game {

class AchievementDatabase;
class GameData;
class GameEvent;
class Inventory;
class IntVariable;
class ItemScriptableObject;
class Popup;
class SkillPanel;
class SkillSO;
class SkillsDatabase;
class UnlockableSO;
class UpgradeAnimationGameEvent;

class SkillUnlockPanel : public engine::Behaviour {
public:
    SkillSO* skill = nullptr;
    engine::Handle<Popup> popup;
    Inventory* playerInventory = nullptr;
    GameData* gameData = nullptr;
    engine::Handle<engine::Image> unlockIcon;
    engine::Handle<engine::CanvasGroup> effects;
    engine::Handle<engine::Text> unlockTitle, unlockDesc;
    engine::Handle<engine::Button> buyButton;
    engine::Handle<engine::Text> buyButtonText, currentSkillPointsText, costText;
    IntVariable* skillPointsVariable = nullptr;
    std::string titleStyle = "<style=HeaderPrimary>";
    std::string bodyStyle = "<style=SubheaderPrimary>";
    engine::LocalizedString buyText, lockedText, maxText, costTextFormat, costPluralTextFormat;
    float prerequisitesNotMetAlpha = 0.25f;
    UpgradeAnimationGameEvent* triggerUpgradeAnimation = nullptr;
    GameEvent* onSkillBought = nullptr;
    SkillsDatabase* skillsDatabase = nullptr;
    AchievementDatabase* achievementDatabase = nullptr;
    engine::Handle<SkillPanel> currentPanel;

    static inline engine::Event<> OnSkillBoughtStatic;
    static inline engine::Event<SkillSO*> OnSkillBoughtStaticParam;

    void SetPanel(SkillSO* newSkill, SkillPanel* node);
    void Refresh();
    void OnBuySkill();
    void BuyUnlockFinish();
    void SetPanelEditor() { SetPanel(skill, nullptr); }

private:
    // What a reveal shows for a skill; kept until that reveal has closed.
    struct RevealStandIn {
        std::unique_ptr<ItemScriptableObject> item;
        std::unique_ptr<UnlockableSO> unlockable;
        bool finished = false;
    };
    std::vector<std::shared_ptr<RevealStandIn>> standIns;
};

}  // namespace game
