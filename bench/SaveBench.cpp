// The save record: writing a full record (serialise, temp write, read back and
// verify, back up, rename) and reading one (parse, repair, merge). The record
// holds the whole content set plus a late-game amount of progress.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Clock.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/Achievements/AchievementDatabase.h"
#include "game/Achievements/AchievementSO.h"
#include "game/Camp/Shop/ShopDataScriptableObject.h"
#include "game/Dialogue/DialogueSO.h"
#include "game/Effects/EffectsDatabase.h"
#include "game/Quests/AbilityQuest.h"
#include "game/Quests/EnemyQuest.h"
#include "game/Quests/FloorQuest.h"
#include "game/Quests/SmeltQuest.h"
#include "game/Quests/TilesQuest.h"
#include "game/Saving/GameData.h"
#include "game/Saving/SaveJson.h"
#include "game/Settings/GameSettings.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"
#include "game/Variables/StringVariable.h"
#include "game/Variables/TimeVariable.h"
#include "game/Loot/Inventory.h"

namespace {

using namespace game;

// Builds the record once per benchmark and owns the temporary directory. The GameData and the
// objects it points to are created through the AssetRegistry, so nothing is deleted by hand, and g
// is not to be used once the registry has been reset.
struct FullRecord {
    std::string dir;
    GameData* g = nullptr;

