// Damaged and hostile content: every case must end in content errors naming
// the file (and the field where there is one), never in a crash, a hang, a
// stack overflow or a flood of lines.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ContentFiles.h"
#include "engine/text/Localization.h"
#include "support/TempDataDir.h"
#include "support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A probe asset with one field for each kind of check: a float for number range, an int with a
// lower bound, and a pair that is both bounded and ordered. The defaults pass all of them, so a
// case that sets a single field can only fail on that field.
class DamageProbe : public DataAsset {
    QUELMIRE_ASSET(DamageProbe)
public:
    float speed = 1;
    int lives = 3;
    Vector2 spread{0, 1};
    void Describe(FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("lives", lives, FieldRange::AtLeast(0));
        // The bounds apply to each half and the order to the pair as a whole: [7, 2] lies within 0
        // to 10 but fails because 7 is above 2, while [1, 12.5] is in order but fails at index 1.
        v.Field("spread", spread, FieldRange::Between(0, 10).Ordered());
    }
    void Validate(ContentErrors& errors) const override {
        // Zero passes the AtLeast(0) check on the field, so this check alone refuses it. That lets
        // a test tell an error found after loading from one found while reading the field.
        if (lives == 0) errors.Add(name, "lives", "a probe needs a life");
    }
};
// Ties the "type" text in the JSON to this class; without it even good.json would be an unknown
// type.
QUELMIRE_REGISTER_ASSET(DamageProbe)

std::string Nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Builds one valid JSON list whose n entries each cause an unknown type error. With n = 2 it gives
// [{"type": "Nope", "name": "n0"},{"type": "Nope", "name": "n1"}]; the comma goes before each
// entry but the first.
std::string ManyUnknownTypes(int n) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) s += std::string(i ? "," : "") + R"({"type": "Nope", "name": "n)" + std::to_string(i) + "\"}";
    return s + "]";
}

// A JSON file of exactly `bytes` bytes: an empty list padded with blanks.
std::string Padded(size_t bytes) { return "[]" + std::string(bytes - 2, ' '); }

// A content folder with one good asset and a locales folder, plus the damage.
class DamagedContentTest : public testing_support::TestWorld {
public:
    // Must stay above content, which is initialised from it: members are built in the order they
    // are declared.
    testing_support::TempDataDir data;
    std::string content = data / "content";

    // Also called by hand between the cases of the table test, so it has to rebuild the whole
    // folder and empty both registries, not rely on a fresh fixture. What it writes loads without
    // errors, so a failed load comes from the damage.
    void SetUp() override {
        AssetRegistry::Reset();
        Localization::Reset();
        data.Write("content/Things/good.json", R"({"type": "DamageProbe", "name": "Good"})");
        data.Write("content/locales/locales.json", R"({"default": "en", "locales": [{"code": "en"}, {"code": "de"}]})");
        // Both languages hold the same keys, so a warning about a missing translation can only
        // come from a test that removes one.
        data.Write("content/locales/en/items.json", R"({"coal": "Coal", "gold": "Gold"})");
        data.Write("content/locales/de/items.json", R"({"coal": "Kohle", "gold": "Gold"})");
    }
    // Assets and texts live in process-wide state that outlasts the fixture, so they are cleared
    // for whatever test runs next.
    void TearDown() override {
        AssetRegistry::Reset();
        Localization::Reset();
    }
    void Write(const std::string& rel, const std::string& text) { data.Write("content/" + rel, text); }
    std::string At(const std::string& rel) const { return content + "/" + rel; }
    // What the game does at start: assets, then locales.
    bool Load(ContentErrors& errors) {
        bool ok = AssetRegistry::Get().LoadDirectory(content, errors);
        // The locales are loaded on the left of &&, so they are read even when the assets failed.
        // With ok first, a bad asset would skip them and their errors would be lost.
        return Localization::LoadContent(content + "/locales", errors) && ok;
    }
};

}  // namespace

