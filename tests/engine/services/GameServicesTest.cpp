/*
 * Checks the platform services layer: the unavailable fallback, a cloud kept in a local folder,
 * and a scripted fake for other tests to lean on. Calls return tasks, and the tests keep a faulted
 * task apart from one that succeeds with a negative answer. Saving in the folder cloud needs a
 * successful sign-in first. Each test gets its own temporary data folder.
 */
#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/services/GameServices.h"
#include "support/TempDataDir.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace engine::services;

class GameServicesTest : public testing_support::TestWorld {
protected:
    testing_support::TempDataDir data;
};

TEST_F(GameServicesTest, DesktopDefaultIsUnavailable) {
    ::unsetenv("QUELMIRE_CLOUD_DIR");
    auto s = Services::Current();
    EXPECT_EQ(s->Name(), "unavailable");
    EXPECT_FALSE(s->IsCloudSaveEnabled());
    auto signIn = s->SignIn();
    // Two separate answers: the sign-in task itself succeeds, and its result says that nobody is
    // signed in. Saving, in contrast, faults.
    ASSERT_TRUE(signIn.IsSucceeded());
    EXPECT_FALSE(signIn.Result());
    EXPECT_TRUE(s->SaveText("QuelmireSave", "x").IsFaulted());
}

TEST_F(GameServicesTest, TwoInstallsSyncThroughOneCloudFolder) {
    ASSERT_TRUE(Prefs::SetString("cloud-folder", data / "cloud"));
    auto first = Services::FromSettings();
    // A separate object on the same folder plays the second install, so anything it reads must
    // have gone through the files.
    auto second = std::make_shared<LocalFolderCloud>(data / "cloud");
    EXPECT_EQ(first->Name(), "local-folder");
    EXPECT_FALSE(first->IsCloudSaveEnabled());  // not before sign-in
    EXPECT_TRUE(first->SaveText("QuelmireSave", "x").IsFaulted());
    ASSERT_TRUE(first->SignIn().Result());
    ASSERT_TRUE(second->SignIn().Result());
    // A key not saved yet reads as an empty optional.
    EXPECT_FALSE(second->LoadText("QuelmireSave").Result().has_value());
    ASSERT_TRUE(first->SaveText("QuelmireSave", "{\"a\": 1}").IsSucceeded());
    EXPECT_EQ(second->LoadText("QuelmireSave").Result().value(), "{\"a\": 1}");
}

TEST_F(GameServicesTest, CloudKeysCannotEscapeTheFolder) {
    LocalFolderCloud cloud(data / "cloud");
    // Signing in matters here: saving without it faults as well, which would hide whether the key
    // itself was refused.
    ASSERT_TRUE(cloud.SignIn().Result());
    for (const std::string& key : std::vector<std::string>{"../outside", "a/b", "", "..", ".hidden", std::string(200, 'k')}) {
        EXPECT_TRUE(cloud.SaveText(key, "x").IsFaulted()) << key;
        EXPECT_TRUE(cloud.LoadText(key).IsFaulted()) << key;
    }
    // From the cloud folder, "../outside" would land here, one level up.
    EXPECT_FALSE(Files::Exists(data / "outside"));
}

TEST_F(GameServicesTest, ScriptedFakeWaitsItsLatencyAndFailsAsScripted) {
    ScriptedServices fake;
    fake.latencyMs = 300;
    // Failures are used up in order: the first save takes this one and the second goes through.
    fake.saveFailures = {"network down"};
    auto signIn = fake.SignIn();
    EXPECT_FALSE(signIn.IsDone());
    StepSeconds(0.32f);
    ASSERT_TRUE(signIn.Result());
    // Both saves start before time moves on, so one wait of 320 ms covers the 300 ms latency of
    // each.
    auto failed = fake.SaveText("k", "one");
    auto stored = fake.SaveText("k", "two");
    StepSeconds(0.32f);
    EXPECT_EQ(failed.Error(), "network down");
    EXPECT_TRUE(stored.IsSucceeded());
    EXPECT_EQ(fake.cloud["k"], "two");
    // The failed call counts too.
    EXPECT_EQ(fake.CallCount("SaveText"), 2);
}

TEST_F(GameServicesTest, AchievementProgressOnlyGoesUp) {
    LocalFolderCloud cloud(data / "cloud");
    ASSERT_TRUE(cloud.SignIn().Result());
    ASSERT_TRUE(cloud.ReportAchievementProgress("first_floor", 50).IsSucceeded());
    // The lower report is accepted without a fault, but the file must still say 50.
    ASSERT_TRUE(cloud.ReportAchievementProgress("first_floor", 20).IsSucceeded());
    auto text = Files::ReadText(data / "cloud/achievements.json").value();
    EXPECT_NE(text.find("\"first_floor\": 50"), std::string::npos) << text;
}
