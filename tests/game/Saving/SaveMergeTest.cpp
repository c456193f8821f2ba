/*
 * Loads altered copies of the golden document into the fixture's live record and checks what the
 * merge leaves there: absent parts are repaired with a warning, values out of range are clamped,
 * and lists and maps of another size are reconciled with the live ones. A case changes the parsed
 * JSON and passes the text to Load, which writes it as the save file and calls LoadGame; the
 * result is read through the fixture's pointers. Live assets carry over from one Load to the next
 * within a test, while the log starts empty each time. The closing tests call NewGame and CopyData
 * directly.
 */
#include <gtest/gtest.h>

#include "SaveFixture.h"
#include "engine/scene/GameObject.h"
#include "game/Events/GameEventListener.h"

using namespace save_test;
using engine::LogLevel;
using game::save::ReadDocument;
using game::save::SaveRecord;

class SaveMergeTest : public SaveFixture {
protected:
    // Read anew for each test. The helpers below parse it afresh on each call, so edits never pile
    // up in it.
    std::string golden = ReadFile(GoldenPath("small-save.json"));
    // Loads `text` through the whole path: parse, repair, merge.
    void Load(const std::string& text) {
        WriteSave(text);
        // Cleared after the file is written, so the warning counts cover the load alone.
        log().Clear();
        g->LoadGame();
    }
    // Works on top-level keys only. Erasing a name the document lacks does nothing, so a misspelt
    // key shows up as a warning that never comes.
    std::string Without(const std::string& key) {
        auto j = nlohmann::ordered_json::parse(golden);
        j.erase(key);
        return j.dump();
    }
    // Replaces the key where it stands; passing nullptr writes a JSON null, which is a different
    // document from one without the key.
    std::string With(const std::string& key, nlohmann::ordered_json value) {
        auto j = nlohmann::ordered_json::parse(golden);
        j[key] = std::move(value);
        return j.dump();
    }
};

