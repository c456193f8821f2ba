// The boot scene's choice between the local save and the cloud copy, on a
// scripted game-services provider and the test world's manual real clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "FlowFixture.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/services/GameServices.h"
#include "game/Managers/DataManager.h"
#include "game/Saving/CloudSaveManager.h"
#include "game/Saving/CloudSyncScene.h"
#include "game/Saving/GameData.h"
#include "game/Saving/SaveJson.h"
#include "game/Variables/IntVariable.h"
#include "game/Variables/TimeVariable.h"

using engine::services::ScriptedServices;
using game::CloudSyncScene;

namespace {

// The two counts differ from each other and from a new game's 0, so the coins after the boot tell
// which save was taken.
constexpr int kLocalCoins = 111, kCloudCoins = 222;

// None stores no copy, Save a whole document, Bad one that breaks off in the middle of a value,
// and NoTime one that is complete but carries no save time.
enum class Cloud { None, Save, Bad, NoTime };
enum class Answer { None, Overwrite, Ignore };

// The cases fill these fields by position, so a new field belongs at the end or every row shifts.
// The defaults describe an online boot without delay or prompt that keeps the local save.
struct BootCase {
    const char* name;
    bool localFile;
    Cloud cloud;
    // A positive number makes the cloud copy the newer one, a negative number the older one.
    double cloudAfterLocal = 0;  // seconds between the two save stamps
    int latencyMs = 0;           // of every service call, on the real clock
    bool offline = false;
    Answer answer = Answer::None;
    // Expected.
    bool prompt = false;
    int coins = kLocalCoins;  // 0: a new game
    const char* line = "";
    // Set where the boot ends without having seen the cloud copy, offline or timed out:
    // pushToCloud must then be false.
    bool pushHeldBack = false;
};

class CloudSyncTest : public flow_test::FlowFixture {
protected:
    // The fixture keeps its own share of the provider, so a case can change the stored copy and
    // the latency after it has been installed.
    std::shared_ptr<ScriptedServices> cloud = std::make_shared<ScriptedServices>();
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();

