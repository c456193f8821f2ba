// Where the data folder is, and what happens when it cannot be used.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <fstream>
#include <optional>

#include "engine/core/Files.h"
#include "engine/core/Prefs.h"
#include "support/TempDataDir.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Sets (or, with nullopt, unsets) environment variables for one scope.
class EnvGuard {
public:
    void Set(const char* name, std::optional<std::string> value) {
        // Only the first Set of a name saves the old value. A later one would otherwise save the
        // test's own value, and the destructor would restore that.
        if (!saved.count(name)) {
            const char* old = std::getenv(name);
            // Copied into a string at once, because the pointer from getenv may no longer hold
            // after setenv.
            saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~EnvGuard() {
        for (auto& [name, value] : saved) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

private:
    // An empty optional means the variable was not set before, so it is unset again rather than
    // set to an empty text.
    std::map<std::string, std::optional<std::string>> saved;
};

class DataFolderTest : public testing_support::TestWorld {};

TEST_F(DataFolderTest, ChosenFromTheEnvironmentNeverTheCurrentFolder) {
    // Rows run from the strongest source to the weakest: the game's own variable, then an absolute
    // XDG_DATA_HOME, then HOME. Empty values for the last two count as not set.
    struct Case {
        const char* name;
        std::optional<std::string> dataDir, xdg, home;
        std::string expected;  // empty: any absolute path
        std::string note;      // text the note must hold; empty: no note
    } cases[] = {
        {"own variable first", "/srv/q", "/x", "/home/a", "/srv/q", ""},
        {"absolute XDG_DATA_HOME", std::nullopt, "/x/data", "/home/a", "/x/data/Quelmire", ""},
        {"relative XDG_DATA_HOME is ignored", std::nullopt, "rel/data", "/home/a", "/home/a/.local/share/Quelmire",
         "XDG_DATA_HOME is not an absolute path ('rel/data'), so it is ignored"},
        {"HOME", std::nullopt, std::nullopt, "/home/a", "/home/a/.local/share/Quelmire", ""},
        {"no HOME", std::nullopt, std::nullopt, std::nullopt, "", "HOME is not set, so the data folder is "},
        {"empty HOME", std::nullopt, "", "", "", "HOME is not set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one row only, so each row starts from the real environment.
        EnvGuard env;
        env.Set("QUELMIRE_DATA_DIR", c.dataDir);
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        std::string path = Files::DataPath();
        // Without HOME the fallback place depends on the machine, so only its form is checked:
        // absolute and named after the game.
        if (c.expected.empty()) {
            EXPECT_TRUE(std::filesystem::path(path).is_absolute()) << path;
            EXPECT_NE(path.find("Quelmire"), std::string::npos) << path;
        } else {
            EXPECT_EQ(path, c.expected);
        }
        std::string note = Files::DataPathNote();
        if (c.note.empty()) {
            EXPECT_EQ(note, "");
        } else {
            EXPECT_NE(note.find(c.note), std::string::npos) << note;
        }
        if (!c.note.empty() && c.expected.empty()) {
            // The player cannot guess a fallback folder, so the note has to give the path itself.
            EXPECT_NE(note.find(path), std::string::npos) << "the note says where: " << note;
        }
    }
}

TEST_F(DataFolderTest, AFolderThatCannotBeCreatedTurnsSavingOffQuietly) {
    testing_support::TempDataDir data;
    // A plain file in the middle of the path makes creating the folder fail for every user;
    // missing permissions would not stop root.
    std::ofstream(data / "a-file") << "not a folder";
    // Declared after data, so the variable is restored before the temporary folder is removed.
    EnvGuard env;
    env.Set("QUELMIRE_DATA_DIR", data / "a-file/Quelmire");
    auto r = Files::CheckDataFolder();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(Files::DataFolderUsable());
    EXPECT_NE(Files::DataFolderProblem().find("a-file"), std::string::npos) << Files::DataFolderProblem();
    Prefs::SetString("k", "v");
    // Saving reports failure through its result alone. Logging an error here would repeat the
    // problem at each save.
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(log().Count(LogLevel::Error), 0u) << "reported once, at start, by the caller\n" << log().Dump();

    env.Set("QUELMIRE_DATA_DIR", data / "good");
    // A later check replaces the earlier result, so saving is not off for good once a usable
    // folder is chosen.
    EXPECT_TRUE(Files::CheckDataFolder().ok);
    EXPECT_TRUE(Files::DataFolderUsable());
    EXPECT_TRUE(std::filesystem::is_directory(data / "good"));
    EXPECT_FALSE(std::filesystem::exists(data / "good/.write-check")) << "the probe is removed";
}

}  // namespace