// Each missing top-level part is repaired with its exact warning and the load
// goes on.
TEST_F(SaveMergeTest, RepairTableWarningsForMissingParts) {
    struct Case {
        const char* key;
        // The exact text from the load, which does not always follow the key: storyStates is
        // reported as tutorialStates, and achievementDatabase as achievementsDatabase.
        const char* warning;
    } cases[] = {
        {"savedGameVersion", "savedGameVersion was null, setting to current application version"},
        {"savedGameTime", "savedGameTime was null, setting to current time"},
        {"lastLogin", "lastLogin was null, setting to current time"},
        {"playerSettings", "playerSettings was null, creating new settings"},
        {"playerInventory", "playerInventory was null, creating new inventory"},
        {"smeltingInput", "smeltingInput was null, creating new smelting input"},
        {"smeltingOutputCount", "smeltingOutputCount was null, creating new smelting output count"},
        {"smeltingInputCount", "smeltingInputCount was null, creating new smelting input count"},
        {"isSmelting", "isSmelting was null, creating new smelting state"},
        {"playerStats", "playerStats was null or empty, creating new player stats"},
        {"unlockedCaves", "unlockedCaves was null or had wrong length, creating new unlocked caves"},
        {"playerCoins", "playerCoins was null, creating new player coins"},
        {"buyShopData", "buyShopData was null, creating new buy shop data"},
        {"sellShopData", "sellShopData was null, creating new sell shop data"},
        {"quests", "quests was null or empty, creating new quests list"},
        {"furthestFloors", "furthestFloors was null or empty, creating new furthest floors dictionary"},
        {"lastSmeltedTime", "lastSmeltedTime was null, creating new last smelted time"},
        {"enemyKillCounts", "enemyKillCounts was null, u might be cooked"},
        {"enemyUnlocks", "enemyUnlocks was null, u might be cooked"},
        {"storyStates", "tutorialStates was null, creating new tutorial states"},
        {"potions", "potions was null or empty, creating new potions dictionary"},
        {"achievementDatabase", "achievementsDatabase was null or empty, u might be cooked"},
        {"skillsDatabase", "skillsDatabase was null or empty, u might be cooked"},
        {"hasLoadedShaders", "hasLoadedShaders was null, creating new BoolVariable"},
        {"additionalDialogues", "additionalDialogues was null, creating new array"},
        {"effectsDatabase", "effectsDatabase was null or empty, u might be cooked"},
        {"doneTutorialRoom", "doneTutorialRoom was null, creating new BoolVariable"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Absent and null have to be repaired alike, so the 27 keys make 54 loads.
        for (const std::string& text : {Without(c.key), With(c.key, nullptr)}) {
            Load(text);
            EXPECT_TRUE(g->IsValidData());
            EXPECT_TRUE(log().Contains(LogLevel::Warning, c.warning)) << log().Dump();
            // Exactly one warning: repairing one part must not make another look broken.
            EXPECT_EQ(log().Count(LogLevel::Warning), 1u) << log().Dump();
        }
    }
}

TEST_F(SaveMergeTest, MissingPartsResetTheLiveValues) {
    Load(Without("playerStats"));
    // Down from index 2: the repair resets the live asset itself, so the pointer held here still
    // shows the result.
    EXPECT_EQ(pickaxe->StatIndex(), 0);
    Load(Without("achievementDatabase"));
    EXPECT_EQ(achievements->achievementStates["first_floor"], game::AchievementState(false, false));
    EXPECT_EQ(achievements->additionalData.totalDeathCount->Value(), 0);
    // An empty list counts as a missing one. The quest falls from active with progress 17 to
    // inactive with 0.
    Load(With("quests", nlohmann::ordered_json::array()));
    EXPECT_FALSE(tiles->active);
    EXPECT_EQ(tiles->progress, 0);
    EXPECT_EQ(tiles->order, 1);  // order and indices stay
    EXPECT_EQ(tiles->currentQuestIndex, 2);
}

TEST_F(SaveMergeTest, CaveListsOfWrongLengthAndNullEntries) {
    auto caves = [](std::vector<nlohmann::ordered_json> entries) { return nlohmann::ordered_json(entries); };
    auto on = nlohmann::ordered_json{{"value", true}};
    // One below and one above the five caves. Each saved entry is true, so a false afterwards
    // shows that the list was dropped whole and not copied in part.
    for (size_t n : {4u, 6u}) {
        Load(With("unlockedCaves", caves(std::vector<nlohmann::ordered_json>(n, on))));
        EXPECT_TRUE(log().Contains("unlockedCaves was null or had wrong length, creating new unlocked caves"));
        for (auto* c : g->unlockedCaves) EXPECT_FALSE(c->Value());
    }
    // With the right length, a null entry costs just its own slot: caves 1 and 4 take the saved
    // true, cave 2 is reset.
    Load(With("unlockedCaves", caves({on, on, nullptr, on, on})));
    EXPECT_TRUE(log().Contains("unlockedCaves[2] was null, creating new BoolVariable instance"));
    EXPECT_EQ(log().Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(g->unlockedCaves[1]->Value());
    EXPECT_FALSE(g->unlockedCaves[2]->Value());
    EXPECT_TRUE(g->unlockedCaves[4]->Value());
}

TEST_F(SaveMergeTest, ValuesAreClampedToTheirRanges) {
    auto j = nlohmann::ordered_json::parse(golden);
    // The stat has five values, so 99 ends at index 4, the last one.
    j["playerStats"]["PickaxeDamage"]["statIndex"] = 99;
    j["potions"]["Time"]["TimeRemaining"] = 5000;
    j["potions"]["Time"]["tier"] = 7;
    j["playerSettings"]["masterVolume"] = 3.0;
    j["playerSettings"]["deadzone"] = 0.9;
    j["playerSettings"]["uiScale"] = -1.0;
    Load(j.dump());
    EXPECT_EQ(pickaxe->StatIndex(), 4);
    EXPECT_TRUE(log().Contains("Cannot increase stat index past the number of stat values"));
    EXPECT_EQ(timePotion->TimeRemaining, 1200);
    EXPECT_EQ(timePotion->Tier(), 3);
    EXPECT_EQ(settings->masterVolume, 1.0f);
    EXPECT_EQ(settings->deadzone, 0.4f);
    EXPECT_EQ(settings->uiScale, 0.0f);
}

TEST_F(SaveMergeTest, LoadRestoresAllSettingsButDefaultsSkipTheDeviceOnes) {
    // Set against the saved values first, so a match after the load can only come from the file.
    settings->hapticFeedback = false;
    settings->dynamicJoystick = true;
    auto j = nlohmann::ordered_json::parse(golden);
    j["playerSettings"]["dynamicJoystick"] = false;
    j["playerSettings"]["alwaysMaxSpeed"] = true;
    Load(j.dump());
    EXPECT_TRUE(settings->hapticFeedback);
    EXPECT_FALSE(settings->dynamicJoystick);
    EXPECT_TRUE(settings->alwaysMaxSpeed);
    // A new game copies the defaults and leaves the three alone.
    mobileDefaults->alwaysMaxSpeed = false;
    mobileDefaults->masterVolume = 0.6f;
    // The default says false for alwaysMaxSpeed, yet the live true stays, while the volume moves
    // to 0.6.
    g->NewGame(false);
    EXPECT_TRUE(settings->alwaysMaxSpeed);
    EXPECT_EQ(settings->masterVolume, 0.6f);
}

// Settings the repair rebuilt from the defaults are defaults too: the three
// device-bound ones keep what the player set on this device.
TEST_F(SaveMergeTest, RepairedSettingsKeepTheDeviceBoundOnes) {
    // Each of the three flags is the opposite of its default, so a copy that included them would
    // flip all three.
    settings->hapticFeedback = false;
    settings->dynamicJoystick = true;
    settings->alwaysMaxSpeed = true;
    mobileDefaults->hapticFeedback = true;
    mobileDefaults->dynamicJoystick = false;
    mobileDefaults->alwaysMaxSpeed = false;
    mobileDefaults->masterVolume = 0.45f;
    for (const std::string& text : {Without("playerSettings"), With("playerSettings", nullptr)}) {
        Load(text);
        EXPECT_FALSE(settings->hapticFeedback);
        EXPECT_TRUE(settings->dynamicJoystick);
        EXPECT_TRUE(settings->alwaysMaxSpeed);
        EXPECT_EQ(settings->masterVolume, 0.45f);  // the others are the defaults
    }
}

TEST_F(SaveMergeTest, PositionalListsResetSlotsTheSaveDoesNotReach) {
    auto j = nlohmann::ordered_json::parse(golden);
    j["enemyKillCounts"] = nlohmann::ordered_json::array({{{"value", 9}}});
    j["enemyUnlocks"] = nlohmann::ordered_json::array({nullptr});
    j["additionalDialogues"] = nlohmann::ordered_json::array();
    j["quests"].erase(1);
    // The saved list has one entry, so slot 1 is beyond it. The live 55 has to become 0 and not
    // stay behind from the running game.
    g->enemyKillCounts[1]->value = 55;
    floor->completed = true;
    Load(j.dump());
    EXPECT_EQ(g->enemyKillCounts[0]->Value(), 9);
    EXPECT_EQ(g->enemyKillCounts[1]->Value(), 0);
    EXPECT_FALSE(g->enemyUnlocks[0]->Value());
    EXPECT_FALSE(dialogue->hasViewed);
    EXPECT_FALSE(floor->completed);
    // Extra saved entries are ignored.
    j["enemyKillCounts"] = nlohmann::ordered_json::array({{{"value", 1}}, {{"value", 2}}, {{"value", 3}}});
    Load(j.dump());
    EXPECT_EQ(g->enemyKillCounts.size(), 2u);
}

TEST_F(SaveMergeTest, SavedStatesAreNeverDroppedForWantOfALiveKey) {
    auto j = nlohmann::ordered_json::parse(golden);
    j["achievementDatabase"]["achievementStates"]["deep_diver"] = {{"unlocked", true}, {"claimed", true}};
    j["skillsDatabase"]["skillStates"]["lucky_strike"] = true;
    j["effectsDatabase"]["effectStates"]["CrystalGhost"] = {{"unlocked", true}, {"viewed", true}};
    j["furthestFloors"]["Lava"] = 12;
    j["potions"]["Enemy"] = {{"HasUsed", true}, {"tier", 2}, {"TimeRemaining", 30}};  // no live potion of that type
    // Enemy still fills the map, so this is not the empty case that the repair warns about.
    j["potions"].erase("Time");
    Load(j.dump());
    EXPECT_EQ(achievements->achievementStates["deep_diver"], game::AchievementState(true, true));
    EXPECT_TRUE(skills->skillStates["lucky_strike"]);
    EXPECT_TRUE(effects->effectStates[game::EffectTypes::CrystalGhost]->viewed);
    EXPECT_EQ(g->furthestFloors[LevelManager::CaveVariants::Lava], 12);
    // Lava comes from the save, and caves that neither side had are added as well.
    EXPECT_EQ(g->furthestFloors.size(), 7u);  // every cave
    // Loading must fill the databases already in use. Replacing them would leave Instance and the
    // fixture's pointers on different objects.
    EXPECT_EQ(game::SkillsDatabase::Instance, skills);
    EXPECT_EQ(game::EffectsDatabase::Instance, effects);
    // A potion missing from the save is reset without a warning.
    EXPECT_EQ(timePotion->Tier(), 1);
    EXPECT_EQ(timePotion->TimeRemaining, 0);
    EXPECT_FALSE(timePotion->HasUsed);
    EXPECT_EQ(log().Count(LogLevel::Warning), 0u) << log().Dump();
}

TEST_F(SaveMergeTest, UnfinishedIntroPlaysAgain) {
    auto j = nlohmann::ordered_json::parse(golden);
    // The golden document has hasSeenIntro true. A load that finds the intro unfinished clears
    // that flag, so the intro counts as unseen, and leaves the tutorial flag alone.
    j["storyStates"]["hasFinishedIntro"]["value"] = false;
    Load(j.dump());
    EXPECT_FALSE(g->storyStates.hasSeenIntro->Value());
    EXPECT_TRUE(g->storyStates.hasSeenTutorial->Value());
}

TEST_F(SaveMergeTest, NewGameResetsEverythingAndAnnouncesItLater) {
    auto* channel = Make<game::GameEvent>("NewGameStarted");
    g->onStartNewGame = channel;
    int raised = 0;
    world().Instantiate(engine::Template{"Listener", [&](engine::GameObject& go) {
        auto* listener = go.AddComponent<game::GameEventListener>();
        listener->Event = channel;
        listener->Response = [&] { ++raised; };
    }});
    g->NewGame(true);
    EXPECT_EQ(g->playerCoins->Value(), 0);
    EXPECT_EQ(pickaxe->StatIndex(), 0);
    EXPECT_FALSE(tiles->active);
    EXPECT_EQ(g->furthestFloors[LevelManager::CaveVariants::Default], 0);
    EXPECT_FALSE(dialogue->hasViewed);
    EXPECT_EQ(achievements->additionalData.totalFloorCount->Value(), 0);
    EXPECT_EQ(g->buyShopData->Value.refreshTime->Value(), clock->Now());
    EXPECT_TRUE(g->sellShopData->Value.refreshTime);  // a new game gives both shops a refresh time
    EXPECT_EQ(g->pinnedUnlockable, game::StatSO::StatTypes::None);
    EXPECT_FALSE(g->storyStates.hasSeenIntro->Value());
    EXPECT_TRUE(g->IsValidData());
    // The event comes between 0.45 and 0.55 seconds after the call, which is why the first check
    // still sees 0.
    StepSeconds(0.45f);
    EXPECT_EQ(raised, 0);
    StepSeconds(0.1f);
    EXPECT_EQ(raised, 1);
    // Passing false starts a new game without the event: a full second later the count is still 1.
    g->NewGame(false);
    StepSeconds(1.0f);
    EXPECT_EQ(raised, 1);
}

TEST_F(SaveMergeTest, CopyDataTakesAnotherRecordsValues) {
    auto* other = Make<GameData>("Other");
    *other = *g;  // same assets, then point coins at a copy
    // The assignment above copied pointers, so both records share their assets. Coins need a
    // variable of their own: with a shared one, setting 0 below would wipe the source as well.
    auto* coins = Var<game::IntVariable>("OtherCoins", 31);
    other->playerCoins = coins;
    other->storyStates = g->storyStates;
    g->playerCoins->SetValue(0);
    g->CopyData(*other);
    EXPECT_EQ(g->playerCoins->Value(), 31);
    EXPECT_TRUE(g->IsValidData());
}
