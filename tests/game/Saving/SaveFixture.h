/*
 * Builds a complete record of live assets in memory, then gives derived tests short ways to save
 * it, plant files at its paths and read back what is on disk. The constructor installs a
 * hand-driven clock and an application version before Build links the assets. Tests hold plain
 * pointers to the assets they change, so a load shows its effect through the same pointers. The
 * save helpers go through the record and its writer thread, while WriteSave and WriteBackup put
 * bytes at its paths directly. The destructor waits for the writer before the members go.
 */
#pragma once
// A small live save record with every saved member set, the state the golden
// file was written from by hand. Frozen clock, own data folder.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Clock.h"
#include "engine/core/Files.h"
#include "game/Achievements/AchievementDatabase.h"
#include "game/Achievements/AchievementSO.h"
#include "game/Camp/Shop/ShopDataScriptableObject.h"
#include "game/Dialogue/DialogueSO.h"
#include "game/Effects/EffectsDatabase.h"
#include "game/Quests/FloorQuest.h"
#include "game/Quests/TilesQuest.h"
#include "game/Saving/GameData.h"
#include "game/Saving/SaveJson.h"
#include "game/Settings/GameSettings.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"
#include "game/Variables/StringVariable.h"
#include "game/Variables/TimeVariable.h"
#include "support/SourceTree.h"
#include "support/TempDataDir.h"
#include "support/TestWorld.h"
#include "game/Loot/Inventory.h"

namespace save_test {

using namespace game;
using engine::DateTime;

inline DateTime At(int y, int mo, int d, int h, int mi, int s, int64_t frac, int offset) {
    return DateTime::FromParts(y, mo, d, h, mi, s, frac)->WithOffset(offset);
}

// Binary mode keeps line endings as they are, which matters because the tests compare files byte
// for byte. A file that cannot be opened reads as an empty string and raises no error.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline std::string GoldenPath(const std::string& name) {
    return testing_support::SourcePath("tests/game/Saving/golden/" + name);
}

class SaveFixture : public testing_support::TestWorld {
protected:
    SaveFixture() {
        // The clock stands at the same instant that Build gives savedGameTime, and the version
        // below equals savedGameVersion.
        clock = std::make_shared<engine::ManualClock>(At(2026, 3, 14, 9, 26, 53, 5897932, 60));
        engine::Clock::SetSource(clock);
        GameData::ApplicationVersion() = "1.2.3";
        Build();
    }

    template <class T>
    T* Make(const std::string& n) {
        return engine::AssetRegistry::Get().Create<T>(n);
    }
    // Assigns the field itself, not through SetValue, so a variable starts with its value already
    // in place.
    template <class T, class V>
    T* Var(const std::string& n, V value) {
        T* t = Make<T>(n);
        t->value = value;
        return t;
    }

