// Chests, the exit, the lever and the void entrance.
#include "TileFixture.h"
#include "game/Events/GameEvent.h"
#include "game/Events/GameEventListener.h"
#include "game/Loot/Inventory.h"
#include "game/Saving/GameData.h"
#include "game/Tiles/TileChest.h"
#include "game/Tiles/TileExit.h"
#include "game/Tiles/TileLever.h"
#include "game/Tiles/TileVoidEntrance.h"
#include "game/Variables/BoolVariable.h"

namespace tile_test {
namespace {

// Drives a chest, an exit, a lever and a void entrance by calling OnInteract directly with null
// arguments and then stepping the test clock, so that their delays and guards can be checked. The
// constructor starts a loot manager, gives the chest data a fixed table and lays a grid without
// minable tiles. Make builds a tile from its template, Count turns a channel into a plain counter,
// and GemsDropped reads the loot manager's live drops. A tile's channels are assigned before the
// interaction that raises them.
class FixedTilesTest : public TileTest {
protected:
    FixedTilesTest() {
        manager = UseLootManager();
        gem.itemId = "gem";
        // The table rolls the same loot each time, so one spill is exactly two gems and a total of
        // 4 would mean the chest paid out twice.
        chestLoot.loot[&gem] = 2;
        data.lootTable = &chestLoot;
        data.chestBottom = "Chest";
        MakeGrid({"#####", "#...#", "#####"});
    }
    template <class T>
    T* Make(const char* templateName) {
        // The template has to be registered by now; the constructor's call to UseLootManager sees
        // to that.
        auto* go = engine::World::Get().Instantiate(*game::TemplateRegistry::Find(templateName));
        return go->GetComponent<T>();
    }
    // Counts raises of a channel.
    int* Count(game::GameEvent& channel) {
        auto* go = engine::GameObject::Create("Listener");
        // Inactive while it is wired, so the listener first becomes active with its Event and
        // Response already in place.
        go->SetActive(false);
        auto* l = go->AddComponent<game::GameEventListener>();
        l->Event = &channel;
        // Each counter has its own heap allocation, so the address held by the lambda and the
        // caller stays valid when the vector grows.
        counters.push_back(std::make_unique<int>(0));
        int* n = counters.back().get();
        l->Response = [n] { ++*n; };
        go->SetActive(true);
        return n;
    }
    int GemsDropped() {
        int n = 0;
        // Sums counts rather than objects: one drop of two gems and two drops of one both give 2.
        // Empty slots are skipped.
        for (auto& d : manager->activeObjects)
            if (d && d->lootData.lootType == &gem) n += d->lootData.lootCount;
        return n;
    }

