/*
 * Checks how text tables are found, merged, selected and formatted. Most tests write a small
 * locales folder into a temporary data directory and load it into a fresh Localization through
 * Load. They then look up keys and read the log, since missing keys and bad files are reported
 * there while lookups still return some text. The last test loads the game's own locales instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Prefs.h"
#include "engine/text/Localization.h"
#include "support/TempDataDir.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// A small locales folder written per test, beside a private data folder.
class LocalizationTest : public testing_support::TestWorld {
protected:
    testing_support::TempDataDir data;
    // Built from data, and members are initialised in the order they are declared, so data has to
    // stay above this line.
    std::string dir = data / "locales";

    void Write(const std::string& rel, const std::string& text) { data.Write("locales/" + rel, text); }
    // French leaves out "only-en" so that the fallback has something to do, and swaps the
    // placeholders in "found" to show that arguments go by number and not by position.
    void WriteStandard() {
        Write("locales.json", R"({"default": "en", "locales": [{"code": "en", "name": "English"}, {"code": "fr", "name": "Francais"}]})");
        Write("en/items.json", R"({"coal": "Coal", "found": "Found {0} x{1}"})");
        Write("en/ui.json", R"({"close": "Close", "only-en": "English only"})");
        Write("fr/items.json", R"({"coal": "Charbon", "found": "{1} x {0} trouve"})");
        Write("fr/ui.json", R"({"close": "Fermer"})");
    }
    Localization& Load() {
        // Starts from a fresh instance each time. Get alone already brings in the game's own
        // locales, and LoadDirectory then puts the test's folder in their place.
        Localization::Reset();
        Localization& loc = Localization::Get();
        loc.LoadDirectory(dir);
        return loc;
    }
};

}  // namespace

TEST_F(LocalizationTest, MergesTablesAndFormatsArguments) {
    WriteStandard();
    Localization& loc = Load();
    ASSERT_EQ(loc.Locales().size(), 2u);
    EXPECT_EQ(loc.SelectedLocale()->code, "en");
    EXPECT_EQ(loc.GetString("coal"), "Coal");
    EXPECT_EQ(loc.GetString("close"), "Close");
    EXPECT_EQ(loc.GetString("found", {"Ruby", "3"}), "Found Ruby x3");
    // The longer form names the table. The shorter one finds a key in whichever file holds it.
    EXPECT_EQ(loc.GetString("ui", "close", {}), "Close");
    EXPECT_EQ((LocalizedString{"items", "coal"}.Get()), "Coal");
}

TEST_F(LocalizationTest, SwitchingLocaleNotifiesOnceAndFallsBackPerKey) {
    WriteStandard();
    Localization& loc = Load();
    log().Clear();  // the load's own warning about fr's missing key
    std::vector<std::string> seen;
    auto sub = loc.SelectedLocaleChanged.Subscribe([&](const LocaleInfo& l) { seen.push_back(l.code); });
    EXPECT_TRUE(loc.SelectLocale("fr"));
    // Selecting the current locale again still returns true, since the request is met.
    EXPECT_TRUE(loc.SelectLocale("fr"));  // already selected: no second notice
    EXPECT_EQ(seen, (std::vector<std::string>{"fr"}));
    EXPECT_EQ(loc.GetString("coal"), "Charbon");
    EXPECT_EQ(loc.GetString("found", {"Rubis", "2"}), "2 x Rubis trouve");
    // Falls back key by key: French lacks this one, so the default locale's text is used. A key
    // that no locale has comes back as itself.
    EXPECT_EQ(loc.GetString("only-en"), "English only");
    EXPECT_EQ(loc.GetString("nowhere"), "nowhere");
    loc.GetString("nowhere");
    // One warning is allowed for everything since the clear, so asking twice for the same missing
    // key must not report it twice.
    EXPECT_EQ(log().Count(LogLevel::Warning), 1u) << log().Dump();
    // An unknown code is refused and leaves French selected.
    EXPECT_FALSE(loc.SelectLocale("xx"));
    EXPECT_EQ(loc.SelectedLocale()->code, "fr");
}

TEST_F(LocalizationTest, StartupSelectionReadsThePreferenceAndFallsBack) {
    WriteStandard();
    struct Case {
        const char* stored;
        const char* expected;
        // A null stored value means no preference at all, which quietly gives the default. An
        // unknown one gives the default as well, but with a warning that names it.
        bool warns;
    } cases[] = {{nullptr, "en", false}, {"fr", "fr", false}, {"klingon", "en", true}};
    for (const auto& c : cases) {
        log().Clear();
        // Preferences and the log carry over between rounds, so both are wiped. The new value must
        // be stored before Load, because the selection is made while loading.
        Prefs::DeleteAll();
        if (c.stored) Prefs::SetString(Localization::PreferenceKey, c.stored);
        EXPECT_EQ(Load().SelectedLocale()->code, c.expected) << (c.stored ? c.stored : "none");
        EXPECT_EQ(log().Contains(LogLevel::Warning, "klingon"), c.warns);
    }
}

TEST_F(LocalizationTest, BadFilesAreReportedAndTheRestStillLoads) {
    // The default names a locale that is not listed, and the second entry has no code. That leaves
    // one locale, "en", which also becomes the default.
    Write("locales.json", R"({"default": "de", "locales": [{"code": "en"}, {"name": "no code"}]})");
    Write("en/good.json", R"({"a": "A"})");
    Write("en/broken.json", R"({"a": )");
    Write("en/array.json", R"(["x"])");
    // Only the entry that is not a string is rejected. "b" in the same file still loads.
    Write("en/number.json", R"({"n": 5, "b": "B"})");
    Localization& loc = Load();
    EXPECT_EQ(loc.Locales().size(), 1u);
    EXPECT_EQ(loc.DefaultLocale()->code, "en");
    EXPECT_EQ(loc.GetString("a"), "A");
    EXPECT_EQ(loc.GetString("b"), "B");
    EXPECT_TRUE(log().Contains(LogLevel::Error, "broken.json"));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "array.json"));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "\"n\""));
}

TEST_F(LocalizationTest, MissingLocaleListStillGivesKeys) {
    // Nothing has been written, so even the list is missing. One locale still exists afterwards,
    // and lookups return their keys.
    Localization& loc = Load();
    EXPECT_EQ(loc.Locales().size(), 1u);
    EXPECT_EQ(loc.GetString("anything"), "anything");
    EXPECT_TRUE(log().Contains(LogLevel::Error, "locales.json"));
}

// Format is static and needs neither a world nor files, so this test does without the fixture.
TEST(LocalizationFormatTest, PlaceholdersAndBraces) {
    // Doubled braces become single ones, so "{{0}} {0}" with x gives "{0} x". An index past the
    // arguments stays as written, a format after a colon does not reach the output, and a lone
    // brace is copied.
    struct Case {
        const char* text;
        std::vector<std::string> args;
        const char* expected;
    } cases[] = {
        {"{0} and {1}", {"a", "b"}, "a and b"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"{{0}} {0}", {"x"}, "{0} x"},
        {"missing {2}", {"x"}, "missing {2}"},
        {"{0:0.##} coins", {"12.5"}, "12.5 coins"},
        {"open { brace", {}, "open { brace"},
    };
    for (const auto& c : cases) EXPECT_EQ(Localization::Format(c.text, c.args), c.expected) << c.text;
}

TEST_F(LocalizationTest, GameLocalesLoadCleanly) {
    Localization::Reset();
    // A stored language choice would otherwise decide the selection, and the English check below
    // needs the default.
    Prefs::DeleteAll();
    Localization& loc = Localization::Get();
    ASSERT_GE(loc.Locales().size(), 2u);
    EXPECT_EQ(loc.DefaultLocale()->code, "en");
    EXPECT_EQ(log().Count(LogLevel::Error), 0u) << log().Dump();
    // Loading warns about keys that a locale is missing, so an English text added without its
    // translations fails here.
    EXPECT_FALSE(log().Contains(LogLevel::Warning, "lacks")) << "every English text is translated\n" << log().Dump();
    EXPECT_EQ(loc.GetString("ui-close"), "Close");
    loc.SelectLocale("de");
    EXPECT_EQ(loc.GetString("ui-close"), "Schließen");
}
