/*
 * Plants save and backup files in chosen states, or makes a chosen step of file writing fail,
 * crash or stall, and checks which progress a load recovers and which bytes stay on disk. The two
 * prepared documents differ in coins, so the count after a load tells where it came from: 250 for
 * the save, 100 for the backup, 0 for a new game. Saves finish on a writer thread, so tests wait
 * for it before they look at the folder. The fault hook is shared state, and tests that set it
 * call Files::Reset before moving on.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "SaveFixture.h"

using namespace save_test;
using engine::Files;
using engine::LogLevel;

namespace {

enum class FileState { Missing, Valid, Damaged, Truncated };
const char* Name(FileState s) {
    switch (s) {
        case FileState::Missing: return "missing";
        case FileState::Valid: return "valid";
        case FileState::Damaged: return "damaged";
        case FileState::Truncated: return "truncated";
    }
    return "?";
}

class SaveRecoveryTest : public SaveFixture {
protected:
    // Two distinct good saves: the save holds 250 coins, the backup 100.
    std::string saveText, backupText;
    // Only the texts are made here; nothing is written to disk. Build left 250 coins in the
    // record, so the first snapshot carries that.
    void SetUp() override {
        saveText = game::save::WriteDocument(g->Snapshot());
        g->playerCoins->value = 100;
        backupText = game::save::WriteDocument(g->Snapshot());
        // 777 matches neither document nor a new game's 0, so a load that changes nothing cannot
        // pass.
        g->playerCoins->value = 777;  // what the running game held before the load
    }
    std::string Content(FileState s, const std::string& good) {
        switch (s) {
            case FileState::Valid: return good;
            // The last letter is chosen by the address of good, so callers must pass the member
            // itself and not a copy. It keeps a damaged save and a damaged backup from being
            // equal, as FilesHolding would then find two of them.
            case FileState::Damaged: return "\x01\x02 this is not a save \xff" + std::string(&good == &saveText ? "s" : "b");
            // When both files are cut, each must still be found exactly once, so the coins, where
            // the two texts differ, have to lie in the first two thirds.
            case FileState::Truncated: return good.substr(0, good.size() * 2 / 3);
            case FileState::Missing: break;
        }
        return {};
    }
    // Every file in the save folder whose bytes equal `text`.
    int FilesHolding(const std::string& text) {
        int n = 0;
        for (auto& f : SaveFolder())
            if (ReadFile(Files::Join(g->GetSavePath(), f)) == text) ++n;
        return n;
    }
};

}  // namespace

TEST_F(SaveRecoveryTest, EveryCombinationOfSaveAndBackupKeepsAllGoodData) {
    const FileState all[] = {FileState::Missing, FileState::Valid, FileState::Damaged, FileState::Truncated};
    for (FileState save : all) {
        for (FileState backup : all) {
            SCOPED_TRACE(std::string("save ") + Name(save) + ", backup " + Name(backup));
            // Each of the 16 runs starts with no folder, since the one before may leave files
            // moved aside.
            std::filesystem::remove_all(g->GetSavePath());
            log().Clear();
            std::vector<std::string> notices;
            auto sub = GameData::OnPlayerNotice.Subscribe([&](const std::string& m) { notices.push_back(m); });
            std::string s = Content(save, saveText), b = Content(backup, backupText);
            if (save != FileState::Missing) WriteSave(s);
            if (backup != FileState::Missing) WriteBackup(b);
            g->playerCoins->value = 777;

            g->LoadGame();

            const bool saveGood = save == FileState::Valid, backupGood = backup == FileState::Valid;
            // The save wins when it is good, even over a good backup. A truncated save with a
            // valid backup gives 100; a damaged save with no backup gives 0.
            int expectedCoins = saveGood ? 250 : backupGood ? 100 : 0;
            EXPECT_EQ(g->playerCoins->Value(), expectedCoins);
            EXPECT_TRUE(g->IsValidData());
            // No good file is lost, and every unreadable one is still on disk.
            if (saveGood) { EXPECT_GE(FilesHolding(saveText), 1); }
            if (backupGood) { EXPECT_GE(FilesHolding(backupText), 1); }
            if (save == FileState::Damaged || save == FileState::Truncated) { EXPECT_EQ(FilesHolding(s), 1); }
            if (backup == FileState::Damaged || backup == FileState::Truncated) { EXPECT_EQ(FilesHolding(b), 1); }

            // A good save ends the matter. Even a broken backup beside it raises no warning here.
            if (saveGood) {
                EXPECT_EQ(log().Count(LogLevel::Warning), 0u) << log().Dump();
                EXPECT_EQ(ReadFile(SavePath()), saveText);
                continue;
            }
            // With neither file there is nothing to roll back to, so the load gives one warning
            // and starts a new game.
            if (save == FileState::Missing && backup == FileState::Missing) {
                EXPECT_EQ(log().Count(LogLevel::Warning), 1u) << log().Dump();
                EXPECT_TRUE(log().Contains(LogLevel::Warning, "No save data found, starting new game"));
                EXPECT_TRUE(SaveFolder().empty());  // nothing is written until the next save
                continue;
            }
            EXPECT_TRUE(log().Contains(LogLevel::Warning, "Error with save file, attempting to roll backup "));
            if (save == FileState::Missing) { EXPECT_TRUE(log().Contains(LogLevel::Warning, "Could not find file")); }
            if (backupGood) {
                EXPECT_TRUE(log().Contains(LogLevel::Warning, "Rolled back to previous backup")) << log().Dump();
                // The backup is copied and not moved: both paths hold the same text, and the
                // player hears nothing.
                EXPECT_EQ(ReadFile(SavePath()), backupText);
                EXPECT_EQ(ReadFile(BackupPath()), backupText);
                EXPECT_FALSE(log().Contains("No save data found"));
                EXPECT_TRUE(notices.empty());
            } else {
                if (backup == FileState::Missing) { EXPECT_TRUE(log().Contains(LogLevel::Error, "No backup file was found")); }
                else { EXPECT_TRUE(log().Contains(LogLevel::Error, "Backup file could not be read either")); }
                EXPECT_TRUE(log().Contains(LogLevel::Warning, "No save data found, starting new game"));
                // With nothing usable, both paths are cleared for the new game, and a single
                // notice goes out whether one file was bad or two.
                EXPECT_FALSE(Files::Exists(SavePath()));
                EXPECT_FALSE(Files::Exists(BackupPath()));
                ASSERT_EQ(notices.size(), 1u);
                EXPECT_NE(notices[0].find(".corrupt-"), std::string::npos);
            }
        }
    }
}

TEST_F(SaveRecoveryTest, NextSaveAfterRecoveryWritesBothFilesAgain) {
    WriteSave("garbage");
    WriteBackup("garbage too");
    g->LoadGame();
    ASSERT_EQ(g->playerCoins->Value(), 0);
    g->playerCoins->SetValue(42);
    ASSERT_TRUE(Save());
    g->playerCoins->SetValue(0);
    g->LoadGame();
    EXPECT_EQ(g->playerCoins->Value(), 42);
    EXPECT_TRUE(Files::Exists(BackupPath()));
    EXPECT_EQ(SaveFolder().size(), 4u);  // save, backup and the two kept-aside files
}

TEST_F(SaveRecoveryTest, RecordMarkedInvalidCountsAsDamaged) {
    std::string invalid = saveText;
    // 19 is the length of the text being replaced, from the opening quote of the name to the end
    // of true. The document stays well formed, so the flag alone sends the load to the backup.
    invalid.replace(invalid.find("\"isValidData\": true"), 19, "\"isValidData\": false");
    WriteSave(invalid);
    WriteBackup(backupText);
    g->LoadGame();
    EXPECT_TRUE(log().Contains(LogLevel::Info, "no data"));
    EXPECT_TRUE(log().Contains("Data could not be loaded"));
    EXPECT_EQ(g->playerCoins->Value(), 100);
}

// A crash (power cut) at each step of a save: the next start finds the last
// good progress, old or new, never a torn file.
TEST_F(SaveRecoveryTest, CrashAtEachSaveStepLeavesLastGoodProgress) {
    // Read down, the cases follow the order of a save: write the new text to a temp file, refresh
    // the backup, rename the temp file over the save, sync the folder. The save's rename is the
    // turning point: a crash before it gives the old 100, one after it the new 250.
    struct Case {
        const char* name;
        std::string target;  // "save" or "backup"
        Files::Step step;
        int expectedCoins;
    } cases[] = {
        {"while writing the temp file", "save", Files::Step::WriteTemp, 100},
        {"after the temp write, refreshing the backup", "backup", Files::Step::OpenTemp, 100},
        {"before the backup's rename", "backup", Files::Step::Rename, 100},
        {"before the save's rename", "save", Files::Step::Rename, 100},
        {"after the save's rename", "save", Files::Step::SyncFolder, 250},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(g->GetSavePath());
        Files::Reset();
        g->playerCoins->SetValue(100);
        ASSERT_TRUE(Save());
        ASSERT_TRUE(Save());  // a backup exists as well
        g->playerCoins->SetValue(250);
        std::string target = c.target == "save" ? SavePath() : BackupPath();
        // Save and backup pass through steps of the same names, so the hook has to match the path
        // as well.
        Files::SetFaultHook([&](Files::Step s, const std::string& t) {
            return s == c.step && t == target ? Files::Fault::Crash : Files::Fault::None;
        });
        EXPECT_THROW(Save(), engine::SimulatedCrash);
        Files::Reset();
        g->playerCoins->SetValue(-1);  // the process died; a new one loads
        g->LoadGame();
        EXPECT_EQ(g->playerCoins->Value(), c.expectedCoins);
        EXPECT_FALSE(log().Contains("No save data found"));
        // The crash's leftovers are swept at the next start.
        for (auto& f : SaveFolder()) EXPECT_TRUE(f == "SaveData.json" || f == "SaveData.json.bak") << f;
    }
}

TEST_F(SaveRecoveryTest, FullDiskIsReportedAndOldFilesStay) {
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Save());
    std::string before = ReadFile(SavePath()), beforeBackup = ReadFile(BackupPath());
    std::vector<std::string> notices;
    auto sub = GameData::OnPlayerNotice.Subscribe([&](const std::string& m) { notices.push_back(m); });
    log().Clear();
    // SyncFolder is not in the list: for the save it comes after the rename, when the new file is
    // already in place and the old bytes are no longer at that path.
    for (auto step : {Files::Step::OpenTemp, Files::Step::WriteTemp, Files::Step::SyncTemp, Files::Step::Rename}) {
        Files::SetFaultHook([step](Files::Step s, const std::string&) { return s == step ? Files::Fault::Fail : Files::Fault::None; });
        g->playerCoins->SetValue(999);
        EXPECT_FALSE(Save());
        EXPECT_EQ(ReadFile(SavePath()), before);
        EXPECT_EQ(ReadFile(BackupPath()), beforeBackup);
    }
    Files::Reset();
    EXPECT_FALSE(log().Contains(LogLevel::Info, "Data saved"));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Error occured when trying to save data to file: " + SavePath() + "\n"));
    EXPECT_EQ(notices.size(), 4u);
    EXPECT_NE(notices[0].find("No space left on device"), std::string::npos);
    EXPECT_EQ(SaveFolder(), (std::vector<std::string>{"SaveData.json", "SaveData.json.bak"}));
}

TEST_F(SaveRecoveryTest, UnverifiableSaveIsAFailureAndKeepsBothFiles) {
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Save());
    std::string before = ReadFile(SavePath());
    log().Clear();
    // With the flag off, a save ends in failure before it replaces anything: the old bytes stay,
    // and the folder still holds just two files.
    g->SetIsValidData(false);
    EXPECT_FALSE(Save());
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Save file couldn't be backed up"));
    EXPECT_FALSE(log().Contains("Data saved"));
    EXPECT_EQ(ReadFile(SavePath()), before);
    EXPECT_EQ(SaveFolder().size(), 2u);
}

TEST_F(SaveRecoveryTest, SavesBackUpThePreviousGoodFile) {
    ASSERT_TRUE(Save());  // first save of an install: folder, save and backup
    EXPECT_EQ(SaveFolder(), (std::vector<std::string>{"SaveData.json", "SaveData.json.bak"}));
    std::string first = ReadFile(SavePath());
    g->playerCoins->SetValue(300);
    ASSERT_TRUE(Save());
    EXPECT_EQ(ReadFile(BackupPath()), first);
    EXPECT_NE(ReadFile(SavePath()), first);
    EXPECT_TRUE(log().Contains(LogLevel::Info, "Data saved"));
}

TEST_F(SaveRecoveryTest, SwitchesAndTutorialGateKeepFilesUntouched) {
    g->storyStates.hasSeenTutorial->value = true;
    g->storyStates.hasFinishedIntro->value = false;
    EXPECT_FALSE(Save());
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "Game not saved, tutorial not completed"));
    g->storyStates.hasFinishedIntro->value = true;
    g->disableSaving = true;
    EXPECT_FALSE(Save());
    // Planted directly, since the switch makes Save refuse. The file holds 250, so coins staying
    // at 5 show that disableSaving stops loading as well.
    WriteSave(saveText);
    g->playerCoins->value = 5;
    g->LoadGame();
    EXPECT_EQ(g->playerCoins->Value(), 5);
    EXPECT_TRUE(SaveFolder() == std::vector<std::string>{"SaveData.json"});
}

// A load that could not use the good backup must not let the new game's saves
// replace it later: the good bytes are still on disk after two saves, and the
// player is told where they are. A folder in the save's place is kept aside
// and the rollback goes ahead.
TEST_F(SaveRecoveryTest, FailedRollbackNeverLetsLaterSavesPushTheBackupOut) {
    struct Case {
        const char* name;
        bool folderAtSavePath;
        bool diskFullDuringRollback;
        bool backup;
        int coinsAfterLoad;
        const char* notice;  // part of the notice, or "" for none
    } cases[] = {
        {"disk full while copying the backup over a damaged save", false, true, true, 0, ".bak.kept-"},
        {"a folder at the save path, good backup", true, false, true, 100, ""},
        {"a folder at the save path, no backup", true, false, false, 0, "SaveData.json.corrupt-"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(g->GetSavePath());
        if (c.folderAtSavePath) {
            std::filesystem::create_directories(SavePath());
            std::ofstream(Files::Join(SavePath(), "inside.txt")) << "player's own file";
        } else {
            WriteSave("\x01 not a save");
        }
        if (c.backup) WriteBackup(backupText);
        std::vector<std::string> notices;
        auto sub = GameData::OnPlayerNotice.Subscribe([&](const std::string& m) { notices.push_back(m); });
        if (c.diskFullDuringRollback)
            Files::SetFaultHook([&](Files::Step s, const std::string& t) {
                // Only writing the save's own temp file fails, so the backup can still be set
                // aside under its kept name while the rollback cannot finish.
                return s == Files::Step::WriteTemp && t == SavePath() ? Files::Fault::Fail : Files::Fault::None;
            });
        g->LoadGame();
        Files::Reset();
        EXPECT_EQ(g->playerCoins->Value(), c.coinsAfterLoad);
        if (*c.notice) {
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_NE(notices[0].find(c.notice), std::string::npos) << notices[0];
        } else {
            EXPECT_TRUE(notices.empty());
        }
        // Space is back: the next saves work and the good backup survives them.
        g->playerCoins->SetValue(5);
        EXPECT_TRUE(Save());
        g->playerCoins->SetValue(6);
        EXPECT_TRUE(Save());
        // A backup that loaded lives on in the saves; one that did not is kept.
        if (c.backup && c.coinsAfterLoad == 0) { EXPECT_EQ(FilesHolding(backupText), 1); }
        if (c.folderAtSavePath) {
            int folders = 0;
            for (auto& f : SaveFolder())
                if (std::filesystem::is_directory(Files::Join(g->GetSavePath(), f))) ++folders;
            EXPECT_EQ(folders, 1);  // the folder is kept aside, with what it holds
        }
    }
}

// The file was renamed aside even though the folder sync after it failed: the
// player is told where it went.
TEST_F(SaveRecoveryTest, KeptAsideFileIsReportedWhenOnlyTheFolderSyncFailed) {
    WriteSave("\x01 not a save");
    std::vector<std::string> notices;
    auto sub = GameData::OnPlayerNotice.Subscribe([&](const std::string& m) { notices.push_back(m); });
    Files::SetFaultHook([](Files::Step s, const std::string&) { return s == Files::Step::SyncFolder ? Files::Fault::Fail : Files::Fault::None; });
    g->LoadGame();
    Files::Reset();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("SaveData.json.corrupt-"), std::string::npos) << notices[0];
    EXPECT_EQ(FilesHolding("\x01 not a save"), 1);
    EXPECT_FALSE(Files::Exists(SavePath()));
}

// Saves asked for while the writer is busy collapse into one write of the
// newest record; the one in flight finishes first.
TEST_F(SaveRecoveryTest, SavesDuringAWriteCollapseIntoOneWriteOfTheNewest) {
    // Two signals: entered tells the test that the writer is inside the first write, release lets
    // that write go on.
    std::promise<void> entered, release;
    // A shared future can be copied, so the hook that captures it can be copied too; a plain
    // future would make it move-only.
    auto releaseFuture = release.get_future().share();
    std::atomic<int> writes{0};
    Files::SetFaultHook([&, releaseFuture](Files::Step s, const std::string& t) {
        // The step and path are tested before the counter, so writes counts only writes of the
        // save file. Just the first one blocks; set_value on the same promise a second time would
        // throw.
        if (s == Files::Step::WriteTemp && t == SavePath() && writes.fetch_add(1) == 0) {
            entered.set_value();
            releaseFuture.wait();
        }
        return Files::Fault::None;
    });
    g->playerCoins->SetValue(1);
    // SaveGame and not Save, because Save would wait for a writer that is being held.
    ASSERT_TRUE(g->SaveGame());
    entered.get_future().wait();  // the first write is under way
    for (int coins : {2, 3, 4}) {
        g->playerCoins->SetValue(coins);
        ASSERT_TRUE(g->SaveGame());
    }
    EXPECT_FALSE(g->WriterIdle());
    release.set_value();
    EXPECT_TRUE(g->WaitForWriter());
    Files::Reset();
    // Four requests, two writes: coins 1, already in flight, and then 4. The 2 and 3 never reach
    // the disk, and the backup holds the 1 that the second write replaced.
    EXPECT_EQ(writes.load(), 2);
    EXPECT_EQ(CoinsInFile(SavePath()), 4);
    EXPECT_EQ(CoinsInFile(BackupPath()), 1);
    int saved = 0;
    for (auto& e : log().Entries())
        if (e.message == "Data saved") ++saved;
    EXPECT_EQ(saved, 2);
}

// A load waits for the write in flight, so it reads the newest file.
TEST_F(SaveRecoveryTest, LoadWaitsForTheWriter) {
    g->playerCoins->SetValue(1);
    ASSERT_TRUE(Save());
    Files::SetFaultHook([](Files::Step s, const std::string&) {
        // The delay comes before the rename, so a load that did not wait would still find the file
        // with 1 coin.
        if (s == Files::Step::SyncTemp) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return Files::Fault::None;
    });
    g->playerCoins->SetValue(9);
    ASSERT_TRUE(g->SaveGame());
    // Set after the request, so ending with 9 relies on SaveGame having taken its copy of the
    // record before it returned.
    g->playerCoins->SetValue(0);
    g->LoadGame();
    Files::Reset();
    EXPECT_EQ(g->playerCoins->Value(), 9);
}