    game::LootManager* manager = nullptr;
    game::ItemScriptableObject gem;
    FixedLoot chestLoot;
    game::ChestData data;
    std::vector<std::unique_ptr<int>> counters;
};

TEST_F(FixedTilesTest, AChestOpensOnceSpillsItsLootAndGoesAway) {
    auto* chest = Make<game::TileChest>(game::CaveTemplates::Chest);
    game::GameEvent opened, despawn;
    chest->onChestOpened = &opened;
    chest->onChestDespawn = &despawn;
    int* openCount = Count(opened);
    int* despawnCount = Count(despawn);
    chest->transform()->SetPosition({30, 0, 30});  // its drops rest out of the player's reach
    chest->Init(data);
    chest->OnInteract(nullptr, nullptr);
    // The second interaction comes before any time has passed and must change nothing: one raise
    // here, and still two gems at the end.
    chest->OnInteract(nullptr, nullptr);
    EXPECT_EQ(*openCount, 1);
    EXPECT_EQ(GemsDropped(), 0) << "the loot comes after a zero wait";
    Step();
    EXPECT_EQ(GemsDropped(), 2);
    // One frame has already run, so this wait ends one frame short of 0.5 s. The single step after
    // it lands on 0.5 s, which pins the despawn to that frame.
    StepSeconds(0.5f - 2 * kFrame);
    EXPECT_EQ(*despawnCount, 0);
    Step();
    EXPECT_EQ(*despawnCount, 1);
    // The despawn channel is raised while the chest can still be hit; its collider goes off at
    // some point in the next 0.75 s.
    EXPECT_TRUE(chest->col->enabled());
    StepSeconds(0.75f);
    EXPECT_FALSE(chest->col->enabled());
    EXPECT_EQ(GemsDropped(), 2);
}

TEST_F(FixedTilesTest, AChestOpenedAsItsFloorEndsOpensNormallyOnTheNext) {
    auto* chest = Make<game::TileChest>(game::CaveTemplates::Chest);
    game::GameEvent despawn;
    chest->onChestDespawn = &despawn;
    int* despawnCount = Count(despawn);
    chest->transform()->SetPosition({30, 0, 30});
    chest->Init(data);
    chest->OnInteract(nullptr, nullptr);
    // The floor ends at once: the chest is parked and set up again.
    chest->DisableObject();
    chest->transform()->SetPosition({30, 0, 30});
    chest->Init(data);
    // Two seconds is well past the 0.5 s despawn, so a routine left over from the first opening
    // would have shown itself by now.
    StepSeconds(2);
    EXPECT_EQ(GemsDropped(), 0) << "the old loot routine was cancelled";
    EXPECT_EQ(*despawnCount, 0);
    EXPECT_FALSE(chest->opened);
    chest->OnInteract(nullptr, nullptr);
    // Covers both the loot's zero wait and the despawn at 0.5 s, proving that the reused chest
    // runs its whole routine again.
    StepSeconds(0.6f);
    EXPECT_EQ(GemsDropped(), 2);
    EXPECT_EQ(*despawnCount, 1);
}

TEST_F(FixedTilesTest, TheExitEndsOneFloorPerSecondOnceOpen) {
    auto* exit = Make<game::TileExit>(game::CaveTemplates::Exit);
    game::GameEvent found;
    exit->OnExitFound = &found;
    int* floorsEnded = Count(found);
    exit->Setup();
    // Without FoundLever the interaction is refused, and it does not start the one-second guard
    // either: the first one after opening counts at once.
    exit->OnInteract(nullptr, nullptr);
    EXPECT_EQ(*floorsEnded, 0) << "closed";
    EXPECT_FALSE(exit->openedState->activeSelf());
    exit->FoundLever();
    EXPECT_TRUE(exit->openedState->activeSelf());
    EXPECT_FALSE(exit->closedState->activeSelf());
    exit->OnInteract(nullptr, nullptr);
    EXPECT_EQ(*floorsEnded, 1);
    // The next floor starts at once and opens its exit: the guard still holds.
    exit->Setup();
    // Setup and FoundLever reset the door but not the guard, so a player still pressing the key
    // cannot skip straight through the new floor.
    exit->FoundLever();
    exit->OnInteract(nullptr, nullptr);
    EXPECT_EQ(*floorsEnded, 1);
    // Slightly more than the one-second guard, so frame rounding cannot leave the wait short.
    StepSeconds(1.05f);
    exit->OnInteract(nullptr, nullptr);
    EXPECT_EQ(*floorsEnded, 2);
}

TEST_F(FixedTilesTest, TheLeverIsFoundOnceButFlicksEveryTime) {
    auto* lever = Make<game::TileLever>(game::CaveTemplates::Lever);
    game::GameEvent found;
    lever->OnLeverFound = &found;
    int* foundCount = Count(found);
    // Switched off first to show that Init itself brings the lever back.
    lever->gameObject()->SetActive(false);
    lever->Init();
    EXPECT_TRUE(lever->gameObject()->activeSelf());
    EXPECT_EQ(lever->hitbox->size, lever->baseHitboxSize);
    lever->OnInteract(nullptr, nullptr);
    EXPECT_TRUE(lever->animator->GetBool(game::TileLever::IsFlicked));
    StepSeconds(0.15f);
    EXPECT_FALSE(lever->animator->GetBool(game::TileLever::IsFlicked));
    // The flick flag has dropped again after 0.15 s, so this interaction can raise it afresh while
    // the found count stays at 1.
    lever->OnInteract(nullptr, nullptr);
    EXPECT_TRUE(lever->animator->GetBool(game::TileLever::IsFlicked));
    EXPECT_EQ(*foundCount, 1);
    EXPECT_EQ(lever->hitbox->size, lever->endHitboxSize);
    // Init re-arms the lever: the next interaction takes the count from 1 to 2.
    lever->Init();
    lever->OnInteract(nullptr, nullptr);
    EXPECT_EQ(*foundCount, 2) << "a new floor's lever is found again";
}

TEST_F(FixedTilesTest, TheVoidEntranceOpensWithTheKeyAndEndsTheRunOnce) {
    game::BoolVariable opened, watched;
    game::GameData save;
    save.storyStates.hasOpenedVoidEntrance = &opened;
    save.storyStates.hasWatchedEnding = &watched;
    game::Inventory inventory;
    game::ItemScriptableObject key;
    key.itemId = "void_key";
    game::GameEvent openedChannel, reenter;
    int endings = 0;
    // The hook is static and captures a local by reference, so it must be cleared before this test
    // returns.
    game::TileVoidEntrance::triggerEnding = [&endings] { ++endings; };

    auto* go = engine::GameObject::Create("Void");
    auto* closed = engine::GameObject::Create("Closed", go->transform());
    auto* open = engine::GameObject::Create("Open", go->transform());
    auto* entrance = go->AddComponent<game::TileVoidEntrance>();
    entrance->closedState = closed;
    entrance->openedState = open;
    entrance->gameData = &save;
    entrance->playerInventory = &inventory;
    entrance->voidKeyItem = &key;
    entrance->onVoidEntranceOpened = &openedChannel;
    entrance->onVoidEntranceTryReenter = &reenter;
    int* reentries = Count(reenter);

    entrance->OnInteract(nullptr, nullptr);
    EXPECT_FALSE(entrance->isOpened) << "no key";
    inventory.InventoryDictionary["void_key"] = game::InventoryItemData(1, false);
    entrance->OnInteract(nullptr, nullptr);
    EXPECT_TRUE(entrance->isOpened);
    EXPECT_TRUE(opened.Value());
    EXPECT_EQ(inventory.InventoryDictionary["void_key"].count, 1) << "the key is kept";
    // Opening starts a guard of about a second, so the interaction that opens the entrance cannot
    // run on into the ending.
    entrance->OnInteract(nullptr, nullptr);
    EXPECT_EQ(endings, 0) << "the guard after opening";
    StepSeconds(1.05f);
    entrance->OnInteract(nullptr, nullptr);
    EXPECT_EQ(endings, 1);
    // Once the ending has been watched, an interaction raises the re-enter channel instead:
    // endings stays at 1 and reentries becomes 1.
    watched.SetValue(true);
    entrance->OnInteract(nullptr, nullptr);
    EXPECT_EQ(endings, 1);
    EXPECT_EQ(*reentries, 1);

    // Opened in an earlier run: it starts open and can be entered at once.
    watched.SetValue(false);
    auto* again = engine::GameObject::Create("Void2")->AddComponent<game::TileVoidEntrance>();
    again->gameData = &save;
    // Setup reads the saved flag, which the first entrance set to true when it opened. No guard is
    // started here, so the next interaction raises endings from 1 to 2 without a wait.
    again->Setup();
    EXPECT_TRUE(again->isOpened);
    again->OnInteract(nullptr, nullptr);
    EXPECT_EQ(endings, 2);
    game::TileVoidEntrance::triggerEnding = nullptr;
}

}  // namespace
}  // namespace tile_test