    void Build() {
        g = Make<GameData>("GameData");
        g->savedGameVersion = Var<StringVariable>("SavedVersion", std::optional<std::string>("1.2.3"));
        g->savedGameTime = Var<TimeVariable>("SavedTime", At(2026, 3, 14, 9, 26, 53, 5897932, 60));
        g->lastLogin = Var<TimeVariable>("LastLogin", At(2026, 3, 14, 8, 0, 0, 5000000, 60));
        settings = Make<GameSettings>("PlayerSettings");
        settings->hapticFeedback = true;
        // Master volume and deadzone sit below the limits a load clamps to, 1 and 0.4, so loading
        // them back leaves them alone.
        settings->masterVolume = 0.8f;
        settings->musicVolume = 0.33f;
        settings->upscaling = UpscalingSettings::Quality;
        settings->uiScale = 1.0f;
        settings->screenShake = 0.25f;
        settings->deadzone = 0.1f;
        g->playerSettings = settings;
        // Kept as a member because the merge tests edit it: in these runs a new game and a
        // settings repair both take their values from the mobile set.
        mobileDefaults = Make<GameSettings>("MobileDefaults");
        g->defaultSettings.mobile = mobileDefaults;
        g->defaultSettings.desktop = Make<GameSettings>("DesktopDefaults");
        inventory = Make<Inventory>("PlayerInventory");
        inventory->InventoryDictionary["copper_ore"] = InventoryItemData(12, true);
        inventory->InventoryDictionary["ruby"] = InventoryItemData(3, false);
        g->playerInventory = inventory;
        g->smeltingInput = Var<StringVariable>("SmeltingInput", std::optional<std::string>("copper_ore"));
        g->smeltingOutputCount = Var<IntVariable>("SmeltingOutput", 2);
        g->smeltingInputCount = Var<IntVariable>("SmeltingInputCount", 4);
        g->isSmelting = Var<BoolVariable>("IsSmelting", true);
        pickaxe = Make<StatSO>("PickaxeDamageStat");
        pickaxe->statType = StatSO::StatTypes::PickaxeDamage;
        pickaxe->statValues = {1, 2, 3, 4, 5};
        // Index 2 of five values, so there is room to move both ways: a reset brings it to 0, and
        // a saved index past the end stops at 4.
        pickaxe->statIndex = 2;
        speed = Make<StatSO>("SpeedStat");
        speed->statType = StatSO::StatTypes::Speed;
        speed->statValues = {1, 1.1f};
        g->playerStats = {{StatSO::StatTypes::PickaxeDamage, pickaxe}, {StatSO::StatTypes::Speed, speed}};
        // Only the first cave is open. Five entries is also the length a saved list must have to
        // be accepted.
        for (int i = 0; i < 5; ++i) g->unlockedCaves[static_cast<size_t>(i)] = Var<BoolVariable>("Cave" + std::to_string(i), i == 0);
        g->playerCoins = Var<IntVariable>("Coins", 250);
        g->buyShopData = Make<ShopDataScriptableObject>("BuyShop");
        g->buyShopData->Value.itemSelection = {ShopItemData("ruby", 2)};
        g->buyShopData->Value.refreshTime = Var<TimeVariable>("BuyRefresh", At(2026, 3, 15, 0, 0, 0, 0, -210));
        g->sellShopData = Make<ShopDataScriptableObject>("SellShop");
        tiles = Make<TilesQuest>("TilesQuest");
        tiles->active = true;
        tiles->order = 1;
        tiles->progress = 17;
        tiles->currentQuestIndex = 2;
        tiles->currentVariantIndex = 1;
        tiles->refreshTarget = Var<TimeVariable>("TilesRefresh", At(2026, 3, 14, 21, 0, 0, 0, 60));
        floor = Make<FloorQuest>("FloorQuest");
        floor->completed = true;
        floor->refreshTarget = Make<TimeVariable>("FloorRefresh");
        g->quests = {tiles, floor};
        // Two caves only; a load fills in the others, and the merge tests expect seven entries
        // afterwards.
        g->furthestFloors = {{LevelManager::CaveVariants::Default, 7}, {LevelManager::CaveVariants::Jungle, 3}};
        g->lastSmeltedTime = Make<TimeVariable>("LastSmelted");
        g->enemyKillCounts = {Var<IntVariable>("Kills0", 5), Var<IntVariable>("Kills1", 0)};
        g->enemyUnlocks = {Var<BoolVariable>("Unlock0", true), Var<BoolVariable>("Unlock1", false)};
        // Parallel to the slots below and to save::Story::kNames, so the three orders have to
        // agree. Entry 6 is hasFinishedIntro: with the tutorial seen and that flag false, a save
        // is refused.
        const bool flags[11] = {true, true, true, false, false, false, true, false, false, false, true};
        BoolVariable* f[11];
        for (int i = 0; i < 11; ++i) f[i] = Var<BoolVariable>(std::string("Story") + save::Story::kNames[i], flags[i]);
        auto& st = g->storyStates;
        BoolVariable** slots[11] = {&st.hasSeenIntro,      &st.hasSeenTutorial,       &st.hasSeenBlacksmith, &st.hasFinishedBlacksmith,
                                    &st.hasSeenShopkeeper, &st.hasFinishedShopkeeper, &st.hasFinishedIntro,  &st.hasSeenWitchIntro,
                                    &st.hasOpenedVoidEntrance, &st.hasWatchedEnding,  &st.hasCompletedBombRoom};
        for (int i = 0; i < 11; ++i) *slots[i] = f[i];
        timePotion = Make<PotionSO>("TimePotion");
        timePotion->type = PotionSO::PotionType::Time;
        // Tier 2 and 600 lie under the caps of 3 and 1200 that a load applies.
        timePotion->tier = 2;
        timePotion->TimeRemaining = 600;
        timePotion->HasUsed = true;
        g->potions = {{PotionSO::PotionType::Time, timePotion}};
        achievements = Make<AchievementDatabase>("Achievements");
        auto* firstFloor = Make<AchievementSO>("Achievement first_floor");
        firstFloor->id = "first_floor";
        achievements->achievements = {firstFloor};
        achievements->achievementStates["first_floor"] = AchievementState(true, false);
        auto& ad = achievements->additionalData;
        IntVariable** counters[11] = {&ad.totalFloorCount, &ad.totalEnemyCount, &ad.totalSmeltedCount, &ad.totalQuestsCompleted,
                                      &ad.totalCoinsSpent, &ad.totalCoinsEarned, &ad.totalAbilityCount, &ad.totalBugCount,
                                      &ad.totalBombCount,  &ad.totalDeathCount,  &ad.totalUsedShop};
        // Each counter gets its own number, 1 for totalFloorCount up to 11 for totalUsedShop, so
        // two counters swapped on the way to or from the file would show.
        for (int i = 0; i < 11; ++i) *counters[i] = Var<IntVariable>(AchievementAdditionalData::kNames[i], i + 1);
        g->achievementDatabase = achievements;
        skills = Make<SkillsDatabase>("Skills");
        skills->skillStates["dash_master"] = true;
        g->skillsDatabase = skills;
        g->hasLoadedShaders = Make<BoolVariable>("HasLoadedShaders");
        dialogue = Make<DialogueSO>("WitchIntro");
        dialogue->hasViewed = true;
        g->additionalDialogues = {dialogue};
        g->pinnedUnlockable = StatSO::StatTypes::Speed;
        effects = Make<EffectsDatabase>("Effects");
        effects->allEffects = {{nullptr, EffectTypes::PowerupSpeed1}};
        effects->effectStates[EffectTypes::PowerupSpeed1] = std::make_shared<EffectData>(EffectData{true, false});
        g->effectsDatabase = effects;
        g->doneTutorialRoom = Var<BoolVariable>("DoneTutorialRoom", true);
        // A record saved while this flag is false is refused, and the old files stay in place.
        g->SetIsValidData(true);
    }

