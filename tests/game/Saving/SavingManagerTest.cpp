// The self-contained saving manager: its files under playerdata, the backup,
// the rollback and the switch that turns it off.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Files.h"
#include "engine/scene/DeferAwakeScope.h"
#include "engine/scene/GameObject.h"
#include "game/Interfaces/ISave.h"
#include "game/Saving/SaveJson.h"
#include "game/Saving/SavingManager.h"
#include "support/TempDataDir.h"
#include "support/TestWorld.h"

namespace {

using game::SavingManager;
using game::save::SaveRecord;

// Takes coins from the record at each load and puts its own back at a save.
class CoinKeeper : public engine::Behaviour, public game::ISave {
public:
    int loads = 0, coins = 0;
    void LoadData(SaveRecord& data) override {
        ++loads;
        // A record without coins is kept as -1, so a test can tell an empty record from one that
        // holds 0 coins.
        coins = data.playerCoins.value_or(-1);
    }
    void SaveData(SaveRecord& data) override { data.playerCoins = coins; }
};

SaveRecord WithCoins(int coins) {
    SaveRecord r;
    r.playerCoins = coins;
    return r;
}

class SavingManagerTest : public testing_support::TestWorld {
protected:
    testing_support::TempDataDir data;
    std::string File() const { return data / "playerdata/save.json"; }
    std::string Backup() const { return File() + ".bak"; }
    // The folder is made first, because a case may have removed it. A failed ASSERT_TRUE in here
    // leaves Put alone: the calling test runs on with the failure recorded.
    void Put(const std::string& path, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(engine::Files::WriteAtomic(path, text));
    }
    size_t FilesInFolder() const {
        std::error_code ec;
        size_t n = 0;
        // With the error code passed in, a missing folder gives an empty iteration and a count of
        // 0 instead of an exception.
        for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(data / "playerdata", ec)) ++n;
        return n;
    }
    SavingManager* Make(bool disabled = false) {
        // The scope holds Awake back until it ends at the return, so the manager wakes with
        // disableSaving and the file name already set. The test of disabled saving relies on this
        // when it looks for the warning right after Make.
        engine::DeferAwakeScope configureFirst;
        auto* m = engine::GameObject::Create("Saving")->AddComponent<SavingManager>();
        m->disableSaving = disabled;
        m->saveFileName = "save.json";
        return m;
    }
    int Coins(const std::string& path) const {
        auto text = engine::Files::ReadText(path);
        // -2 means there was no file to read and -1 a record without coins, so neither can pass
        // for a saved count.
        return text ? game::save::ReadDocument(*text).playerCoins.value_or(-1) : -2;
    }
};

TEST_F(SavingManagerTest, ASceneLoadReadsTheFileOrFallsBackAndHandsTheRecordOn) {
    const std::string good = game::save::WriteDocument(WithCoins(7));
    const std::string older = game::save::WriteDocument(WithCoins(3));
    struct Case {
        const char* name;
        const char* file;    // nullptr: absent
        const char* backup;  // nullptr: absent
        bool configured;     // a record was already set
        int coins;           // what the behaviours get
        bool newGame;        // "No save data found, starting new game"
        bool rolledBack;
    };
    // The coins tell where the record came from: 7 is the main file, 3 the backup, 50 the
    // configured record and -1 an empty one. The configured record comes last, so with both files
    // damaged the rollback is still tried and logged before 50 is handed on.
    const Case cases[] = {
        {"neither file", nullptr, nullptr, false, -1, true, false},
        {"neither file, a configured record", nullptr, nullptr, true, 50, false, false},
        {"a good file", "good", "older", false, 7, false, false},
        {"a damaged file and a good backup", "{not json", "older", false, 3, false, true},
        {"only the backup", nullptr, "older", false, 3, false, true},
        {"both damaged", "{", "[", false, -1, true, true},
        {"both damaged, a configured record", "{", "[", true, 50, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case's backup and set-aside files must go too, or they would change what this
        // load finds and raise its file count.
        std::filesystem::remove_all(data / "playerdata");
        // "good" and "older" stand for whole documents, and other text is written as it is, so
        // "{not json" lands on disk damaged. A null pointer must not get here, hence the checks
        // before both calls.
        auto text = [&](const char* t) { return std::string(t) == "good" ? good : std::string(t) == "older" ? older : std::string(t); };
        if (c.file) Put(File(), text(c.file));
        if (c.backup) Put(Backup(), text(c.backup));
        log().Clear();
        SavingManager* m = Make();
        if (c.configured) m->gameData = WithCoins(50);
        auto* keeper = engine::GameObject::Create("Keeper")->AddComponent<CoinKeeper>();
        keeper->gameObject()->SetActive(false);  // inactive ones count too
        m->OnSceneLoaded();
        EXPECT_EQ(keeper->loads, 1);
        EXPECT_EQ(keeper->coins, c.coins);
        EXPECT_EQ(log().Contains("No save data found, starting new game"), c.newGame) << log().Dump();
        EXPECT_EQ(log().Contains("Rolled back to previous backup"), c.rolledBack);
        if (c.rolledBack && c.file) {
            // The cases that get here put two files in, so a count of 3 or more shows that one was
            // added beside them.
            EXPECT_GE(FilesInFolder(), 3u) << "the damaged file is kept aside";
        }
        EXPECT_FALSE(engine::Files::Exists(File()) && !c.file && !c.backup) << "a load writes nothing";
        // The manager has to be gone before the next Make, because a later copy removes itself
        // while the first one lives.
        world().Destroy(m->gameObject());
        world().Destroy(keeper->gameObject());
        Step();
    }
}

TEST_F(SavingManagerTest, QuittingCollectsFromTheBehavioursWritesTheFileAndRefreshesTheBackup) {
    Put(File(), game::save::WriteDocument(WithCoins(1)));
    SavingManager* m = Make();
    auto* keeper = engine::GameObject::Create("Keeper")->AddComponent<CoinKeeper>();
    m->OnSceneLoaded();
    ASSERT_EQ(keeper->coins, 1);
    // The file still holds 1 at this point, so 99 in the backup shows that it was copied after the
    // write and not from the file being replaced.
    keeper->coins = 99;
    world().SendApplicationQuit();
    EXPECT_EQ(Coins(File()), 99);
    EXPECT_EQ(Coins(Backup()), 99) << "the backup follows a file that read back";
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0u) << log().Dump();
}

