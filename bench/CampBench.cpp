/*
 * Times opening two camp panels, a long forge catch-up and a busy camp frame. Every benchmark here
 * builds a Camp, which resets the world, the registry, the clock and the random source and fills
 * them with records, so a run does not depend on the one before. The panel benchmarks hand
 * OpenPanel a lambda that builds widgets, and it opens, draws and clears them each round. The
 * other two build a forge, step the world so that it starts, and check its result after the loop,
 * since an idle forge would give a misleadingly fast time.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "game/Camp/Blacksmith/BlacksmithSmelting.h"
#include "game/Camp/Blacksmith/OfflineTracker.h"
#include "game/Camp/Blacksmith/UnlockPanel.h"
#include "game/Camp/Unlockables/UnlockableLoader.h"
#include "game/Camp/WitchHut/PotionUnlockPanel.h"
#include "game/Events/UnlockableGameEvent.h"
#include "game/Templates/BlacksmithTemplates.h"
#include "game/Templates/CampPanelTemplates.h"
#include "game/Templates/WitchHutTemplates.h"
#include "game/Unlockables/PotionSO.h"
#include "game/Unlockables/UnlockableSO.h"
#include "game/Camp/Shop/ShopDataScriptableObject.h"
#include "game/Camp/Shop/ShopPanel.h"
#include "game/Camp/Shop/ShopPopup.h"
#include "game/Quests/QuestManager.h"
#include "game/Loot/Coin.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LootManager.h"
#include "game/Quests/SmeltQuest.h"
#include "game/Saving/GameData.h"
#include "game/Skills/SkillSO.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/Templates/ForgeTemplates.h"
#include "game/Templates/QuestBoardTemplates.h"
#include "game/Templates/ShopTemplates.h"
#include "game/UI/Popup.h"
#include "game/UI/UIFactory.h"
#include "game/Unlockables/StatSO.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"
#include "game/Variables/StringVariable.h"
#include "game/Variables/TimeVariable.h"

namespace {

using Rarity = game::ItemScriptableObject::ItemRarities;
using Attr = game::ItemScriptableObject::ItemAttributes;

// A camp's worth of records: items of every rollable rarity, copper ore
// (3 a bar) and coal, both shop tabs stocked, six smelting quests.
struct Camp {
    // Shared with engine::Clock, so advancing it here moves the time the game code reads. It
    // stands still unless a benchmark advances it.
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    game::GameData* data = nullptr;
    game::Inventory* inventory = nullptr;
    game::Coin* coin = nullptr;
    // Plain pointers to registry records, which Camp never deletes itself; they are good until the
    // destructor resets the registry.
    game::ItemScriptableObject *ore = nullptr, *coal = nullptr, *bar = nullptr;
    std::vector<game::QuestSO*> quests;
    engine::Canvas* canvas = nullptr;

    Camp() {
        engine::Log::Reset(false);
        // The world is cleared before the registry, here and in the destructor, so scene objects
        // go before the records they point at.
        engine::World::Reset();
        engine::AssetRegistry::Reset();
        engine::Clock::SetSource(clock);
        engine::Random::SetSource(nullptr);
        engine::Random::InitState(7);
        auto& r = engine::AssetRegistry::Get();
        // Must come before the first Item call, which writes the new item into this inventory.
        inventory = r.Create<game::Inventory>("Inventory");
        auto* coins = r.Create<game::IntVariable>("Coins");
        coins->value = 100000;
        coin = r.Create<game::Coin>("Coin");
        coin->coinCount = coins;
        coin->coinItem = Item("coin", Rarity::Common, Attr::ShopExclude);
        // Made before the ore, whose smeltingResult points at it.
        bar = Item("copper_bar", Rarity::Rare);
        ore = Item("copper_ore", Rarity::Common, Attr::Smeltable);
        ore->smeltingResult = bar;
        ore->smeltingLength = 10;
        ore->smeltingCost = 3;
        coal = Item("coal", Rarity::Common);
        Item("gem", Rarity::Epic);
        Item("star", Rarity::Legendary);
        // Called after the last Item call, so all six items are in the registry when the list is
        // loaded.
        game::LootManager::LoadAllItems();
        engine::GameObject::Create("LootManager")->AddComponent<game::LootManager>()->coinObject = coin;
        data = r.Create<game::GameData>("GameData");
        data->playerInventory = inventory;
        data->smeltingInput = r.Create<game::StringVariable>("SmeltingInput");
        data->smeltingInputCount = r.Create<game::IntVariable>("SmeltingInputCount");
        data->smeltingOutputCount = r.Create<game::IntVariable>("SmeltingOutputCount");
        data->isSmelting = r.Create<game::BoolVariable>("IsSmelting");
        data->lastSmeltedTime = r.Create<game::TimeVariable>("LastSmeltedTime");
        data->lastLogin = r.Create<game::TimeVariable>("LastLogin");
        auto* finished = r.Create<game::BoolVariable>("Finished");
        finished->value = true;
        data->storyStates.hasFinishedBlacksmith = finished;
        data->buyShopData = r.Create<game::ShopDataScriptableObject>("Buy");
        data->sellShopData = r.Create<game::ShopDataScriptableObject>("Sell");
        // Both refreshes lie an hour ahead. At a sixtieth of a second per frame,
        // BM_CampFrameTimers would need 216,000 frames to reach them, so a refresh does not
        // normally fall into the timed loop.
        for (auto* shop : {data->buyShopData, data->sellShopData})
            shop->Value.EnsureRefreshTime()->SetValue(clock->Now().AddSeconds(3600));
        auto* skills = r.Create<game::SkillsDatabase>("Skills");
        auto* skill = r.Create<game::SkillSO>("Skill efficientForger");
        skill->skillId = "efficientForger";
        // The price of 2 coal a bar that BM_ForgeCatchUp30Days counts on depends on this skill
        // being unlocked.
        skills->skillStates = {{"efficientForger", true}};
        skills->MakeInstance();
        auto* luck = r.Create<game::StatSO>("Luck");
        luck->statValues = {1};
        for (int i = 0; i < 6; ++i) {
            auto* q = r.Create<game::SmeltQuest>("Quest" + std::to_string(i));
            game::QuestData d;
            d.type = bar;
            d.questVariants = {{1500, 100, false, nullptr, 0}};
            q->questSelection = {d};
            q->playerLuck = luck;
            q->gameData = data;
            q->refreshTarget = r.Create<game::TimeVariable>("QuestRefresh" + std::to_string(i));
            q->refreshTarget->SetValue(clock->Now().AddSeconds(3600));
            // Quests 0 to 2 are active and 3 to 5 are not, but all six are begun below, so all six
            // can count bars.
            q->active = i < 3;
            q->order = i;
            if (!q->IsBegun()) q->OnLoad();  // counting, as loaded quests do
            quests.push_back(q);
        }
        canvas = game::UIFactory::ScreenCanvas("Canvas", 0);
    }
    ~Camp() {
        engine::World::Reset();
        engine::AssetRegistry::Reset();
        engine::Clock::Reset();
    }
    // Registers an item and puts 100 of it in the inventory under its id. The benchmarks that need
    // more overwrite the count later. The inventory must exist by then, as it is used without a
    // null check.
    game::ItemScriptableObject* Item(const std::string& id, Rarity rarity, Attr attr = Attr::None) {
        auto* item = engine::AssetRegistry::Get().Create<game::ItemScriptableObject>("Item " + id, "Scriptable Objects/Loot/Items");
        item->itemId = id;
        item->itemRarity = rarity;
        item->attributes = attr;
        item->itemValue = 10;
        item->playerInventory = inventory;
        inventory->InventoryDictionary[id] = {100, true};
        return item;
    }
};

// From the template to every widget built, opened, laid out and drawn once.
// `build` returns the roots it made; all are gone before the next round.
template <class Build>
void OpenPanel(benchmark::State& state, Build build) {
    // Built once, outside the loop, so the records are shared by all rounds and their setup is not
    // timed.
    Camp camp;
    // A reference to the canvas's own child list, not a copy, so the cleanup below sees whatever
    // the current round has added.
    const auto& built = camp.canvas->transform()->children();
    for (auto _ : state) {
        // The order of the returned roots matters: the first is the one searched for a Popup to
        // open, and the vector must not be empty.
        std::vector<engine::GameObject*> roots = build(camp);
        // Opened as the camp opens it, so its widgets are drawn.
        if (auto* popup = roots.front()->GetComponent<game::Popup>()) popup->Display();
        // One frame between building and drawing lets the new widgets start and take their places
        // before the draw list is gathered.
        engine::World::Get().Step(1.0f / 60.0f);
        auto items = engine::BuildUIDrawList();
        benchmark::DoNotOptimize(items.data());
        state.PauseTiming();
        // Popups the panel puts beside itself on the canvas go too, or every
        // round would draw the rounds before it.
        for (auto* root : roots) engine::World::Get().Destroy(root);
        // This walks the live child list, so it relies on Destroy leaving that list alone until
        // the world steps. The roots may be met a second time here.
        for (engine::Transform* t : built) engine::World::Get().Destroy(t->gameObject());
        // Stepped while the timer is paused, so that the destroyed objects are gone before the
        // next build and their removal is not measured.
        engine::World::Get().Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
}

void BM_OpenShopPanel(benchmark::State& state) {
    OpenPanel(state, [](Camp& camp) {
        // The result gives parts of the shop, not its root, so the root is found by climbing two
        // parents up from `buy`. If the template gains or loses a level there, this returns
        // another object and OpenPanel looks for the Popup in the wrong place.
        auto shop = game::ShopTemplates::BuildShop(camp.canvas->transform(), camp.data, nullptr, nullptr);
        // The quantity popup sits beside the shop, to draw over it.
        return std::vector<engine::GameObject*>{shop.buy->gameObject()->transform()->parent()->parent()->gameObject(),
                                                shop.popup->gameObject()};
    });
}
BENCHMARK(BM_OpenShopPanel)->Unit(benchmark::kMillisecond);

void BM_OpenQuestBoard(benchmark::State& state) {
    OpenPanel(state, [](Camp& camp) {
        // All six quests are passed in, active or not. The board's own object is the root, so no
        // climbing is needed to find it.
        auto* board = game::QuestBoardTemplates::BuildQuestBoard(camp.canvas->transform(), camp.quests, 3, nullptr,
                                                                 nullptr, camp.coin);
        return std::vector<engine::GameObject*>{board->gameObject()};
    });
}
BENCHMARK(BM_OpenQuestBoard)->Unit(benchmark::kMillisecond);

// Thirty days away with the skill: 3,000 ore at 3 a bar and 5,000 coal at
// 2 a bar make 1,000 bars, each counted by the six quests.
void BM_ForgeCatchUp30Days(benchmark::State& state) {
    Camp camp;
    // The forge reads its saved input when it starts, as at a camp visit.
    auto restock = [&] {
        // Catch-up uses up its input, so the stock is put back before every iteration; otherwise
        // the second would have little left to smelt. Ore is what runs out first: 3,000 / 3 allows
        // 1,000 bars, while 5,000 coal / 2 would allow 2,500.
        camp.inventory->InventoryDictionary["copper_ore"].count = 3000;
        camp.inventory->InventoryDictionary["coal"].count = 5000;
        camp.data->smeltingInput->SetValue(std::string("copper_ore"));
        camp.data->smeltingInputCount->SetValue(3000);
        camp.data->smeltingOutputCount->SetValue(0);
        camp.data->isSmelting->SetValue(true);
        // Progress goes back to zero too, so the quests count the same 1,000 bars each time
        // instead of adding to the last round's total.
        for (auto* q : camp.quests) q->progress = 0;
    };
    restock();
    game::BlacksmithSmelting* forge = game::ForgeTemplates::BuildForge(camp.canvas->transform(), camp.data, camp.coal);
    // The forge starts in this frame, after the first restock, so start-up work is not part of the
    // first timed call.
    engine::World::Get().Step(1.0f / 60.0f);
    int made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        restock();
        state.ResumeTiming();
        // The one timed call. Restocking before it and reading the result after it both happen
        // with the timer paused.
        forge->CalculateOfflineProgress(engine::TimeSpan::FromSeconds(30.0 * 86400));
        state.PauseTiming();
        made = camp.data->smeltingOutputCount->Value();
        state.ResumeTiming();
    }
    // Checks the last iteration's output, so a change in prices, skill or stock shows up as an
    // error and not as a different time.
    if (made != 1000) state.SkipWithError(("expected 1,000 bars, made " + std::to_string(made)).c_str());
}
BENCHMARK(BM_ForgeCatchUp30Days)->Unit(benchmark::kMicrosecond);

// One camp frame with the forge smelting, the shop's and the cards' timers,
// the pinned card, the brewing panel and every badge running.
void BM_CampFrameTimers(benchmark::State& state) {
    Camp camp;
    auto& r = engine::AssetRegistry::Get();
    // At 3 ore a bar this is enough for 333,333 bars, so the forge does not run dry during the
    // loop.
    camp.inventory->InventoryDictionary["copper_ore"].count = 1000000;
    camp.inventory->InventoryDictionary["coal"].count = 1000000;
    auto* pickaxe = r.Create<game::StatSO>("PickaxeDamageStat");
    // Four values go with three unlock costs below, one for each step up from the first value. The
    // potion further down follows the same pattern.
    pickaxe->statValues = {1, 2, 3, 4};
    auto* upgrade = r.Create<game::UnlockableSO>("Unlock PickaxeDamage", game::UnlockableLoader::Folder);
    upgrade->statReward = pickaxe;
    upgrade->coinObject = camp.coin;
    upgrade->playerInventory = camp.inventory;
    upgrade->UnlockCosts = {{50, {{camp.ore, 5}}}, {100, {{camp.ore, 10}}}, {200, {{camp.ore, 20}}}};
    auto* potion = r.Create<game::PotionSO>("TimePotion");
    potion->potionTierValues = {0, 5, 10, 15};
    potion->TimeRemaining = 600;
    auto* brew = r.Create<game::UnlockableSO>("Unlock TimePotion", game::UnlockableLoader::Folder);
    // This unlock pays out a potion, so it sets potionReward and has no stat type, where the
    // upgrade above sets statReward and keeps the default reward kind.
    brew->reward = game::UnlockableSO::UnlockRewards::Potion;
    brew->potionReward = potion;
    brew->unlockType = game::StatSO::StatTypes::None;
    brew->coinObject = camp.coin;
    brew->playerInventory = camp.inventory;
    brew->UnlockCosts = {{0, {{camp.coal, 5}}}, {0, {{camp.bar, 3}}}, {0, {{camp.coal, 9}}}};
    // Pairs the upgrade with its stat type. The pin on the next line names that same type, so the
    // two must agree for the pinned card to find its upgrade.
    engine::World::Get().FindObjectOfType<game::LootManager>()->unlockables = {{upgrade, game::StatSO::StatTypes::PickaxeDamage}};
    camp.data->pinnedUnlockable = game::StatSO::StatTypes::PickaxeDamage;
    auto* available = r.Create<game::UnlockableGameEvent>("Available");
    auto* unavailable = r.Create<game::UnlockableGameEvent>("Unavailable");

    engine::Transform* canvas = camp.canvas->transform();
    game::BlacksmithSmelting* forge = game::ForgeTemplates::BuildForge(canvas, camp.data, camp.coal);
    game::ShopTemplates::BuildShop(canvas, camp.data, nullptr, nullptr);
    game::QuestBoardTemplates::BuildQuestBoard(canvas, camp.quests, 3, nullptr, nullptr, camp.coin);
    game::CampPanelTemplates::BuildPinnedUpgrade(canvas, camp.data, camp.inventory);
    // Kept because the upgrade list below takes this panel as an argument, so it has to be built
    // first. The brewing panel and the potion list depend on each other in the same way.
    game::UnlockPanel* smith = game::CampPanelTemplates::BuildUnlockPanel(canvas, camp.inventory, camp.data, nullptr);
    game::BlacksmithTemplates::BuildLoader(canvas, camp.inventory, available, unavailable);
    game::BlacksmithTemplates::BuildUpgradeList(canvas, smith, {upgrade}, available, unavailable);
    game::PotionUnlockPanel* hut = game::WitchHutTemplates::BuildBrewingPanel(canvas, camp.inventory, camp.data, nullptr);
    game::WitchHutTemplates::BuildPotionList(canvas, hut, {brew});
    // Lets the new panels and the forge start before the forge is given work.
    engine::World::Get().Step(1.0f / 60.0f);
    // The input is chosen before smelting begins, since StartSmelting takes no item of its own.
    forge->SelectNewInput(camp.ore);
    forge->StartSmelting();
    // Five untimed frames absorb the one-off work that follows building and starting, so the loop
    // measures settled frames.
    for (int i = 0; i < 5; ++i) engine::World::Get().Step(1.0f / 60.0f);
    for (auto _ : state) {
        // The manual clock does not follow Step, so it is moved by the same sixtieth of a second.
        // Without this, timers that read the clock would stand still while frame-based ones ran.
        camp.clock->AdvanceSeconds(1.0 / 60.0);
        engine::World::Get().Step(1.0f / 60.0f);
    }
    // A forge that stopped part-way would make the later frames cheaper, so the result is
    // rejected.
    if (!forge->Smelting()) state.SkipWithError("the forge stopped");
}
BENCHMARK(BM_CampFrameTimers)->Unit(benchmark::kMicrosecond);

}  // namespace
