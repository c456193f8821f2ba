/*
 * Checks when DataManager saves, and how the saved file travels to and from the cloud through
 * CloudSaveManager. A save announces itself, hands a record to a writer thread and, on a later
 * frame, pushes the written file to a scripted cloud service. Tests therefore wait for the writer
 * and step a frame before they look at the cloud. Later tests inject file faults to check waiting
 * and error reporting across the two threads.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../Saving/SaveFixture.h"
#include "engine/scene/GameObject.h"
#include "game/Managers/DataManager.h"
#include "game/Saving/CloudSaveManager.h"

using namespace save_test;
using engine::LogLevel;
using engine::services::ScriptedServices;

namespace {

class DataManagerTest : public SaveFixture {
protected:
    std::shared_ptr<ScriptedServices> cloud = std::make_shared<ScriptedServices>();
    DataManager* manager = nullptr;
    CloudSaveManager* client = nullptr;

    DataManagerTest() {
        cloud->ForceSignedIn(true);
        // The objects are built inside the scene callback, so manager and client stay null until
        // Boot is loaded. The provider is assigned before the data manager is added, and both
        // components share one object.
        world().RegisterScene("Boot", [this] {
            auto* go = engine::GameObject::Create("Persistence");
            client = go->AddComponent<CloudSaveManager>();
            client->provider = cloud;
            manager = go->AddComponent<DataManager>();
            manager->gameData = g;
            manager->cloudSaveScene = "Boot";
        });
        world().RegisterScene("Camp", [] {});
    }
    // The extra frame matters: scene loads are not saved before the manager's first frame has
    // passed.
    void Boot() {
        world().LoadSceneNow("Boot");
        Step();
    }
    bool Saved() const {
        // Waiting first prevents a write still in progress from being mistaken for no save.
        g->WaitForWriter();
        return engine::Files::Exists(SavePath());
    }
    // The writer finishes and the next frame pushes what it wrote.
    void Settle() {
        g->WaitForWriter();
        Step();
    }
};

}  // namespace

TEST_F(DataManagerTest, SavesOnSceneLoadsButNotBeforeItsFirstFrameOrDuringTheSync) {
    world().LoadSceneNow("Boot");
    EXPECT_FALSE(Saved());  // the boot scene's own load comes before the first frame
    Step();
    manager->suppressSave = true;
    // This load takes effect during the next step, unlike LoadSceneNow, so suppressSave has to
    // stay set until that step is over.
    world().LoadScene("Camp");
    Step();
    EXPECT_FALSE(Saved());
    EXPECT_EQ(cloud->CallCount("SaveText"), 0);
    manager->suppressSave = false;
    world().LoadScene("Camp");
    Step();
    Settle();
    EXPECT_TRUE(Saved());
    // The cloud holds exactly the text of the local file, not a separately produced version.
    EXPECT_EQ(cloud->cloud[CloudSaveManager::CloudSaveKey], ReadFile(SavePath()));
}

TEST_F(DataManagerTest, BackgroundFocusLossAndQuitSaveButComingBackDoesNot) {
    Boot();
    int saves = 0;
    auto sub = DataManager::OnSaveData.Subscribe([&] { ++saves; });
    // Resuming and regaining focus use the same two messages with the opposite flag, and they must
    // not save. Pause, focus loss and quit then add one save apiece.
    world().SendApplicationPause(false);
    world().SendApplicationFocus(true);
    EXPECT_EQ(saves, 0);
    world().SendApplicationPause(true);
    EXPECT_EQ(saves, 1);
    world().SendApplicationFocus(false);
    EXPECT_EQ(saves, 2);
    world().SendApplicationQuit();
    EXPECT_EQ(saves, 3);
    EXPECT_TRUE(Saved());
}

TEST_F(DataManagerTest, AnnouncementRunsBeforeTheFileIsWritten) {
    Boot();
    // The subscriber changes the login time during the announcement. Finding the new time in the
    // file shows that the record is captured after subscribers have run, so they can still update
    // the data.
    auto sub = DataManager::OnSaveData.Subscribe([&] { g->lastLogin->SetValue(At(2030, 1, 2, 3, 4, 5, 0, 0)); });
    manager->TriggerSave();
    Settle();
    EXPECT_NE(ReadFile(SavePath()).find("2030-01-02T03:04:05+00:00"), std::string::npos);
}

TEST_F(DataManagerTest, LaterDuplicateDestroysItself) {
    Boot();
    DataManager* first = manager;
    world().RegisterScene("Again", [this] {
        auto* go = engine::GameObject::Create("Persistence");
        go->AddComponent<DataManager>()->gameData = g;
    });
    world().LoadSceneNow("Again");
    // A frame passes so that the duplicate's removal is complete before the managers are counted.
    // The first one survives the change of scene.
    Step();
    EXPECT_EQ(DataManager::Instance(), first);
    EXPECT_EQ(world().FindObjectsOfType<DataManager>().size(), 1u);
}

TEST_F(DataManagerTest, CloudOffStillSavesLocallyAndSaysSo) {
    // Signed out before Boot, so the client starts without cloud access. The local file is still
    // written, and the push ends with a warning instead of a call.
    cloud->ForceSignedIn(false);
    Boot();
    manager->TriggerSave();
    Settle();
    EXPECT_TRUE(Saved());
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "Cloud save not enabled, cannot push."));
    EXPECT_EQ(cloud->CallCount("SaveText"), 0);
}

TEST_F(DataManagerTest, RefusedSaveStillPushesThePreviousVerifiedFile) {
    Boot();
    client->PushToCloud(*g);  // no file yet: stops without a word
    EXPECT_EQ(cloud->CallCount("SaveText"), 0);
    EXPECT_EQ(log().Count(LogLevel::Warning), 0u);
    manager->TriggerSave();
    Settle();
    std::string first = ReadFile(SavePath());
    // This state makes the next save refuse to write. The coin change ensures that a file written
    // anyway would differ from the first one.
    g->storyStates.hasFinishedIntro->value = false;  // camp tutorial under way
    g->playerCoins->SetValue(1);
    manager->TriggerSave();
    Settle();
    // The second trigger still pushes, but it sends the file already on disk, so the cloud keeps
    // the first text.
    EXPECT_EQ(cloud->CallCount("SaveText"), 2);
    EXPECT_EQ(cloud->cloud[CloudSaveManager::CloudSaveKey], first);
}

TEST_F(DataManagerTest, ThreeFailedAttemptsTwoSecondsApartThenAnError) {
    Boot();
    // One queued failure is used up per call, so three entries make all the attempts fail.
    cloud->saveFailures = {"offline", "offline", "offline"};
    manager->TriggerSave();
    Settle();
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "Cloud push attempt 1 failed: offline"));
    // The first attempt ran in Settle. At 1.9 seconds the second is still pending, and at 2.1 it
    // has run. After the third, five more seconds bring no further call.
    StepSeconds(1.9f);
    EXPECT_FALSE(log().Contains("Cloud push attempt 2"));
    StepSeconds(0.2f);
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "Cloud push attempt 2 failed: offline"));
    StepSeconds(2.1f);
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "Cloud push attempt 3 failed: offline"));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Cloud push failed after 3 attempts."));
    StepSeconds(5);
    EXPECT_EQ(cloud->CallCount("SaveText"), 3);
    ASSERT_EQ(cloud->calls.size(), 3u);
    EXPECT_NEAR(cloud->calls[1].realtime - cloud->calls[0].realtime, 2.0, 0.05);
    EXPECT_TRUE(Saved());
}

TEST_F(DataManagerTest, NewerPushCancelsOlderRetriesAndPushesGoOneAtATime) {
    Boot();
    cloud->saveFailures = {"offline"};
    manager->TriggerSave();  // fails, waits for its retry
    Settle();
    // Waiting for a retry also counts as pushing, although no call is in flight.
    EXPECT_TRUE(client->IsPushing());
    g->playerCoins->SetValue(5);
    manager->TriggerSave();  // takes over at once
    Settle();
    std::string newest = ReadFile(SavePath());
    // Long enough for the cancelled retry to have fired. The total stays at 2: the failed call and
    // the newer one.
    StepSeconds(5);
    EXPECT_EQ(cloud->CallCount("SaveText"), 2);
    EXPECT_EQ(cloud->cloud[CloudSaveManager::CloudSaveKey], newest);

    // With latency, a push made while one is in flight waits for it.
    cloud->latencyMs = 500;
    g->playerCoins->SetValue(6);
    manager->TriggerSave();
    Settle();
    g->playerCoins->SetValue(7);
    manager->TriggerSave();
    Settle();
    std::string last = ReadFile(SavePath());
    // Two earlier calls plus the one in flight make 3. The newest save is written locally but has
    // not been sent yet.
    EXPECT_EQ(cloud->CallCount("SaveText"), 3);
    // Each 0.6 seconds covers one 0.5 second call: the first lets the call in flight finish and
    // the waiting one start, the second completes that one.
    StepSeconds(0.6f);
    EXPECT_EQ(cloud->CallCount("SaveText"), 4);
    StepSeconds(0.6f);
    EXPECT_EQ(cloud->cloud[CloudSaveManager::CloudSaveKey], last);
    EXPECT_FALSE(client->IsPushing());
}

TEST_F(DataManagerTest, FetchLogsWhatItFound) {
    Boot();
    auto none = client->FetchCloudJsonAsync();
    // An empty cloud is a successful fetch with no value, so callers have to test the result and
    // not just the status.
    ASSERT_TRUE(none.IsSucceeded());
    EXPECT_FALSE(none.Result());
    EXPECT_TRUE(log().Contains(LogLevel::Info, "[CloudSave] Fetched cloud JSON: NULL"));
    cloud->cloud[CloudSaveManager::CloudSaveKey] = "12345";
    // The text is returned as stored without being parsed, which is why plain digits come through.
    // Checking it is left to the overwrite step.
    EXPECT_EQ(client->FetchCloudJsonAsync().Result().value(), "12345");
    EXPECT_TRUE(log().Contains(LogLevel::Info, "[CloudSave] Fetched cloud JSON: 5 chars"));
    cloud->loadFailures = {"timeout"};
    // A failed load gives an empty result too, so the log is what tells it apart from an empty
    // cloud.
    EXPECT_FALSE(client->FetchCloudJsonAsync().Result());
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "[CloudSave] Cloud fetch failed: timeout"));
    cloud->ForceSignedIn(false);
    client->FetchCloudJsonAsync();
    EXPECT_TRUE(log().Contains(LogLevel::Info, "[CloudSave] Cloud save not enabled, skipping fetch."));
}

TEST_F(DataManagerTest, CloudTextReplacesTheLocalSaveOnlyWhenItIsAValidSave) {
    Boot();
    manager->TriggerSave();
    Settle();
    std::string local = ReadFile(SavePath());
    // Two kinds of refusal: text cut off in the middle, and complete JSON that marks itself as not
    // valid. Neither touches the local file.
    EXPECT_FALSE(client->OverwriteLocalWithCloudJson(*g, "{\"isValidData\": tr"));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Failed to write cloud data locally: "));
    EXPECT_FALSE(client->OverwriteLocalWithCloudJson(*g, "{\"isValidData\": false}"));
    EXPECT_EQ(ReadFile(SavePath()), local);
    g->playerCoins->SetValue(4242);
    // Builds the text of a save from the current values without writing a file, so the disk still
    // holds the earlier coins.
    std::string cloudText = game::save::WriteDocument(g->Snapshot());
    EXPECT_TRUE(client->OverwriteLocalWithCloudJson(*g, cloudText));
    EXPECT_TRUE(log().Contains(LogLevel::Info, "Local save overwritten with cloud data."));
    EXPECT_EQ(ReadFile(SavePath()), cloudText);
    // The replaced save becomes the backup, so the local progress is not lost when the cloud text
    // wins.
    EXPECT_EQ(ReadFile(BackupPath()), local);
    // Cleared first, so that 4242 can only come back from the file.
    g->playerCoins->SetValue(0);
    manager->LoadLocal();
    EXPECT_EQ(g->playerCoins->Value(), 4242);
}

// An unreadable local save is moved aside before the cloud text replaces it.
TEST_F(DataManagerTest, CloudOverwriteKeepsAnUnreadableLocalSaveAside) {
    Boot();
    // The space after the escape ends it. Without the space, the letters d and a would be read as
    // further hex digits.
    WriteSave("\x02 damaged local save");
    std::string cloudText = game::save::WriteDocument(g->Snapshot());
    EXPECT_TRUE(client->OverwriteLocalWithCloudJson(*g, cloudText));
    EXPECT_EQ(ReadFile(SavePath()), cloudText);
    int kept = 0;
    // The name of the set-aside copy has a varying ending, so the folder is searched by prefix and
    // the content compared. Exactly one copy must exist.
    for (auto& f : SaveFolder())
        if (f.rfind("SaveData.json.corrupt-", 0) == 0 && ReadFile(engine::Files::Join(g->GetSavePath(), f)) == "\x02 damaged local save") ++kept;
    EXPECT_EQ(kept, 1);
}

// Going to the background, losing focus and quitting return only once the
// writer has the record on disk.
TEST_F(DataManagerTest, QuitBackgroundAndFocusLossWaitForTheWriter) {
    Boot();
    // Slows the writer by 100 ms just when it syncs the temporary file, so a handler that returned
    // without waiting would be caught with the writer still busy.
    engine::Files::SetFaultHook([](engine::Files::Step s, const std::string&) {
        if (s == engine::Files::Step::SyncTemp) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return engine::Files::Fault::None;
    });
    struct Case {
        const char* name;
        std::function<void()> send;
    } cases[] = {
        {"quit", [this] { world().SendApplicationQuit(); }},
        {"background", [this] { world().SendApplicationPause(true); }},
        {"focus loss", [this] { world().SendApplicationFocus(false); }},
    };
    int coins = 100;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new amount per case, 101 to 103, so a file left by the previous case cannot pass the
        // check.
        g->playerCoins->SetValue(++coins);
        c.send();
        EXPECT_TRUE(g->WriterIdle());
        EXPECT_EQ(CoinsInFile(SavePath()), coins);
    }
    // Removes the delay so that it does not carry over into other tests.
    engine::Files::Reset();
}

// A write that fails on the writer thread reaches the player on the main
// thread, through the frame that reports it.
TEST_F(DataManagerTest, WriteFailureReachesThePlayerOnTheMainThread) {
    Boot();
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::pair<std::string, std::thread::id>> notices;
    auto sub = GameData::OnPlayerNotice.Subscribe([&](const std::string& m) { notices.emplace_back(m, std::this_thread::get_id()); });
    // Makes the first step of writing fail on the writer thread, before a save file can come into
    // being.
    engine::Files::SetFaultHook([](engine::Files::Step s, const std::string&) {
        return s == engine::Files::Step::WriteTemp ? engine::Files::Fault::Fail : engine::Files::Fault::None;
    });
    manager->TriggerSave();
    // A limit of ten real seconds turns a missing notice into a failed test instead of an endless
    // loop. Stepping is what delivers the notice, and yielding gives the writer a chance to run.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (notices.empty() && std::chrono::steady_clock::now() < giveUp) {
        Step();
        std::this_thread::yield();
    }
    engine::Files::Reset();
    // One failed save must give one notice, however many frames were stepped while waiting.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].second, mainThread);
    EXPECT_NE(notices[0].first.find("No space left on device"), std::string::npos) << notices[0].first;
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Error occured when trying to save data to file: " + SavePath()));
    EXPECT_FALSE(Saved());
}