TEST_F(SavingManagerTest, AFailedWriteIsReportedAndLeavesBothFilesAsTheyWere) {
    SavingManager* m = Make();
    ASSERT_TRUE(m->SaveFile(WithCoins(5)));
    ASSERT_EQ(Coins(Backup()), 5);
    // The fault hits the temporary file's write, before the real file is replaced, and the other
    // steps go through.
    engine::Files::SetFaultHook([](engine::Files::Step step, const std::string&) {
        return step == engine::Files::Step::WriteTemp ? engine::Files::Fault::Fail : engine::Files::Fault::None;
    });
    EXPECT_FALSE(m->SaveFile(WithCoins(6)));
    // The hook is set through a static call and would go on failing later writes. The check above
    // is an EXPECT, so this line is reached even when it fails.
    engine::Files::SetFaultHook({});
    EXPECT_TRUE(log().Contains("Error occured when trying to save data to file: " + File()));
    EXPECT_EQ(Coins(File()), 5);
    EXPECT_EQ(Coins(Backup()), 5);
}

TEST_F(SavingManagerTest, DisabledSavingSaysSoOnceAndNeitherReadsNorWrites) {
    Put(File(), game::save::WriteDocument(WithCoins(4)));
    SavingManager* m = Make(true);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "SAVING IS DISABLED"));
    auto* keeper = engine::GameObject::Create("Keeper")->AddComponent<CoinKeeper>();
    m->OnSceneLoaded();
    EXPECT_EQ(keeper->loads, 0);
    EXPECT_FALSE(m->gameData.has_value());
    // Now there is a record that a quit could write. The 4 still on disk at the end rules out this
    // 8, the 9 passed to SaveFile and the keeper's own 0.
    m->gameData = WithCoins(8);
    world().SendApplicationQuit();
    EXPECT_FALSE(m->SaveFile(WithCoins(9)));
    EXPECT_EQ(Coins(File()), 4);
    EXPECT_FALSE(engine::Files::Exists(Backup()));
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 1u) << log().Dump();
}

TEST_F(SavingManagerTest, ALaterCopyRemovesItselfAndTheFolderIsPlayerdata) {
    SavingManager* first = Make();
    SavingManager* second = Make();
    // The extra copy is gone after this step, so its pointer must not be used from here on.
    Step();
    EXPECT_EQ(SavingManager::Instance(), first);
    EXPECT_EQ(world().FindObjectsOfType<SavingManager>().size(), 1u);
    (void)second;
    EXPECT_EQ(first->saveDirPath, engine::Files::Join(engine::Files::DataPath(), "playerdata"));
    EXPECT_EQ(first->GetFullPath("x.json"), data / "playerdata/x.json");
}

}  // namespace
