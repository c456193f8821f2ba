/*
 * Loads small JSON texts and files into the asset registry and checks field values, references
 * between assets, serials, error messages and folder queries. TestThing is the asset type
 * throughout, with fields of several kinds for the visitor to read, a counter for the load hook
 * and a rule for validation. The registry is shared between tests, so the fixture resets it before
 * and after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetRegistry.h"

using namespace engine;

namespace {

enum class Shade { Light, Dark };

}  // namespace

template <>
struct engine::EnumNames<Shade> {
    static constexpr std::pair<Shade, const char*> values[] = {{Shade::Light, "Light"}, {Shade::Dark, "Dark"}};
};

namespace {

struct Entry {
    std::string label;
    int weight = 1;
    void Describe(FieldVisitor& v) {
        v.Field("label", label);
        v.Field("weight", weight);
    }
};

class TestThing : public DataAsset {
    QUELMIRE_ASSET(TestThing)
public:
    // The default differs from zero so that a field left out of the JSON can be told from one that
    // was zeroed.
    int count = 7;
    float scale = 1.5f;
    Shade shade = Shade::Light;
    TestThing* other = nullptr;
    std::vector<Entry> entries;
    int loads = 0;
    void Describe(FieldVisitor& v) override {
        v.Field("count", count);
        v.Field("scale", scale);
        v.Field("shade", shade);
        v.Field("other", other);
        v.Field("entries", entries);
    }
    void Validate(ContentErrors& errors) const override {
        if (count < 0) errors.Add(name, "count", "must not be negative");
    }
    // Counts hook runs: a loaded asset must show 1, a fresh copy 0.
    void OnLoad() override { ++loads; }
};
QUELMIRE_REGISTER_ASSET(TestThing)

class AssetRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { AssetRegistry::Reset(); }
    void TearDown() override { AssetRegistry::Reset(); }
    AssetRegistry& reg() { return AssetRegistry::Get(); }
};

TEST_F(AssetRegistryTest, LoadsFieldsAndResolvesReferencesInAnyOrder) {
    ContentErrors errors;
    // The first asset names the second before it has been read, so the reference can only be
    // resolved once both exist.
    ASSERT_TRUE(reg().LoadText(R"([
        {"type": "TestThing", "name": "a", "other": "b", "shade": "Dark", "entries": [{"label": "x", "weight": 3}]},
        {"type": "TestThing", "name": "b", "count": 2}
    ])", "things.json", errors)) << errors.ToString();
    auto* a = reg().Find<TestThing>("a");
    auto* b = reg().Find<TestThing>("b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->other, b);
    EXPECT_EQ(a->count, 7);  // code default kept
    EXPECT_EQ(a->shade, Shade::Dark);
    ASSERT_EQ(a->entries.size(), 1u);
    EXPECT_EQ(a->entries[0].weight, 3);
    EXPECT_EQ(b->count, 2);
    EXPECT_EQ(a->loads, 1);
}

TEST_F(AssetRegistryTest, TheSerialChangesWithEveryAddAndNeverRepeatsAfterAReset) {
    std::vector<uint64_t> seen{reg().Serial()};
    reg().Create<TestThing>("a");
    seen.push_back(reg().Serial());
    ContentErrors errors;
    ASSERT_TRUE(reg().LoadText(R"({"type": "TestThing", "name": "b"})", "b.json", errors)) << errors.ToString();
    seen.push_back(reg().Serial());
    // This serial is not added to the list, since an unchanged one would count as a repeat.
    EXPECT_FALSE(reg().LoadText(R"({"type": "Nope", "name": "c"})", "c.json", errors));
    EXPECT_EQ(reg().Serial(), seen.back()) << "a refused load adds nothing";
    AssetRegistry::Reset();
    seen.push_back(reg().Serial());
    // The registry again holds one asset, as after the first Create, so a serial that restarted or
    // merely counted assets would repeat here.
    reg().Create<TestThing>("a");
    seen.push_back(reg().Serial());
    // Sorting puts equal serials side by side, which is all that adjacent_find can detect; finding
    // none proves the five recorded values differ.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

TEST_F(AssetRegistryTest, ErrorsNameFileAndFieldAndLoadNothing) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"({"type": "Nope", "name": "a"})", "f.json: [0]type: unknown type 'Nope'"},
        {R"({"type": "TestThing", "name": "a", "other": "ghost"})", "f.json: a.other: missing reference 'ghost'"},
        {R"({"type": "TestThing", "name": "a", "count": "many"})", "f.json: a.count: expected a whole number"},
        {R"({"type": "TestThing", "name": "a", "shade": "Blue"})", "a.shade: unknown value 'Blue'"},
        {R"({"type": "TestThing", "name": "a", "cuont": 1})", "a.cuont: unknown field"},
        {R"({"type": "TestThing", "name": "a", "entries": [{"weight": 1.5}]})", "a.entries[0].weight: expected a whole number"},
        {R"({"type": "TestThing", "name": "a", "count": 99999999999})", "a.count: number out of range"},
        {R"({"type": "TestThing", "name": "a", "count": -1})", "count: must not be negative"},
        {R"([{"type": "TestThing", "name": "a"}, {"type": "TestThing", "name": "a"}])", "duplicate asset name 'a'"},
        {R"({"type": "TestThing", )", "not valid JSON"},
    };
    for (auto& c : cases) {
        // Each case starts empty, so the final count of 0 shows that nothing of a refused text was
        // kept. In the duplicate case that includes the first asset, which is valid by itself.
        AssetRegistry::Reset();
        ContentErrors errors;
        std::string text = c.text;
        // Single objects are wrapped into an array; the [0] in the first expected message is the
        // position in it.
        if (text[0] != '[') text = "[" + text + "]";
        if (std::string(c.expected) == "not valid JSON") text = c.text;
        EXPECT_FALSE(reg().LoadText(text, "f.json", errors)) << c.text;
        EXPECT_TRUE(errors.Contains(c.expected)) << c.text << "\n got: " << errors.ToString();
        EXPECT_EQ(reg().Count(), 0u) << c.text;
    }
}

TEST_F(AssetRegistryTest, LoadAllAnswersByTypeAndFolderAndFreshCopiesRunNoHooks) {
    // The process id keeps test runs at the same time out of each other's files.
    auto dir = std::filesystem::temp_directory_path() / ("quelmire-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Loot" / "deep");
    std::filesystem::create_directories(dir / "Other");
    // Each stream is a temporary closed at the end of its statement, so the files are complete
    // before the directory is loaded.
    std::ofstream(dir / "Loot" / "a.json") << R"({"type": "TestThing", "name": "l1"})";
    std::ofstream(dir / "Loot" / "deep" / "b.json") << R"({"type": "TestThing", "name": "l2"})";
    std::ofstream(dir / "Other" / "c.json") << R"({"type": "TestThing", "name": "o1"})";
    ContentErrors errors;
    ASSERT_TRUE(reg().LoadDirectory(dir.string(), errors)) << errors.ToString();
    auto loot = reg().LoadAll<TestThing>("Loot");
    ASSERT_EQ(loot.size(), 2u);
    EXPECT_EQ(loot[0]->name, "l1");
    EXPECT_EQ(loot[1]->name, "l2");
    // Folders match by whole name: Lo is only a prefix of Loot.
    EXPECT_EQ(reg().LoadAll<TestThing>("Lo").size(), 0u);
    auto fresh = AssetRegistry::CreateFresh("TestThing");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(static_cast<TestThing*>(fresh.get())->loads, 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