    FullRecord() {
        engine::Log::Reset(false);
        // The process id in the name keeps two runs at the same time apart. The directory is
        // cleared of leftovers and put into the environment before the GameData is created.
        dir = (std::filesystem::temp_directory_path() / ("quelmire-savebench-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dir);
        ::setenv("QUELMIRE_DATA_DIR", dir.c_str(), 1);
        auto& reg = engine::AssetRegistry::Get();
        engine::ContentErrors errors;
        // Content has to be loaded first, because the stats and potions further down are collected
        // from the registry.
        reg.LoadDirectory(QUELMIRE_CONTENT_DIR, errors);
        g = reg.Create<GameData>("BenchGameData");
        // Sets the value and hands back the same pointer, so an object can be created, filled and
        // assigned in one expression.
        auto var = [&](auto* made, auto value) {
            made->value = value;
            return made;
        };
        int n = 0;
        // One counter serves all prefixes, so no two names are equal: the first calls give v0, t1,
        // t2, t3 and settings4.
        auto name = [&](const char* what) { return std::string(what) + std::to_string(n++); };
        // Read once, so all the time fields below hold the same moment.
        auto now = engine::Clock::Now();
        g->savedGameVersion = var(reg.Create<StringVariable>(name("v")), std::optional<std::string>("1.0.0"));
        g->savedGameTime = var(reg.Create<TimeVariable>(name("t")), now);
        g->lastLogin = var(reg.Create<TimeVariable>(name("t")), now);
        g->lastSmeltedTime = var(reg.Create<TimeVariable>(name("t")), now);
        g->playerSettings = reg.Create<GameSettings>(name("settings"));
        g->defaultSettings.mobile = reg.Create<GameSettings>(name("settings"));
        g->playerInventory = reg.Create<Inventory>(name("inv"));
        // The counts grow with the index and the flag alternates: item_5 gets 35 and false, item_6
        // gets 42 and true.
        for (int i = 0; i < 120; ++i) g->playerInventory->InventoryDictionary["item_" + std::to_string(i)] = InventoryItemData(i * 7, i % 2 == 0);
        // Names an item that is also in the inventory filled above.
        g->smeltingInput = var(reg.Create<StringVariable>(name("s")), std::optional<std::string>("item_3"));
        g->smeltingOutputCount = var(reg.Create<IntVariable>(name("i")), 3);
        g->smeltingInputCount = var(reg.Create<IntVariable>(name("i")), 9);
        g->isSmelting = var(reg.Create<BoolVariable>(name("b")), true);
        // Keyed by type, so if two loaded stats shared a type the later one would take the place
        // of the earlier. The same goes for the potions below.
        for (StatSO* s : reg.All<StatSO>()) g->playerStats[s->statType] = s;
        for (PotionSO* p : reg.All<PotionSO>()) g->potions[p->type] = p;
        // Taken by reference, so the assignment fills the slots of unlockedCaves themselves.
        for (auto& c : g->unlockedCaves) c = var(reg.Create<BoolVariable>(name("b")), true);
        g->playerCoins = var(reg.Create<IntVariable>(name("i")), 123456);
        // Loops over the addresses of the two pointers, so each pass creates a shop and stores it
        // in the GameData field. Each shop gets item_0 with 1 up to item_7 with 8, and its own
        // refresh time.
        for (auto** shop : {&g->buyShopData, &g->sellShopData}) {
            *shop = reg.Create<ShopDataScriptableObject>(name("shop"));
            for (int i = 0; i < 8; ++i) (*shop)->Value.itemSelection.emplace_back("item_" + std::to_string(i), i + 1);
            (*shop)->Value.refreshTime = var(reg.Create<TimeVariable>(name("t")), now);
        }
        for (int i = 0; i < 15; ++i) {
            // Three quests of each of the five kinds. The casts are needed because the branches of
            // a conditional must agree on one type, and pointers to different quest classes do
            // not.
            QuestSO* q = i % 5 == 0 ? static_cast<QuestSO*>(reg.Create<AbilityQuest>(name("q")))
                       : i % 5 == 1 ? static_cast<QuestSO*>(reg.Create<EnemyQuest>(name("q")))
                       : i % 5 == 2 ? static_cast<QuestSO*>(reg.Create<FloorQuest>(name("q")))
                       : i % 5 == 3 ? static_cast<QuestSO*>(reg.Create<SmeltQuest>(name("q")))
                                    : static_cast<QuestSO*>(reg.Create<TilesQuest>(name("q")));
            q->active = true;
            q->progress = i;
            q->refreshTarget = var(reg.Create<TimeVariable>(name("t")), now);
            g->quests.push_back(q);
        }
        // The label half of each pair goes unused; the loop just needs each enum value as a key.
        for (auto& [cave, label] : engine::EnumNames<LevelManager::CaveVariants>::values) g->furthestFloors[cave] = 20;
        // Both lists grow together, so index i in one belongs with index i in the other: entry 2
        // has 22 kills and is unlocked.
        for (int i = 0; i < 30; ++i) {
            g->enemyKillCounts.push_back(var(reg.Create<IntVariable>(name("i")), i * 11));
            g->enemyUnlocks.push_back(var(reg.Create<BoolVariable>(name("b")), true));
        }
        g->storyStates = StoryStates::NewTutorial();
        g->achievementDatabase = reg.Create<AchievementDatabase>(name("ach"));
        // The asset and its state are tied by the same id string. The second flag is true for each
        // third index, 27 of the 80.
        for (int i = 0; i < 80; ++i) {
            std::string id = "achievement_" + std::to_string(i);
            auto* a = reg.Create<AchievementSO>(name("a"));
            a->id = id;
            g->achievementDatabase->achievements.push_back(a);
            g->achievementDatabase->achievementStates[id] = AchievementState(true, i % 3 == 0);
        }
        // A reference, so the counters are written into the database and not into a copy.
        auto& ad = g->achievementDatabase->additionalData;
        // The list holds the addresses of the pointer fields, so each new variable is stored in
        // the field itself. Each counter gets its own object and they can change independently.
        for (IntVariable** c : {&ad.totalFloorCount, &ad.totalEnemyCount, &ad.totalSmeltedCount, &ad.totalQuestsCompleted,
                                &ad.totalCoinsSpent, &ad.totalCoinsEarned, &ad.totalAbilityCount, &ad.totalBugCount,
                                &ad.totalBombCount, &ad.totalDeathCount, &ad.totalUsedShop})
            *c = var(reg.Create<IntVariable>(name("i")), 1000);
        g->skillsDatabase = reg.Create<SkillsDatabase>(name("skills"));
        // Skills alternate between true and false, 20 of each.
        for (int i = 0; i < 40; ++i) g->skillsDatabase->skillStates["skill_" + std::to_string(i)] = i % 2 == 0;
        g->hasLoadedShaders = var(reg.Create<BoolVariable>(name("b")), true);
        for (int i = 0; i < 25; ++i) g->additionalDialogues.push_back(reg.Create<DialogueSO>(name("d")));
        g->effectsDatabase = reg.Create<EffectsDatabase>(name("fx"));
        // Each effect type gets a list entry and a state under the same key. The state is
        // allocated anew per type, so changing one does not change the others.
        for (auto& [type, label] : engine::EnumNames<EffectTypes>::values) {
            g->effectsDatabase->allEffects.push_back({nullptr, type});
            g->effectsDatabase->effectStates[type] = std::make_shared<EffectData>(EffectData{true, true});
        }
        g->doneTutorialRoom = var(reg.Create<BoolVariable>(name("b")), true);
        // Set once the fields above are filled, and before the first save.
        g->SetIsValidData(true);
        g->SaveFile(*g);  // a previous good file, so every save refreshes the backup
        // The file is written on another thread. Waiting here keeps the set-up's write from
        // running into the first timed pass.
        g->WaitForWriter();
    }
    // The write benchmarks wait for the writer in each pass, so no save is still under way when
    // the directory is deleted. The registry reset ends the life of g.
    ~FullRecord() {
        engine::AssetRegistry::Reset();
        engine::World::Reset();
        std::filesystem::remove_all(dir);
    }
};

// The whole save, end to end: serialise here, then the writer thread's write,
// sync, verify, backup and rename, waited for.
void BM_SaveWriteFullRecord(benchmark::State& state) {
    FullRecord r;
    for (auto _ : state) {
        // The wait happens only if SaveFile succeeded, and ok is true only when both steps did.
        // The record is passed to itself, as it is both the saver and the data to save.
        bool ok = r.g->SaveFile(*r.g) && r.g->WaitForWriter();
        benchmark::DoNotOptimize(ok);
    }
    // Size of the text from the last verified save.
    state.counters["bytes"] = static_cast<double>(r.g->LastVerifiedText().size());
}
BENCHMARK(BM_SaveWriteFullRecord)->Unit(benchmark::kMillisecond);

// What a save costs the frame: stamping, snapshot and serialising on the main
// thread. The writer thread's wall time for the same save is reported beside
// it (writer_ms), waited for outside the timing.
void BM_SaveMainThread(benchmark::State& state) {
    FullRecord r;
    // Summed over all passes and later turned into a mean in milliseconds: 0.012 seconds over 3
    // passes reports 4.
    double writerSeconds = 0;
    for (auto _ : state) {
        bool queued = r.g->SaveGame();
        benchmark::DoNotOptimize(queued);
        // With the clock stopped, the writer finishes before the next pass, so each SaveGame call
        // starts with no earlier write pending.
        state.PauseTiming();
        r.g->WaitForWriter();
        writerSeconds += r.g->LastWriteSeconds();
        state.ResumeTiming();
    }
    state.counters["writer_ms"] = writerSeconds * 1000.0 / static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(r.g->LastVerifiedText().size());
}
BENCHMARK(BM_SaveMainThread)->Unit(benchmark::kMillisecond);

void BM_SaveReadFullRecord(benchmark::State& state) {
    FullRecord r;
    // The text is made once, outside the timing, and no file is read in the loop, so disk speed
    // does not affect the result.
    std::string text = game::save::WriteDocument(r.g->Snapshot());
    for (auto _ : state) {
        // The order matters: the text is parsed into a new record, the record is checked, and then
        // it is applied to the GameData. The text came from that same GameData, so each pass loads
        // the same content again.
        game::save::SaveRecord record = r.g->LoadFromJson(text);
        r.g->ValidateData(record);
        GameData::SetGameData(*r.g, record);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SaveReadFullRecord)->Unit(benchmark::kMillisecond);

}  // namespace
