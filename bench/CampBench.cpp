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
#include "game/Camp/Shop/ShopDataScriptableObject.h"
#include "game/Camp/Shop/ShopPanel.h"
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
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    game::GameData* data = nullptr;
    game::Inventory* inventory = nullptr;
    game::Coin* coin = nullptr;
    game::ItemScriptableObject *ore = nullptr, *coal = nullptr, *bar = nullptr;
    std::vector<game::QuestSO*> quests;
    engine::Canvas* canvas = nullptr;

    Camp() {
        engine::Log::Reset(false);
        engine::World::Reset();
        engine::AssetRegistry::Reset();
        engine::Clock::SetSource(clock);
        engine::Random::SetSource(nullptr);
        engine::Random::InitState(7);
        auto& r = engine::AssetRegistry::Get();
        inventory = r.Create<game::Inventory>("Inventory");
        auto* coins = r.Create<game::IntVariable>("Coins");
        coins->value = 100000;
        coin = r.Create<game::Coin>("Coin");
        coin->coinCount = coins;
        coin->coinItem = Item("coin", Rarity::Common, Attr::ShopExclude);
        bar = Item("copper_bar", Rarity::Rare);
        ore = Item("copper_ore", Rarity::Common, Attr::Smeltable);
        ore->smeltingResult = bar;
        ore->smeltingLength = 10;
        ore->smeltingCost = 3;
        coal = Item("coal", Rarity::Common);
        Item("gem", Rarity::Epic);
        Item("star", Rarity::Legendary);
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
        for (auto* shop : {data->buyShopData, data->sellShopData})
            shop->Value.EnsureRefreshTime()->SetValue(clock->Now().AddSeconds(3600));
        auto* skills = r.Create<game::SkillsDatabase>("Skills");
        auto* skill = r.Create<game::SkillSO>("Skill efficientForger");
        skill->skillId = "efficientForger";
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
            q->active = i < 3;
            q->order = i;
            quests.push_back(q);
        }
        canvas = game::UIFactory::ScreenCanvas("Canvas", 0);
    }
    ~Camp() {
        engine::World::Reset();
        engine::AssetRegistry::Reset();
        engine::Clock::Reset();
    }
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

// From the template to every widget built, laid out and drawn once.
template <class Build>
void OpenPanel(benchmark::State& state, Build build) {
    Camp camp;
    const auto& built = camp.canvas->transform()->children();
    for (auto _ : state) {
        engine::GameObject* root = build(camp);
        engine::World::Get().Step(1.0f / 60.0f);
        auto items = engine::BuildUIDrawList();
        benchmark::DoNotOptimize(items.data());
        state.PauseTiming();
        // Popups the panel puts beside itself on the canvas go too, or every
        // round would draw the rounds before it.
        engine::World::Get().Destroy(root);
        for (engine::Transform* t : built) engine::World::Get().Destroy(t->gameObject());
        engine::World::Get().Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
}

void BM_OpenShopPanel(benchmark::State& state) {
    OpenPanel(state, [](Camp& camp) {
        auto shop = game::ShopTemplates::BuildShop(camp.canvas->transform(), camp.data, nullptr, nullptr);
        return shop.buy->gameObject()->transform()->parent()->parent()->gameObject();
    });
}
BENCHMARK(BM_OpenShopPanel)->Unit(benchmark::kMillisecond);

void BM_OpenQuestBoard(benchmark::State& state) {
    OpenPanel(state, [](Camp& camp) {
        auto* board = game::QuestBoardTemplates::BuildQuestBoard(camp.canvas->transform(), camp.quests, 3, nullptr,
                                                                 nullptr, camp.coin);
        return board->gameObject();
    });
}
BENCHMARK(BM_OpenQuestBoard)->Unit(benchmark::kMillisecond);

// Thirty days away with the skill: 3,000 ore at 3 a bar and 5,000 coal at
// 2 a bar make 1,000 bars, each counted by the six quests.
void BM_ForgeCatchUp30Days(benchmark::State& state) {
    Camp camp;
    game::BlacksmithSmelting* forge = game::ForgeTemplates::BuildForge(camp.canvas->transform(), camp.data, camp.coal);
    engine::World::Get().Step(1.0f / 60.0f);
    for (auto _ : state) {
        state.PauseTiming();
        camp.inventory->InventoryDictionary["copper_ore"].count = 3000;
        camp.inventory->InventoryDictionary["coal"].count = 5000;
        camp.data->smeltingInput->SetValue(std::string("copper_ore"));
        camp.data->smeltingInputCount->SetValue(3000);
        camp.data->smeltingOutputCount->SetValue(0);
        camp.data->isSmelting->SetValue(true);
        for (auto* q : camp.quests) q->progress = 0;
        state.ResumeTiming();
        forge->CalculateOfflineProgress(engine::TimeSpan::FromSeconds(30.0 * 86400));
    }
    if (camp.data->smeltingOutputCount->Value() != 1000) state.SkipWithError("expected 1,000 bars");
}
BENCHMARK(BM_ForgeCatchUp30Days)->Unit(benchmark::kMicrosecond);

// One camp frame with the forge smelting and the shop's and the cards'
// timers and badges running.
void BM_CampFrameTimers(benchmark::State& state) {
    Camp camp;
    camp.inventory->InventoryDictionary["copper_ore"].count = 1000000;
    camp.inventory->InventoryDictionary["coal"].count = 1000000;
    game::BlacksmithSmelting* forge = game::ForgeTemplates::BuildForge(camp.canvas->transform(), camp.data, camp.coal);
    game::ShopTemplates::BuildShop(camp.canvas->transform(), camp.data, nullptr, nullptr);
    game::QuestBoardTemplates::BuildQuestBoard(camp.canvas->transform(), camp.quests, 3, nullptr, nullptr, camp.coin);
    engine::World::Get().Step(1.0f / 60.0f);
    forge->SelectNewInput(camp.ore);
    forge->StartSmelting();
    for (int i = 0; i < 5; ++i) engine::World::Get().Step(1.0f / 60.0f);
    for (auto _ : state) {
        camp.clock->AdvanceSeconds(1.0 / 60.0);
        engine::World::Get().Step(1.0f / 60.0f);
    }
    if (!forge->Smelting()) state.SkipWithError("the forge stopped");
}
BENCHMARK(BM_CampFrameTimers)->Unit(benchmark::kMicrosecond);

}  // namespace
