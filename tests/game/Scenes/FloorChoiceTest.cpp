// What each floor of a run is: the two drawn special floors, the gem room of
// floor 20 (the final one in the lava), the tutorial until it is done, the
// ore room by its chance, and otherwise the floor's weighted settings.
#include <gtest/gtest.h>

#include <algorithm>

#include "FlowFixture.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/scene/DeferAwakeScope.h"
#include "engine/scene/GameObject.h"
#include "game/Generation/SpecialRoomScriptableObject.h"
#include "game/Managers/FloorLoopSettings.h"
#include "game/Managers/LevelManager.h"
#include "game/Skills/SkillSO.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"

using game::LevelManager;
using Cave = LevelManager::CaveVariants;

namespace {

// Checks which settings a LevelManager picks for a floor, with no cave scene and no generation
// around it. Build copies the configuration from the FloorLoop asset, the first step starts the
// run, and StartLevel then moves on to the floor under test, whose choice is read from the static
// LevelSettings. Random draws are scripted, so they must be queued before the step that uses them
// and in the order it asks for them. The cave variant, the tutorial flag and the skills are shared
// state and are set before the manager is built.
enum class Kind { Special, Gem, FinalGem, Tutorial, Ore, Ordinary };

// One row of the table: the state a floor is entered with and the kind of settings it must get.
struct ChoiceCase {
    const char* name;
    int floor;
    Cave cave;
    bool tutorialDone;
    bool fortunateCaverns;
    float oreDraw;  // the ore room's chance draw, when one is made
    Kind expect;
};

class FloorChoiceTest : public flow_test::FlowFixture {
protected:
    template <class T>
    T* Asset(const char* name) { return engine::AssetRegistry::Get().Find<T>(name); }

    // A run's floor loop alone, without generation: what it chooses is what is checked.
    LevelManager* Build() {
        auto* loop = Asset<game::FloorLoopSettings>("FloorLoop");
        // Holds back the manager's waking until this function returns, so that it wakes with its
        // fields already filled in.
        engine::DeferAwakeScope configureFirst;
        auto* level = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        level->typeTiles = loop->typeTiles;
        level->typeSettings = loop->typeSettings;
        level->typeSpecialSettings = loop->typeSpecialSettings;
        level->gemRoom = loop->gemRoom;
        level->finalGemRoom = loop->finalGemRoom;
        level->tutorialRoom = loop->tutorialRoom;
        level->oreRoom = loop->oreRoom;
        level->doneTutorialRoom = Asset<game::BoolVariable>("DoneTutorialRoom");
        level->floorNumber = Asset<game::IntVariable>("FloorNumber");
        level->fortunateCavernsSkill = Asset<game::SkillSO>("Skill fortunateCaverns");
        return level;
    }
};

TEST_F(FloorChoiceTest, EachFloorIsItsSpecialRoomTutorialOreRoomOrOrdinarySettings) {
    // Most rows change one condition at a time, and some set two against each other to fix which
    // comes first, such as floor 6 with the tutorial still to do. The ore room's chance lies
    // between the draws 0.033 and 0.0334. The draw is used only in the two rows that have the
    // skill and are past floor 1; elsewhere its value has no effect.
    const ChoiceCase cases[] = {
        {"the first special floor", 6, Cave::Default, true, false, 1, Kind::Special},
        {"the second special floor", 16, Cave::Default, true, false, 1, Kind::Special},
        {"floor 20", 20, Cave::Default, true, false, 1, Kind::Gem},
        {"floor 20 of the lava", 20, Cave::Lava, true, false, 1, Kind::FinalGem},
        {"the tutorial until it is done", 3, Cave::Default, false, false, 1, Kind::Tutorial},
        {"a special floor comes before the tutorial", 6, Cave::Default, false, false, 1, Kind::Special},
        {"the ore room inside its chance", 3, Cave::Default, true, true, 0.033f, Kind::Ore},
        {"the ore room just outside it", 3, Cave::Default, true, true, 0.0334f, Kind::Ordinary},
        {"never on the run's first floor", 1, Cave::Default, true, true, 0, Kind::Ordinary},
        {"without the skill", 3, Cave::Default, true, false, 0, Kind::Ordinary},
        {"past floor 20, the last list", 27, Cave::Default, true, false, 1, Kind::Ordinary},
    };
    game::SkillsDatabase skills;
    auto* loop = Asset<game::FloorLoopSettings>("FloorLoop");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Static, so it would carry over from the previous row if it were not set for this one.
        LevelManager::CaveVariant = c.cave;
        Asset<game::BoolVariable>("DoneTutorialRoom")->SetValue(c.tutorialDone);
        skills.skillStates["fortunateCaverns"] = c.fortunateCaverns;
        skills.MakeInstance();
        LevelManager* level = Build();
        // Queued before the step, because starting the run draws its two special floors at once.
        random().PushFloats({6.0f, 16.0f});  // the run's two special floors
        Step();                              // the run starts on floor 1
        // Shows that the scripted draws went where they were meant to; if they had not, the floor
        // choice below would prove nothing.
        ASSERT_EQ(level->SpecialRoomFloor1(), 6);
        // StartLevel counts up by one before it chooses, so the number is set one lower: 19 here
        // leads to floor 20, and 0 leads to floor 1.
        level->floorNumber->SetValue(c.floor - 1);
        const bool special = c.floor == 6 || c.floor == 16 || c.floor == LevelManager::MaxFloor;
        // A draw is queued only when the ore room should really be rolled for. One queued without
        // need would be left over and fail the check at the end of the row.
        if (c.fortunateCaverns && c.tutorialDone && !special && c.floor != 1) random().PushFloat(c.oreDraw);
        level->StartLevel();
        Step();
        ASSERT_EQ(level->CurrentFloor(), c.floor);
        const auto* settings = LevelManager::LevelSettings;
        switch (c.expect) {
            case Kind::Special: {
                // Which special room comes up is left open, so one of the configured ones is
                // enough.
                bool drawn = std::any_of(loop->typeSpecialSettings.begin(), loop->typeSpecialSettings.end(),
                                         [&](const auto& t) { return t.specialSettings == settings; });
                EXPECT_TRUE(drawn);
                break;
            }
            case Kind::Gem: EXPECT_EQ(settings, loop->gemRoom); break;
            case Kind::FinalGem: EXPECT_EQ(settings, loop->finalGemRoom); break;
            case Kind::Tutorial: EXPECT_EQ(settings, loop->tutorialRoom); break;
            case Kind::Ore: EXPECT_EQ(settings, loop->oreRoom); break;
            case Kind::Ordinary: {
                // Lists are indexed from zero and the last one serves the deeper floors: floor 3
                // reads index 2, and floor 27 is held to 20 and reads index 19.
                const auto& list = loop->typeSettings[static_cast<size_t>(std::min(c.floor, LevelManager::MaxFloor) - 1)].list;
                bool listed = std::any_of(list.begin(), list.end(), [&](const auto& t) { return t.settings == settings; });
                EXPECT_TRUE(listed);
                EXPECT_NE(LevelManager::LevelVariant, LevelManager::LevelVariants::Special);
                break;
            }
        }
        EXPECT_TRUE(random().Exhausted()) << "every scripted draw was made, in order";
        // The manager is gone before the next row builds its own, so two of them do not run side
        // by side.
        engine::Destroy(level->gameObject());
        Step();
    }
    // The database is a local object, so the static pointer to it must be cleared before it goes
    // out of scope.
    game::SkillsDatabase::Instance = nullptr;
}

