// The run summary, the portal's fade behind the cave selection, and the
// witch's hut's introduction.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/material/Material.h"
#include "engine/scene/DeferAwakeScope.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Camp/LevelSelect.h"
#include "game/Camp/SummaryScreen.h"
#include "game/Camp/WitchHutTutorial.h"
#include "game/Dialogue/DialogueSO.h"
#include "game/Events/DialogueEventData.h"
#include "game/Events/DialogueGameEvent.h"
#include "game/Events/DialogueGameEventListener.h"
#include "game/Events/GameEvent.h"
#include "game/Events/GameEventListener.h"
#include "game/Events/ItemGameEvent.h"
#include "game/Events/ItemGameEventListener.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LevelManager.h"
#include "game/Managers/LootManager.h"
#include "game/Saving/GameData.h"
#include "game/Templates/StoryScreensTemplate.h"
#include "game/UI/ItemUIFrame.h"
#include "game/UI/Popup.h"
#include "game/UI/UIFactory.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"
#include "support/TestWorld.h"

using namespace game;
using Rarity = ItemScriptableObject::ItemRarities;

namespace {

class SummaryScreenTest : public testing_support::TestWorld {
protected:
    // The floor variable and the information event have initialisers in the class, which run
    // before this body, so they can already be passed to the template here.
    SummaryScreenTest() {
        floor->SetValue(12);
        engine::Canvas* canvas = UIFactory::ScreenCanvas("Canvas", 0);
        summary = StoryScreensTemplate::BuildSummary(canvas->transform(), floor, info);
    }
    // Items have to be made before LootManager::LoadAllItems is called, as the summary finds an
    // item by the id that was collected.
    ItemScriptableObject* Item(const std::string& id, Rarity rarity) {
        auto* i = engine::AssetRegistry::Get().Create<ItemScriptableObject>("Item " + id, "Scriptable Objects/Loot/Items");
        i->itemId = id;
        i->itemRarity = rarity;
        i->itemSprite = "circle:#ffffff";
        return i;
    }
    // Lists the frames in child order, which is the order they are shown in, as id, "x" and count:
    // one ruby reads "rubyx1". A frame without a count variable reads as -1 and so can't pass for
    // a real amount.
    std::vector<std::string> Shown() {
        std::vector<std::string> ids;
        engine::Transform* origin = summary->itemsOrigin.Get();
        for (int i = 0; i < origin->childCount(); ++i) {
            auto* f = origin->GetChild(i)->gameObject()->GetComponent<ItemUIFrame>();
            ids.push_back(f->item->itemId + "x" + std::to_string(f->ItemCount ? f->ItemCount->Value() : -1));
        }
        return ids;
    }
    IntVariable* floor = engine::AssetRegistry::Get().Create<IntVariable>("Floor");
    ItemGameEvent* info = engine::AssetRegistry::Get().Create<ItemGameEvent>("Info");
    SummaryScreen* summary = nullptr;
};

TEST_F(SummaryScreenTest, NoRunYetShowsNoFrames) {
    summary->DisplaySummary();
    Step();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(summary->coinText->text, "+0");
    // The floor text is searched for the bold number and not compared whole, so the wording around
    // it can change without breaking the test.
    EXPECT_NE(summary->floorText->text.find("<b>12</b>"), std::string::npos);
    EXPECT_EQ(summary->acceptButton->navigation.selectOnUp.Get(), nullptr) << "the accept button's navigation is left alone";
}

TEST_F(SummaryScreenTest, ItemsShowRarestFirstInTheOrderFoundAndUnknownOnesAreSkipped) {
    // Zinc and amber are both Common and are found in the order zinc, amber. Sorting by id would
    // swap them, so the expected list tells the order found from an alphabetical one.
    Item("zinc", Rarity::Common);
    Item("amber", Rarity::Common);
    Item("ruby", Rarity::Epic);
    Item("junk", Rarity::Junk);
    LootManager::LoadAllItems();
    // Found in this order: the tally keeps it (it once sorted by id).
    for (auto [id, n] : std::vector<std::pair<std::string, int>>{{"zinc", 3}, {"junk", 9}, {"ghost", 1}, {"ruby", 1}, {"amber", 2}})
        LevelManager::ItemsCollected[id] += n;
    LevelManager::CoinsCollected = 1500;
    summary->DisplaySummary();
    Step();
    // Ruby is Epic and comes first although it was found fourth, the two Common items keep their
    // order, and Junk comes last in spite of its count of 9. The ghost has no item behind it and
    // gets no frame.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"rubyx1", "zincx3", "amberx2", "junkx9"}));
    EXPECT_TRUE(log().Contains("ghost")) << "an unknown id is named in a warning";
    EXPECT_EQ(summary->coinText->text, "+1.5K");
    // Up from the accept button must lead to the first frame, here the ruby's. With no frames, as
    // in the test before, there is nothing to lead to.
    auto* first = summary->itemsOrigin->GetChild(0)->gameObject()->GetComponent<engine::Button>();
    EXPECT_EQ(summary->acceptButton->navigation.selectOnUp.Get(), first);

    // Clicking a frame asks the information screen to show its item.
    std::vector<ItemScriptableObject*> asked;
    {
        engine::DeferAwakeScope defer;
        auto* l = engine::GameObject::Create("Info")->AddComponent<ItemGameEventListener>();
        l->Event = info;
        l->Response = [&](ItemScriptableObject* i) { asked.push_back(i); };
    }
    summary->itemsOrigin->GetChild(0)->gameObject()->GetComponent<ItemUIFrame>()->OnClicked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->itemId, "ruby");

    // A later summary replaces the frames.
    LevelManager::ItemsCollected = {};
    LevelManager::ItemsCollected["amber"] = 1;
    summary->DisplaySummary();
    Step();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"amberx1"}));
}

