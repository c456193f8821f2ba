#include "game/Templates/StoryScreensTemplate.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/Achievements/AchievementDatabase.h"
#include "game/Achievements/AchievementUI.h"
#include "game/Events/UpgradeAnimationGameEvent.h"
#include "game/Saving/GameData.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/Templates/AchievementListTemplate.h"
#include "game/Templates/SkillTreeTemplate.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/Popup.h"
#include "game/UI/UIFactory.h"

namespace game {

void StoryScreensTemplate::AddToScene(engine::Transform* buttons) {
    auto& reg = engine::AssetRegistry::Get();
    auto* gameData = reg.Find<GameData>("GameData");
    AchievementDatabase* achievements = gameData ? gameData->achievementDatabase : nullptr;
    SkillsDatabase* skills = gameData ? gameData->skillsDatabase : nullptr;
    engine::Canvas* canvas = UIFactory::ScreenCanvas("StoryScreens", 15);

    AchievementUI* list = AchievementListTemplate::Build(canvas->transform(), achievements);
    engine::Handle<Popup> listPopup(list->GetComponent<Popup>());
    engine::Button* openList = UIFactory::Button("Achievements", buttons, {760, 220},
                                                 engine::LocalizedString{"achievements", "list.open"}.Get(), {320, 90});
    ButtonResponse::On(openList, [listPopup] { if (listPopup) listPopup->Display(); });

    SkillTreeTemplate::Tree tree = SkillTreeTemplate::Build(
        canvas->transform(), skills ? skills->skills : std::vector<SkillSO*>{}, skills, achievements,
        reg.Find<UpgradeAnimationGameEvent>("TriggerUpgradeAnimation"));
    engine::Handle<Popup> treePopup(tree.root->GetComponent<Popup>());
    engine::Button* openTree = UIFactory::Button("Skills", buttons, {760, 110},
                                                 engine::LocalizedString{"skills", "tree.open"}.Get(), {320, 90});
    ButtonResponse::On(openTree, [treePopup] { if (treePopup) treePopup->Display(); });
}

}  // namespace game
