// The game's own fields declare their ranges: prices, counts, hit points,
// durations and weights out of range are content errors naming file and field.
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "support/TestWorld.h"

namespace {

class ContentRangesTest : public testing_support::TestWorld {};

// Every case is a single bad asset given as JSON text, paired with the full error line that
// loading it must produce. The test goes through the registry's ordinary text loading, so a field
// that loses its declared range shows up here as a load that succeeds.
TEST_F(ContentRangesTest, OutOfRangeValuesNameFileAndField) {
    // Indexes in the expected paths count from zero. In count [5, -99999999999] the second number
    // breaks the minimum, so the error names count[1]; in [5, 2] each number is valid alone, so
    // the error names the pair. The value 1e39 is above the largest 32-bit float, about 3.4e38,
    // and is refused for that before any minimum matters.
    struct Case {
        const char* asset;
        const char* expected;
    } cases[] = {
        {R"({"type": "ItemScriptableObject", "name": "Ore", "itemValue": -5})",
         "items.json: Ore.itemValue: must be at least 0, got -5"},
        {R"({"type": "ItemScriptableObject", "name": "Ore", "itemValue": 1e39})",
         "items.json: Ore.itemValue: number out of range for a 32-bit float: 1e+39"},
        {R"({"type": "ItemScriptableObject", "name": "Ore", "smeltingLength": -1})",
         "items.json: Ore.smeltingLength: must be at least 0, got -1"},
        {R"({"type": "LootTableScriptableObject", "name": "T", "Pools": [{"rolls": [{"count": [5, -99999999999]}]}]})",
         "items.json: T.Pools[0].rolls[0].count[1]: must be at least 0, got -1e+11"},
        {R"({"type": "LootTableScriptableObject", "name": "T", "Pools": [{"rolls": [{"count": [5, 2]}]}]})",
         "items.json: T.Pools[0].rolls[0].count: is an inverted range: 5 is above 2"},
        {R"({"type": "LootTableScriptableObject", "name": "T", "Pools": [{"rollCount": -1}]})",
         "items.json: T.Pools[0].rollCount: must be at least 0, got -1"},
        {R"({"type": "TileScriptableObject", "name": "Rock", "maxHitPoints": 0})",
         "items.json: Rock.maxHitPoints: must be at least 1, got 0"},
        {R"({"type": "TileScriptableObject", "name": "Rock", "floorRanges": {"Default": [9, 3]}})",
         "items.json: Rock.floorRanges.Default: is an inverted range: 9 is above 3"},
        {R"({"type": "EnemyAttributesScriptableObject", "name": "Bat", "maxHealth": -3})",
         "items.json: Bat.maxHealth: must be at least 1, got -3"},
        {R"({"type": "UnlockableSO", "name": "U", "UnlockCosts": [{"coinCost": -10}]})",
         "items.json: U.UnlockCosts[0].coinCost: must be at least 0, got -10"},
        {R"({"type": "GenerationSettingsScriptableObject", "name": "G", "createChance": 1.5})",
         "items.json: G.createChance: must lie between 0.05 and 1, got 1.5"},
        // Post-load checks blame the field that is wrong, in the file it came from.
        {R"({"type": "GenerationSettingsScriptableObject", "name": "G", "fillPercentage": 0.95})",
         "items.json: G.fillPercentage: fillPercentage must lie between 0 and 0.9"},
        {R"({"type": "GenerationSettingsScriptableObject", "name": "G", "mapHeight": 2})",
         "items.json: G.mapHeight: the grid must be at least 3 x 3"},
    };
    for (const auto& c : cases) {
        // Names such as Ore, T and G return in several cases, so each load starts from an emptied
        // registry.
        engine::AssetRegistry::Reset();
        engine::ContentErrors errors;
        // The load must also report failure, not just record a message. The second argument
        // supplies the items.json at the front of each error.
        EXPECT_FALSE(engine::AssetRegistry::Get().LoadText(std::string("[") + c.asset + "]", "items.json", errors)) << c.asset;
        // Other errors may stand beside the expected one; only its presence is checked.
        EXPECT_TRUE(errors.Contains(c.expected)) << "wants: " << c.expected << "\ngot:\n" << errors.ToString();
    }
    // The registry is static, so it is emptied for whatever test runs next.
    engine::AssetRegistry::Reset();
}

}  // namespace