class CampExtrasTest : public testing_support::TestWorld {};

TEST_F(CampExtrasTest, ThePortalFadesOutBehindTheCaveScreenAndBackWhenItCloses) {
    engine::GameObject* go = engine::GameObject::Create("Selection");
    auto* group = go->AddComponent<engine::CanvasGroup>();
    auto portal = engine::Material::Create("Sprite", "Portal");
    // Starts away from 1 on purpose, so the check below proves that waking the component resets
    // the portal.
    portal->SetFloat(LevelSelect::ALPHA, 0.3f);
    LevelSelect* select = nullptr;
    {
        // The component wakes when this scope closes, with its material already set. No frame is
        // stepped before the portal is checked, so the reset has to happen on waking.
        engine::DeferAwakeScope defer;
        select = go->AddComponent<LevelSelect>();
        select->canvasGroup = group;
        select->portalMaterial = portal;
        // The fade is done after 0.25 + 0.5 = 0.75 s. The test looks at 0.2 s, still inside the
        // delay, and at 0.8 s, after the end.
        select->fadeInDelay = 0.25f;
        select->fadeInTime = 0.5f;
    }
    EXPECT_FLOAT_EQ(portal->GetFloat(LevelSelect::ALPHA), 1) << "the portal starts whole";
    select->DelayFade();
    // The screen is hidden and locked at once, not when the delay is over; otherwise it could be
    // seen and clicked while the portal is still whole.
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->interactable);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(portal->GetFloat(LevelSelect::ALPHA), 1) << "still waiting";
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_FLOAT_EQ(portal->GetFloat(LevelSelect::ALPHA), 0);
    select->Refade();
    // A refade has no delay of its own: 0.6 s covers the 0.5 s fade but would be too short for
    // 0.75 s.
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(portal->GetFloat(LevelSelect::ALPHA), 1);
    EXPECT_FLOAT_EQ(group->alpha, 1) << "a refade leaves the screen alone";

    // A refade during the delay stops the screen's fade-in.
    select->DelayFade();
    // Still inside the 0.25 s delay. The full second after the refade is longer than the whole
    // 0.75 s, so a fade-in that was not stopped would have brought the screen's alpha back to 1.
    StepSeconds(0.1f);
    select->Refade();
    StepSeconds(1);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FLOAT_EQ(portal->GetFloat(LevelSelect::ALPHA), 1);
}

TEST_F(CampExtrasTest, TheWitchIntroducesHerHutOnceTheItemIsHeld) {
    auto& reg = engine::AssetRegistry::Get();
    auto* data = reg.Create<GameData>("Data");
    data->storyStates.hasSeenWitchIntro = reg.Create<BoolVariable>("Seen");
    auto* bag = reg.Create<Inventory>("Bag");
    auto* gem = reg.Create<ItemScriptableObject>("Gem");
    gem->itemId = "gem";
    auto* channel = reg.Create<DialogueGameEvent>("Dialogue");
    auto* canStart = reg.Create<GameEvent>("CanStart");
    auto* started = reg.Create<GameEvent>("Started");
    auto* intro = reg.Create<DialogueSO>("Intro");
    // The listeners built below capture these counters and the list by reference, so they are
    // declared before the lambda and shared by both huts.
    int can = 0, start = 0;
    std::vector<std::shared_ptr<DialogueEventData>> said;
    // Builds a hut with listeners for both events and the dialogue on the same object. The defer
    // scope closes on return, so everything is wired before anything wakes.
    auto make = [&] {
        engine::DeferAwakeScope defer;
        engine::GameObject* go = engine::GameObject::Create("Hut");
        auto* t = go->AddComponent<WitchHutTutorial>();
        t->gameData = data;
        t->triggerDialogue = channel;
        t->introDialogue = intro;
        t->playerInventory = bag;
        t->neededItem = gem;
        t->onCanStartWitchHut = canStart;
        t->onStartWitchHut = started;
        auto* a = go->AddComponent<GameEventListener>();
        a->Event = canStart;
        a->Response = [&] { ++can; };
        auto* b = go->AddComponent<GameEventListener>();
        b->Event = started;
        b->Response = [&] { ++start; };
        auto* d = go->AddComponent<DialogueGameEventListener>();
        d->Event = channel;
        d->Response = [&](std::shared_ptr<DialogueEventData> e) { said.push_back(std::move(e)); };
        return t;
    };
    WitchHutTutorial* hut = make();
    Step();
    EXPECT_EQ(can, 0) << "without the item there is no hint";
    // The first hut takes its listeners with it. If it stayed, each event would be heard by two
    // sets of listeners and the counts of 1 below would become 2.
    engine::Destroy(hut->gameObject());
    Step();
    bag->InventoryDictionary["gem"] = {1, false};
    // A new hut is needed here because the hint is given while a hut starts up, and the item is
    // now in the bag before that.
    hut = make();
    Step();
    EXPECT_EQ(can, 1);
    // The call sends the dialogue and raises the start event at once. The seen flag waits for the
    // callback, so an introduction that is broken off before its end doesn't count as seen.
    hut->TriggerTutorial();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0]->dialogue, intro);
    EXPECT_EQ(start, 1);
    EXPECT_FALSE(data->storyStates.hasSeenWitchIntro->value) << "seen only once the line ends";
    said[0]->callback();
    EXPECT_TRUE(data->storyStates.hasSeenWitchIntro->value);
    // The flag is now set, so a further call neither speaks nor raises the start event again.
    hut->TriggerTutorial();
    EXPECT_EQ(said.size(), 1u) << "once only";
    EXPECT_EQ(start, 1);
}

}  // namespace