// Each row damages a fresh copy of the good folder, loads it, and looks for its expected texts
// within the collected errors. Rows share nothing but the fixture, so they can be added or
// reordered freely.
TEST_F(DamagedContentTest, EachDamageIsAnErrorNamingTheFile) {
    struct Case {
        const char* name;
        std::function<void(DamagedContentTest&)> damage;
        std::vector<std::string> expected;
    } cases[] = {
        {"nesting of 33", [](auto& t) { t.Write("Things/deep.json", Nested(33)); },
         {"Things/deep.json: is nested deeper than 32 levels"}},
        {"nesting of 100,000", [](auto& t) { t.Write("Things/deep.json", Nested(100000)); },
         {"Things/deep.json: is nested deeper than 32 levels"}},
        {"just over the size cap", [](auto& t) { t.Write("Things/big.json", Padded(ContentFiles::kMaxBytes + 1)); },
         {"Things/big.json: is larger than 8 MB (8388609 bytes)"}},
        {"symlink loop",
         [](auto& t) {
             // Link targets are relative to the folder of the link, so a.json leads to b.json and
             // back again. Both links must be reported, since each is a directory entry of its
             // own.
             fs::create_symlink("b.json", t.At("Things/a.json"));
             fs::create_symlink("a.json", t.At("Things/b.json"));
         },
         {"Things/a.json: is a symlink loop", "Things/b.json: is a symlink loop"}},
        {"dangling link", [](auto& t) { fs::create_symlink("gone.json", t.At("Things/link.json")); },
         {"Things/link.json: is a dangling link"}},
        {"FIFO", [](auto& t) { ASSERT_EQ(::mkfifo(t.At("Things/pipe.json").c_str(), 0600), 0); },
         {"Things/pipe.json: is a FIFO, not a content file"}},
        {"folder named like a file",
         [](auto& t) { t.Write("Things/box.json/inside.json", R"({"type": "DamageProbe", "name": "Inside"})"); },
         {"Things/box.json: is a folder, not a content file"}},
        {"float beyond 32 bits", [](auto& t) { t.Write("Things/p.json", R"({"type": "DamageProbe", "name": "P", "speed": 1e39})"); },
         {"Things/p.json: P.speed: number out of range for a 32-bit float: 1e+39"}},
        {"negative where a count is", [](auto& t) { t.Write("Things/p.json", R"({"type": "DamageProbe", "name": "P", "lives": -2})"); },
         {"Things/p.json: P.lives: must be at least 0, got -2"}},
        {"inverted range", [](auto& t) { t.Write("Things/p.json", R"({"type": "DamageProbe", "name": "P", "spread": [7, 2]})"); },
         {"Things/p.json: P.spread: is an inverted range: 7 is above 2"}},
        {"pair beyond its bounds", [](auto& t) { t.Write("Things/p.json", R"({"type": "DamageProbe", "name": "P", "spread": [1, 12.5]})"); },
         {"Things/p.json: P.spread[1]: must lie between 0 and 10, got 12.5"}},
        {"broken locale file", [](auto& t) { t.Write("locales/en/items.json", R"({"coal": )"); },
         {"locales/en/items.json: not valid JSON"}},
        {"locale value not a text", [](auto& t) { t.Write("locales/de/items.json", R"({"coal": 5, "gold": "Gold"})"); },
         {"locales/de/items.json: \"coal\": expected a text"}},
        {"locale list nested too deep", [](auto& t) { t.Write("locales/locales.json", Nested(40)); },
         {"locales/locales.json: is nested deeper than 32 levels"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder goes first, because SetUp only writes its own files and would leave the last
        // row's links, FIFO or deep file in place to fail this row as well.
        fs::remove_all(content);
        SetUp();
        c.damage(*this);
        ContentErrors errors;
        // good.json is still there and valid, so this also shows that one bad file is enough to
        // fail the load as a whole.
        EXPECT_FALSE(Load(errors));
        for (auto& text : c.expected) EXPECT_TRUE(errors.Contains(text)) << "wants: " << text << "\ngot:\n" << errors.ToString();
    }
}

// The other side of the limits in the table above: 32 levels against 33, and 8388608 bytes against
// 8388609.
TEST_F(DamagedContentTest, LimitsAreInclusive) {
    Write("Things/deep.json", Nested(32));
    Write("Things/big.json", Padded(ContentFiles::kMaxBytes));
    ContentErrors errors;
    // The result is not checked, as deep.json is still refused for what it holds; only the kind of
    // error matters here.
    AssetRegistry::Get().LoadDirectory(content, errors);
    EXPECT_FALSE(errors.Contains("nested deeper")) << errors.ToString();
    EXPECT_FALSE(errors.Contains("big.json")) << errors.ToString();
    // 32 levels parse; their innermost lists are simply not assets.
    EXPECT_TRUE(errors.Contains("Things/deep.json: [0]: expected an asset object")) << errors.ToString();
}

// The count covers all 10000 errors, but only the first 50 are kept as text, so broken content
// can't fill memory or the log.
TEST_F(DamagedContentTest, TenThousandErrorsReportFiftyAndCountTheRest) {
    Write("Things/many.json", ManyUnknownTypes(10000));
    ContentErrors errors;
    EXPECT_FALSE(AssetRegistry::Get().LoadDirectory(content, errors));
    EXPECT_EQ(errors.Count(), 10000u);
    EXPECT_EQ(errors.All().size(), ContentErrors::kMaxReported);
    // Entries count from 0, so [49] is the fiftieth error and the last one kept.
    EXPECT_TRUE(errors.Contains("Things/many.json: [49]type: unknown type 'Nope'"));
    std::string text = errors.ToString();
    EXPECT_NE(text.find("... and 9950 more content errors left out"), std::string::npos);
    // 50 kept errors and one summary line for the other 10000 - 50 = 9950, each ending in a
    // newline. LogAll below gives the same 51 entries.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 51);
    errors.LogAll();
    EXPECT_EQ(log().Count(LogLevel::Error), 51u);
}

TEST_F(DamagedContentTest, AMissingTranslationIsAWarningNamingBothFiles) {
    Write("locales/de/items.json", R"({"coal": "Kohle"})");
    ContentErrors errors;
    EXPECT_TRUE(Load(errors)) << errors.ToString();
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "locales/de/items.json lacks \"gold\", which locales/en/items.json has"))
        << log().Dump();
    // The key that German lacks can still be looked up, and gives the English text.
    EXPECT_EQ(Localization::Get().GetString("gold"), "Gold");
}

// Validate knows only the asset, not where it came from, so this shows that the loader adds the
// file path to errors raised after reading.
TEST_F(DamagedContentTest, PostLoadChecksNameTheFile) {
    Write("Things/probe.json", R"({"type": "DamageProbe", "name": "Probe", "lives": 0})");
    ContentErrors errors;
    EXPECT_FALSE(AssetRegistry::Get().LoadDirectory(content, errors));
    EXPECT_TRUE(errors.Contains("Things/probe.json: Probe.lives: a probe needs a life")) << errors.ToString();
}