// A configuration with parts missing still plays: each gap is said once at
// the run's start and the floor falls back.
TEST_F(FloorChoiceTest, AMissingPartOfTheConfigurationWarnsOnceAndFallsBack) {
    auto* loop = Asset<game::FloorLoopSettings>("FloorLoop");
    LevelManager::CaveVariant = Cave::Jungle;
    Asset<game::BoolVariable>("DoneTutorialRoom")->SetValue(true);
    // The gaps are cut into the manager after it is built but before the first step, since that
    // step starts the run.
    LevelManager* level = Build();
    level->typeTiles = {{loop->typeTiles.front().tiles, Cave::Default}};  // no jungle entry
    level->caveMusic.clear();
    level->typeSettings[2].list.clear();  // floor 3
    level->typeSpecialSettings.clear();
    // Making floor 3 special tests two fallbacks in a row: no special room is configured, so its
    // own list is asked, and that is empty too, so floor 2's list is used.
    random().PushFloats({3.0f, 16.0f});  // floor 3 is a special floor
    Step();
    // The first step has already started floor 1, so two more starts lead to floor 3.
    for (int floor = 2; floor <= 3; ++floor) {
        level->StartLevel();
        Step();
    }
    ASSERT_EQ(level->CurrentFloor(), 3);
    EXPECT_EQ(LevelManager::CaveData, loop->typeTiles.front().tiles) << "the first cave's data";
    const auto& earlier = loop->typeSettings[1].list;
    EXPECT_TRUE(std::any_of(earlier.begin(), earlier.end(), [](const auto& t) { return t.settings == LevelManager::LevelSettings; }))
        << "an empty list and no special rooms: floor 2's list";
    EXPECT_NE(LevelManager::LevelVariant, LevelManager::LevelVariants::Special);
    for (const char* gap : {"has no cave data; the first cave's data is used", "has no music; the run plays none",
                            "A floor has no settings list", "No special rooms are configured"}) {
        SCOPED_TRACE(gap);
        // Counted over the whole log after three floors have started, so a warning repeated for a
        // later floor would be caught.
        size_t said = 0;
        for (const auto& line : log().Entries())
            said += line.level == engine::LogLevel::Warning && line.message.find(gap) != std::string::npos;
        EXPECT_EQ(said, 1u);
    }
}

}  // namespace