    // WaitForWriter can throw SimulatedCrash after a crash test. An exception leaving a destructor
    // would end the whole test program, so it stops here.
    ~SaveFixture() override {
        // Nothing may still write into the folder being removed.
        try {
            if (g) g->WaitForWriter();
        } catch (const engine::SimulatedCrash&) {
        }
    }

    // A save and its write on the writer thread, as a quit would wait for it.
    bool Save() { return g->SaveGame() && g->WaitForWriter(); }
    bool SaveFileNow() { return g->SaveFile(*g) && g->WaitForWriter(); }
    // A document without playerCoins gives -1, which keeps it apart from a saved 0.
    int CoinsInFile(const std::string& path) { return save::ReadDocument(ReadFile(path)).playerCoins.value_or(-1); }

    std::string SavePath() const { return g->GetFullSavePath(); }
    std::string BackupPath() const { return g->GetBackupPath(); }
    // Creates the folder first, since a test may have removed it or may not have saved yet. The
    // text goes in as given, so it can be a good document or garbage.
    void WriteSave(const std::string& text) {
        engine::Files::CreateDirectories(g->GetSavePath());
        engine::Files::WriteAtomic(SavePath(), text);
    }
    void WriteBackup(const std::string& text) {
        engine::Files::CreateDirectories(g->GetSavePath());
        engine::Files::WriteAtomic(BackupPath(), text);
    }
    // Iteration order of a directory is unspecified, so the names are sorted before tests compare
    // them. With the error code overload a folder that does not exist gives an empty list and no
    // exception. Folders inside it are listed too.
    std::vector<std::string> SaveFolder() const {
        std::vector<std::string> out;
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(g->GetSavePath(), ec)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    // Declared first, so among these members it is destroyed last, and only after the destructor
    // body has waited for the writer.
    testing_support::TempDataDir data;
    std::shared_ptr<engine::ManualClock> clock;
    GameData* g = nullptr;
    GameSettings* settings = nullptr;
    GameSettings* mobileDefaults = nullptr;
    Inventory* inventory = nullptr;
    StatSO* pickaxe = nullptr;
    StatSO* speed = nullptr;
    TilesQuest* tiles = nullptr;
    FloorQuest* floor = nullptr;
    PotionSO* timePotion = nullptr;
    AchievementDatabase* achievements = nullptr;
    SkillsDatabase* skills = nullptr;
    DialogueSO* dialogue = nullptr;
    EffectsDatabase* effects = nullptr;
};

}  // namespace save_test
