/*
 * Builds three closed-over-one-canvas screens, the achievement list, the skill tree and the run
 * summary, and connects what opens them. AddToScene takes the databases from the GameData asset,
 * builds each screen, and adds two buttons to the caller's own transform that display the matching
 * popup. The summary has no button: a listener on OnReturnToMain displays it, and its accept
 * button hides it again. Callbacks hold handles and test them, so a press after a screen is gone
 * does nothing.
 */
#include "game/Templates/StoryScreensTemplate.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/Achievements/AchievementDatabase.h"
#include "game/Achievements/AchievementUI.h"
#include "game/Camp/SummaryScreen.h"
#include "game/Events/GameEvent.h"
#include "game/Events/GameEventListener.h"
#include "game/Events/ItemGameEvent.h"
#include "game/Templates/TemplateRegistry.h"
#include "game/UI/ItemUIFrame.h"
#include "game/Variables/IntVariable.h"
#include "engine/scene/DeferAwakeScope.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/Events/UpgradeAnimationGameEvent.h"
#include "game/Saving/GameData.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/Templates/AchievementListTemplate.h"
#include "game/Templates/SkillTreeTemplate.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/Popup.h"
#include "game/UI/UIFactory.h"

namespace game {

namespace {
// Builds one item cell of the summary. Its 150 by 150 size equals the grid's cellSize in
// BuildSummary, so the two have to change together. The count label starts empty, and the rarity
// background doubles as the button's target graphic.
void BuildSummaryFrame(engine::GameObject& root) {
    engine::RectTransform::Ensure(&root)->sizeDelta = {150, 150};
    auto* frame = root.AddComponent<ItemUIFrame>();
    frame->rarityBackground = UIFactory::Image("Rarity", root.transform(), {0, 0}, {150, 150}, engine::Color::white(),
                                               "rounded:#ffffff");
    frame->itemIcon = UIFactory::Image("Icon", root.transform(), {0, 10}, {100, 100}, engine::Color::white());
    frame->itemCountText = UIFactory::Label("Count", root.transform(), {30, -52}, {90, 40}, "", 30);
    frame->Clickable = true;
    frame->PrefixX = true;
    root.AddComponent<engine::Button>()->targetGraphic = frame->rarityBackground.Get();
}
}  // namespace

SummaryScreen* StoryScreensTemplate::BuildSummary(engine::Transform* canvas, IntVariable* floorCount,
                                                  ItemGameEvent* showItemInfo) {
    // Registered on first use and skipped afterwards, so the summary can be built repeatedly. It
    // must come before the Find further down that fills itemFrame.
    if (!TemplateRegistry::Has(SummaryFrame)) TemplateRegistry::Register(engine::Template{SummaryFrame, &BuildSummaryFrame});
    // The scope lasts until the function returns, so components are added and their fields filled
    // while it is in force. Keep it ahead of the first object created.
    engine::DeferAwakeScope defer;
    engine::GameObject* root = UIFactory::Stretched("RunSummary", canvas);
    UIFactory::Group(root);
    UIFactory::FullImage("Dim", root->transform(), {0, 0, 0, 0.6f});
    engine::Transform* body =
        UIFactory::Image("Body", root->transform(), {0, 0}, {1100, 760}, {0.28f, 0.2f, 0.14f, 1}, "rounded:#ffffff")
            ->transform();
    auto* summary = root->AddComponent<SummaryScreen>();
    engine::LocalizedString title{"story", "summary.title"};
    // The title is resolved to text once, at build time. The floor line below keeps its
    // LocalizedString instead, because its number comes from floorCount and is not known yet.
    UIFactory::Label("Title", body, {0, 310}, {1000, 90}, title.Get(), 64);
    summary->floorText = UIFactory::Label("Floor", body, {0, 220}, {1000, 60}, "", 40);
    summary->floorFormat = engine::LocalizedString{"story", "summary.floor"};
    summary->floorCount = floorCount;
    summary->coinText = UIFactory::Label("Coins", body, {0, 150}, {1000, 60}, "", 44);
    engine::GameObject* items = UIFactory::Element("Items", body, {0, -60}, {1000, 330});
    // Six cells fit in a row, as 6 x 150 plus 5 x 16 is 980 of the 1000 available. Two rows take
    // 316 of the 330 in height, so more than twelve items run past the area.
    auto* grid = items->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {150, 150};
    grid->spacing = {16, 16};
    grid->childAlignment = engine::TextAnchor::UpperCenter;
    summary->itemsOrigin = items->transform();
    summary->itemFrame = TemplateRegistry::Find(SummaryFrame);
    summary->showItemInfo = showItemInfo;
    engine::Button* accept = UIFactory::Button("AcceptSummary", body, {0, -300}, engine::LocalizedString{"story", "summary.accept"}.Get(),
                                               {320, 96});
    summary->acceptButton = accept;
    auto* popup = root->AddComponent<Popup>();
    popup->panelTransform = body;
    // Names the accept button as the popup's first selection; it is the one button this function
    // creates outside the item frames.
    popup->firstSelected = accept->gameObject();
    summary->popup = popup;
    engine::Handle<Popup> p(popup);
    ButtonResponse::On(accept, [p] { if (p) p->Hide(); });
    return summary;
}

void StoryScreensTemplate::AddToScene(engine::Transform* buttons) {
    auto& reg = engine::AssetRegistry::Get();
    auto* gameData = reg.Find<GameData>("GameData");
    // Without GameData both databases are null, yet the screens are still built; the skill tree
    // then gets an empty list.
    AchievementDatabase* achievements = gameData ? gameData->achievementDatabase : nullptr;
    SkillsDatabase* skills = gameData ? gameData->skillsDatabase : nullptr;
    engine::Canvas* canvas = UIFactory::ScreenCanvas("StoryScreens", 15);

    AchievementUI* list = AchievementListTemplate::Build(canvas->transform(), achievements);
    engine::Handle<Popup> listPopup(list->GetComponent<Popup>());
    // The opening buttons go under the transform passed in, not on the StoryScreens canvas. They
    // sit 110 apart and are 90 high, which leaves a gap of 20 between them.
    engine::Button* openList = UIFactory::Button("Achievements", buttons, {760, 220},
                                                 engine::LocalizedString{"achievements", "list.open"}.Get(), {320, 90});
    ButtonResponse::On(openList, [listPopup] { if (listPopup) listPopup->Display(); });

    // The skill list passed here is a temporary that ends with this statement, whichever branch is
    // taken.
    SkillTreeTemplate::Tree tree = SkillTreeTemplate::Build(
        canvas->transform(), skills ? skills->skills : std::vector<SkillSO*>{}, skills, achievements,
        reg.Find<UpgradeAnimationGameEvent>("TriggerUpgradeAnimation"));
    engine::Handle<Popup> treePopup(tree.root->GetComponent<Popup>());
    engine::Button* openTree = UIFactory::Button("Skills", buttons, {760, 110},
                                                 engine::LocalizedString{"skills", "tree.open"}.Get(), {320, 90});
    ButtonResponse::On(openTree, [treePopup] { if (treePopup) treePopup->Display(); });

    SummaryScreen* summary =
        BuildSummary(canvas->transform(), reg.Find<IntVariable>("FloorNumber"), reg.Find<ItemGameEvent>("ShowItemInfo"));
    // If the event asset is missing, the summary still exists but nothing here displays it.
    if (auto* back = reg.Find<GameEvent>("OnReturnToMain")) {
        // The scope inside BuildSummary ended when it returned, so adding the listener needs one
        // of its own. It covers the step between adding the component and setting its Event and
        // Response.
        engine::DeferAwakeScope defer;
        auto* l = summary->gameObject()->AddComponent<GameEventListener>();
        l->Event = back;
        engine::Handle<SummaryScreen> s(summary);
        l->Response = [s] { if (s) s->DisplaySummary(); };
    }
}

}  // namespace game