    CloudSyncTest() {
        engine::Clock::SetSource(clock);
        engine::services::Services::SetProvider(cloud);
    }
    // Provider, clock and reachability are global and would leak into other tests. The destructor
    // also runs when an ASSERT ends the test early, even in the offline case.
    ~CloudSyncTest() override {
        engine::services::Services::Reset();
        engine::Clock::Reset();
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    game::GameData& Data() { return *engine::AssetRegistry::Get().Find<game::GameData>("GameData"); }
    std::optional<std::string> SaveText() { return engine::Files::ReadText(Data().GetFullSavePath()); }

    // The record as a document with `coins`, stamped `at`.
    std::string Document(int coins, engine::DateTime at) {
        // This goes through the live GameData and overwrites its coins and save time, so the local
        // save has to be on disk before a cloud document is made.
        Data().playerCoins->SetValue(coins);
        Data().savedGameTime->SetValue(at);
        return game::save::WriteDocument(Data().Snapshot());
    }
    void Prepare(const BootCase& c) {
        const engine::DateTime t0 = clock->Now();
        Data().NewGame(false);
        if (c.localFile) {
            Data().playerCoins->SetValue(kLocalCoins);
            ASSERT_TRUE(Data().SaveGame());
            // The file must be complete before the test reads it as the state before the boot.
            ASSERT_TRUE(Data().WaitForWriter());
        }
        std::string text;
        switch (c.cloud) {
            case Cloud::None: return;
            // With the local save stamped at t0, 16 gives a cloud stamp of t0 + 16 s and -16 one
            // of t0 - 16 s.
            case Cloud::Save: text = Document(kCloudCoins, t0 + engine::TimeSpan::FromSeconds(c.cloudAfterLocal)); break;
            case Cloud::Bad: text = "{\"isValidData\": tru"; break;
            case Cloud::NoTime: text = "{\"isValidData\": true}"; break;
        }
        cloud->cloud[game::CloudSaveManager::CloudSaveKey] = text;
        // What the boot loads must come from the files, not from here.
        Data().NewGame(false);
        // No case expects -1, so a boot that loads nothing fails the coin check. A new game has to
        // bring the count to 0 itself.
        Data().playerCoins->SetValue(-1);
    }
};

TEST_F(CloudSyncTest, BootChoosesBetweenTheLocalSaveAndTheCloudCopy) {
    // The rows at 15 and 16 s sit on both sides of the limit: a gap of up to 15 s either way
    // counts as up to date, and 16 s asks the player. Without a local file the prompt comes even
    // at a gap of 0, and keeping the local save then means a new game with 0 coins.
    const BootCase cases[] = {
        {"no cloud copy", true, Cloud::None, 0, 0, false, Answer::None, false, kLocalCoins,
         "No cloud data found. Loading local save"},
        {"15 s newer in the cloud", true, Cloud::Save, 15, 0, false, Answer::None, false, kLocalCoins,
         "Local save is up to date with cloud save, loading main menu."},
        {"15 s older in the cloud", true, Cloud::Save, -15, 0, false, Answer::None, false, kLocalCoins,
         "Local save is up to date with cloud save, loading main menu."},
        {"16 s newer, taken", true, Cloud::Save, 16, 0, false, Answer::Overwrite, true, kCloudCoins,
         "Local save overwritten with cloud data, loading main menu."},
        {"16 s older, kept", true, Cloud::Save, -16, 0, false, Answer::Ignore, true, kLocalCoins,
         "Player chose to keep local save, loading main menu."},
        {"new device, kept", false, Cloud::Save, 0, 0, false, Answer::Ignore, true, 0,
         "Player chose to keep local save, loading main menu."},
        {"new device, taken", false, Cloud::Save, 0, 0, false, Answer::Overwrite, true, kCloudCoins,
         "Local save overwritten with cloud data, loading main menu."},
        {"not a save", true, Cloud::Bad, 0, 0, false, Answer::None, false, kLocalCoins, "[CloudSync] Cloud sync failed: "},
        {"no save time", true, Cloud::NoTime, 0, 0, false, Answer::None, false, kLocalCoins,
         "Cloud save data timestamp invalid, loading local save"},
        {"offline on a new device", false, Cloud::Save, 0, 0, true, Answer::None, false, 0,
         "No network, skipping cloud fetch.", true},
        // Sign-in answers at 7 s and the fetch at 14 s: in time.
        {"fetch answers at 14 s", true, Cloud::Save, 60, 7000, false, Answer::Ignore, true, kLocalCoins, "Showing prompt"},
        // The fetch would answer at 16 s: the cap at 15 s wins and its answer is dropped.
        {"fetch answers at 16 s", false, Cloud::Save, 60, 8000, false, Answer::None, false, 0,
         "[CloudSync] Cloud sync timed out after 15 seconds. Loading local save.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh start: no managers left from the last case, no files.
        if (auto* dm = game::DataManager::Instance()) {
            // The manager outlives scene changes and holds pushToCloud. The false left by the
            // offline case would otherwise carry over into the next one, which expects true.
            engine::Destroy(dm->gameObject());
            Step();
        }
        // A save still being written would race the removal.
        Data().WaitForWriter();
        std::filesystem::remove_all(Data().GetSavePath());
        // The check for a single title load must count this case's loads alone.
        loaded.clear();
        cloud->cloud.clear();
        cloud->latencyMs = c.latencyMs;
        cloud->ForceSignedIn(true);
        engine::Application::SetInternetReachability(c.offline ? engine::NetworkReachability::NotReachable
                                                               : engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        Prepare(c);
        // Cleared after Prepare, so a line logged while saving the local file cannot pass for one
        // of the boot's.
        log().Clear();
        const std::optional<std::string> before = SaveText();

        world().LoadSceneNow(game::BootSceneName);
        auto* sync = world().FindObjectOfType<CloudSyncScene>();
        ASSERT_NE(sync, nullptr);
        bool prompted = false;
        std::optional<std::string> lastBeforeTitle = before;
        // The limit of 40 s leaves room for the 15 s cap. The active scene is tested before the
        // body runs, so sync is not touched once the title has replaced the boot scene.
        for (float t = 0; t < 40 && Active() != game::TitleSceneName; t += kFrame) {
            // The stage may stay at Prompt for more than one frame, and the flag makes sure the
            // popup is answered once.
            if (sync->CurrentStage() == CloudSyncScene::Stage::Prompt && !prompted) {
                prompted = true;
                if (c.answer == Answer::Overwrite) sync->PopupOverwrite();
                if (c.answer == Answer::Ignore) sync->PopupIgnore();
            }
            // Read before the step, so the last value kept is from the frame before the title
            // became active and its load saved. Overwrite is left out because that answer replaces
            // the local save during the boot.
            if (c.answer != Answer::Overwrite) lastBeforeTitle = SaveText();
            Step();
        }
        ASSERT_EQ(Active(), game::TitleSceneName);
        EXPECT_EQ(prompted, c.prompt);
        EXPECT_TRUE(log().Contains(c.line)) << log().Dump();
        EXPECT_EQ(Data().playerCoins->Value(), c.coins);
        EXPECT_EQ(game::DataManager::Instance()->pushToCloud, !c.pushHeldBack);
        // Nothing is written before the title: its load is the first save.
        if (c.answer != Answer::Overwrite) {
            EXPECT_EQ(lastBeforeTitle, before);
        }
        // A late answer changes nothing: no second title.
        StepSeconds(10);
        EXPECT_EQ(Loads(game::TitleSceneName), 1u);
        // The title's save may still be on its way to disk, so the file is read after the writer
        // has finished.
        ASSERT_TRUE(Data().WaitForWriter());
        auto after = SaveText();
        ASSERT_TRUE(after.has_value()) << "the title's load saves";
        world().LoadSceneNow(game::CampSceneName);
        Step(2);
    }
}

}  // namespace
