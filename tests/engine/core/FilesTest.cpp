/*
 * Tests file writing and the preferences stored on top of it against a temporary data folder.
 * Writes go through WriteAtomic, and a fault hook makes a chosen step fail or simulate a crash,
 * after which the tests check both the file's text and the folder's entries. The preference tests
 * drop the loaded values with Prefs::Reset, so that later reads have to come from disk.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "support/TempDataDir.h"

using namespace engine;
using testing_support::TempDataDir;

namespace {

std::vector<std::string> FolderEntries(const std::string& dir) {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
    // directory_iterator gives entries in no specified order, so they are sorted before being
    // compared with a fixed list.
    std::sort(out.begin(), out.end());
    return out;
}

class FilesTest : public ::testing::Test {
protected:
    // The fault hook is static state. It is removed here so that it cannot reach the next test,
    // and this body runs before the data and log members are destroyed.
    ~FilesTest() override { Files::Reset(); }
    TempDataDir data;
    ScopedLogCapture log;
};

}  // namespace

TEST_F(FilesTest, DataPathHonoursOverride) {
    EXPECT_EQ(Files::DataPath(), data.path());
}

TEST_F(FilesTest, AtomicWriteReplacesWholeFileAndLeavesNoTemp) {
    std::string p = data / "save.json";
    ASSERT_TRUE(Files::WriteAtomic(p, "first version, rather long"));
    ASSERT_TRUE(Files::WriteAtomic(p, "second"));
    EXPECT_EQ(Files::ReadText(p).value(), "second");
    EXPECT_EQ(FolderEntries(data.path()), std::vector<std::string>{"save.json"});
}

// Every step of the write can fail (a full disk); the old file must survive and
// no temp file may be left behind.
TEST_F(FilesTest, FailureAtAnyStepKeepsOldFile) {
    for (auto step : {Files::Step::OpenTemp, Files::Step::WriteTemp, Files::Step::SyncTemp, Files::Step::Rename}) {
        std::string p = data / "save.json";
        // Removes the hook of the previous pass, since the write of the old text has to succeed.
        Files::Reset();
        ASSERT_TRUE(Files::WriteAtomic(p, "old"));
        Files::SetFaultHook([step](Files::Step s, const std::string&) { return s == step ? Files::Fault::Fail : Files::Fault::None; });
        auto r = Files::WriteAtomic(p, "new");
        EXPECT_FALSE(r) << static_cast<int>(step);
        EXPECT_NE(r.error.find("No space left"), std::string::npos) << r.error;
        EXPECT_EQ(Files::ReadText(p).value(), "old");
        EXPECT_EQ(FolderEntries(data.path()), std::vector<std::string>{"save.json"});
    }
}

TEST_F(FilesTest, CrashBeforeRenameLeavesOldFileReadable) {
    std::string p = data / "save.json";
    ASSERT_TRUE(Files::WriteAtomic(p, "old"));
    Files::SetFaultHook([](Files::Step s, const std::string&) { return s == Files::Step::Rename ? Files::Fault::Crash : Files::Fault::None; });
    // A crash leaves WriteAtomic as an exception instead of a failed result. Only the old text is
    // checked afterwards, not whether a temp file remains.
    EXPECT_THROW(Files::WriteAtomic(p, "new"), SimulatedCrash);
    EXPECT_EQ(Files::ReadText(p).value(), "old");
}

TEST_F(FilesTest, ReadTextRefusesMissingAndOversizedFiles) {
    std::string err;
    EXPECT_FALSE(Files::ReadText(data / "nothing", &err));
    EXPECT_NE(err.find("Could not find file"), std::string::npos);
    ASSERT_TRUE(Files::WriteAtomic(data / "big", std::string(100, 'x')));
    // The limit is inclusive: a file of 100 bytes is refused at 99 and read at 100.
    EXPECT_FALSE(Files::ReadText(data / "big", &err, 99));
    EXPECT_TRUE(Files::ReadText(data / "big", &err, 100));
}

TEST_F(FilesTest, WriteIntoMissingFolderFailsCleanly) {
    auto r = Files::WriteAtomic(data / "no/such/folder/file", "x");
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error.empty());
}

TEST_F(FilesTest, PrefsPersistAcrossReloadAndKeepTypes) {
    EXPECT_FALSE(Prefs::HasKey("selected-locale"));
    EXPECT_EQ(Prefs::GetString("selected-locale", "en"), "en");
    ASSERT_TRUE(Prefs::SetString("selected-locale", "de"));
    ASSERT_TRUE(Prefs::SetInt("HighScores", 42));
    ASSERT_TRUE(Prefs::SetFloat("volume", 0.25f));
    // Forgets the values in memory, so the reads below prove that each setter had already saved
    // its value.
    Prefs::Reset();
    EXPECT_EQ(Prefs::GetString("selected-locale"), "de");
    EXPECT_EQ(Prefs::GetInt("HighScores"), 42);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.25f);
    // A key read as the wrong type gives the fallback, not garbage.
    EXPECT_EQ(Prefs::GetInt("selected-locale", -1), -1);
    ASSERT_TRUE(Prefs::DeleteKey("HighScores"));
    Prefs::Reset();
    EXPECT_FALSE(Prefs::HasKey("HighScores"));
}

TEST_F(FilesTest, DamagedPrefsFileIsKeptAsideNotOverwritten) {
    // The damaged text is in place before the first read, so loading it fails, logs a warning and
    // gives the fallback.
    ASSERT_TRUE(Files::WriteAtomic(Prefs::FilePath(), "{not json"));
    EXPECT_EQ(Prefs::GetString("selected-locale", "en"), "en");
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "could not be read"));
    ASSERT_TRUE(Prefs::SetString("selected-locale", "fr"));
    auto entries = FolderEntries(data.path());
    ASSERT_EQ(entries.size(), 2u);
    // The sorted list puts prefs.json first because it is a prefix of the other name. That one
    // ends in a varying part, so only its start is compared.
    EXPECT_EQ(entries[0], "prefs.json");
    EXPECT_EQ(entries[1].rfind("prefs.json.corrupt-", 0), 0u);
    EXPECT_EQ(Files::ReadText(data / entries[1]).value(), "{not json");
}

TEST_F(FilesTest, PrefsWriteFailureIsReportedAndValueKeptForSession) {
    Files::SetFaultHook([](Files::Step, const std::string&) { return Files::Fault::Fail; });
    EXPECT_FALSE(Prefs::SetString("selected-locale", "de"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Could not save preferences"));
    // The failed save returns false, yet the new value stays readable in memory.
    EXPECT_EQ(Prefs::GetString("selected-locale"), "de");
}

TEST_F(FilesTest, LinkReplaceGivesTargetTheSameBytesAndLeavesNoTemp) {
    std::string a = data / "save", b = data / "save.bak";
    ASSERT_TRUE(Files::WriteAtomic(a, "one"));
    ASSERT_TRUE(Files::ReplaceWithLink(a, b));
    ASSERT_TRUE(Files::ReplaceWithLink(a, b));  // already the same file
    ASSERT_TRUE(Files::WriteAtomic(a, "two"));  // a new file under the old name
    // The link shares the file's bytes, but WriteAtomic renames a new file over "save" instead of
    // writing into the old one. The backup therefore keeps "one"; a write in place would have
    // changed both names.
    EXPECT_EQ(Files::ReadText(b).value(), "one");
    EXPECT_EQ(FolderEntries(data.path()), (std::vector<std::string>{"save", "save.bak"}));
}
