// Whole floors: a seed reproduces its floor, and every floor of the seed table
// keeps the invariants the rest of the cave relies on.
#include <deque>

#include "engine/assets/AssetRegistry.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/scene/World.h"
#include "game/Generation/CaveDataScriptableObject.h"
#include "GenerationFixture.h"

namespace generation_test {
namespace {

using game::RoomGenerator;

// The test parameter: a cave variant and the name under which its data is looked up. The two must
// belong together, since SetUp applies both.
struct CaveCase {
    LevelManager::CaveVariants variant;
    const char* caveData;
};

// GoogleTest finds this by argument-dependent lookup, so it has to live in the namespace of
// CaveCase. Without it a failing parameter is printed as raw bytes.
void PrintTo(const CaveCase& c, std::ostream* os) { *os << c.caveData; }

const CaveCase kCaves[] = {
    {LevelManager::CaveVariants::Default, "Cave Data Default"}, {LevelManager::CaveVariants::Dungeon, "Cave Data Dungeon"},
    {LevelManager::CaveVariants::Jungle, "Cave Data Jungle"},   {LevelManager::CaveVariants::Frozen, "Cave Data Frozen"},
    {LevelManager::CaveVariants::Lava, "Cave Data Lava"},
};
// The list includes a negative seed, so code that assumes seeds are positive gets exercised too.
const int kSeeds[] = {1, 7, 42, 1234, 99999, -5, 2026, 31337};

// An empty object that does nothing when built. It has static lifetime because the gimmick data
// keeps its address.
const engine::Template kGimmick{"Gimmick", [](engine::GameObject&) {}};

class FloorGenerationTest : public GenerationTest, public ::testing::WithParamInterface<CaveCase> {
protected:
    // The content is loaded first, since the lookup by name below needs a filled registry. A fatal
    // failure here makes GoogleTest skip the test body.
    void SetUp() override {
        LoadGameContent();
        auto& registry = engine::AssetRegistry::Get();
        generator->caveData = registry.Find<game::CaveDataScriptableObject>(GetParam().caveData);
        ASSERT_NE(generator->caveData, nullptr);
        LevelManager::CaveVariant = GetParam().variant;
        auto& g = generator->gimmicksData;
        // All six gimmicks get a prefab and a count range of 1 to 4, so placing them takes part in
        // the floors under test.
        g.sawBladePrefab = g.explosiveBarrelPrefab = g.dartTrapPrefab = &kGimmick;
        g.trapBushPrefab = g.gasBushPrefab = g.coverBushPrefab = &kGimmick;
        g.sawBladeCountRange = g.explosiveBarrelCountRange = g.dartTrapCountRange = {1, 4};
        g.trapBushCountRange = g.gasBushCountRange = g.coverBushCountRange = {1, 4};
    }

    // The assertion leaves this helper only, not the test that called it.
    void UseSettings(const char* name) {
        generator->settings = engine::AssetRegistry::Get().Find<game::GenerationSettingsScriptableObject>(name);
        ASSERT_NE(generator->settings, nullptr) << name;
    }

    // Turning randomSeed off makes the generator use the seed passed in. The setting stays off
    // afterwards, so a test that wants a drawn seed has to turn it on again.
    std::string Generate(int seed) {
        generator->randomSeed = false;
        generator->seed = seed;
        generator->FullGenerate(false);
        return Snapshot();
    }
};

// Cells reachable from `from` through floor; `throughCracked` also crosses
// destructible walls.
std::vector<char> Reach(const Cell* from, bool throughCracked) {
    const int w = LevelManager::xLength, h = LevelManager::yLength;
    // One flag per cell at index x * h + y. On a grid 10 high, cell (2, 3) is flag 23. With no
    // start cell the flags stay 0, so nothing counts as reached.
    std::vector<char> seen(static_cast<size_t>(w * h), 0);
    if (!from) return seen;
    std::deque<const Cell*> queue{from};
    seen[static_cast<size_t>(from->x * h + from->y)] = 1;
    const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!queue.empty()) {
        const Cell* c = queue.front();
        queue.pop_front();
        for (auto& s : d) {
            // The neighbour can be null beyond the edge, which ends the search there. Cells are
            // marked when queued, so none is queued twice.
            const Cell* n = LevelManager::LevelGrid.Get(c->x + s[0], c->y + s[1]);
            if (!n || seen[static_cast<size_t>(n->x * h + n->y)]) continue;
            // The start cell itself never goes through this test; it counts as reached whatever
            // its type.
            if (n->Type != Cell::Types::Floor && !(throughCracked && n->destructible)) continue;
            seen[static_cast<size_t>(n->x * h + n->y)] = 1;
            queue.push_back(n);
        }
    }
    return seen;
}

bool Reached(const std::vector<char>& seen, const Cell* c) {
    // A null cell counts as unreached. The index uses the current grid height, so the flags must
    // come from the floor that is loaded now.
    return c && seen[static_cast<size_t>(c->x * LevelManager::yLength + c->y)];
}

// Fatal checks leave only this function, so callers must test HasFatalFailure before they go on to
// another floor. The ring is checked first, and the null checks come before the searches that
// start at the entrance.
void ExpectInvariants(const RoomGenerator& generator, const std::string& where) {
    const std::string picture = where + Picture();
    for (int x = 0; x < LevelManager::xLength; ++x)
        for (int y = 0; y < LevelManager::yLength; ++y) {
            // Skips the inside of the grid, so just the outer ring is checked. Void is as good as
            // wall there.
            if (x != 0 && y != 0 && x != LevelManager::xLength - 1 && y != LevelManager::yLength - 1) continue;
            ASSERT_NE(LevelManager::LevelGrid.At(x, y).Type, Cell::Types::Floor)
                << "floor on the outer ring at (" << x << ", " << y << ")" << picture;
        }
    ASSERT_NE(LevelManager::entrance, nullptr) << picture;
    ASSERT_NE(LevelManager::exit, nullptr) << picture;
    EXPECT_NE(LevelManager::entrance, LevelManager::exit) << "entrance is the exit" << picture;

    // This search doesn't cross cracked walls, so the exit, the lever and the chests must be
    // reachable without breaking anything.
    const auto reach = Reach(LevelManager::entrance, false);
    EXPECT_TRUE(Reached(reach, LevelManager::exit)) << "exit unreachable" << picture;
    if (LevelManager::LevelVariant == LevelManager::LevelVariants::Lever) {
        ASSERT_NE(LevelManager::lever, nullptr) << picture;
        EXPECT_TRUE(Reached(reach, LevelManager::lever)) << "lever unreachable" << picture;
    }
    for (const Cell* chest : generator.chests)
        EXPECT_TRUE(Reached(reach, chest)) << "chest at (" << chest->x << ", " << chest->y << ") unreachable" << picture;

    // A secret room is pinned from both sides: the plain search must miss each of its cells, and
    // the one that crosses destructible walls must find them. The first check alone would also
    // pass for a room with no way in.
    if (!generator.secretRoomTiles.empty()) {
        for (const Cell* c : generator.secretRoomTiles)
            ASSERT_FALSE(Reached(reach, c)) << "secret room open at (" << c->x << ", " << c->y << ")" << picture;
        const auto cracked = Reach(LevelManager::entrance, true);
        for (const Cell* c : generator.secretRoomTiles)
            EXPECT_TRUE(Reached(cracked, c)) << "secret room not behind its cracked wall" << picture;
    }

    auto map = LevelManager::lightMap;
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->width(), LevelManager::xLength) << picture;
    EXPECT_EQ(map->height(), LevelManager::yLength) << picture;
    // The shaders must hold the very texture of this floor, sized one texel per cell. A texture
    // left from the previous floor would fail here even if its size matched.
    EXPECT_EQ(engine::ShaderGlobals::GetTexture(RoomGenerator::LightMap), map);
    EXPECT_EQ(engine::ShaderGlobals::GetVector(RoomGenerator::RoomSize),
              (engine::Vector4{static_cast<float>(LevelManager::xLength), static_cast<float>(LevelManager::yLength), 0, 0}));
}

TEST_P(FloorGenerationTest, SameSeedGivesTheSameFloorCellForCell) {
    for (const char* kind : {"GenerationSettings Default", "GenerationSettings Deep Lever"}) {
        UseSettings(kind);
        // The variant is static and outlasts a floor, so it is set again for each settings object
        // and follows from its name.
        LevelManager::LevelVariant = std::string(kind).find("Lever") != std::string::npos
                                         ? LevelManager::LevelVariants::Lever
                                         : LevelManager::LevelVariants::Default;
        for (int seed : kSeeds) {
            // The floor built in between shows up state that leaks from one generation to the
            // next. Two runs back to back could agree by both starting from the same leftovers.
            const std::string first = Generate(seed);
            Generate(seed + 1);  // something else in between
            EXPECT_EQ(first, Generate(seed)) << kind << " seed " << seed;
        }
    }
}

TEST_P(FloorGenerationTest, StoredRandomSeedReproducesTheFloor) {
    UseSettings("GenerationSettings Default");
    generator->randomSeed = true;
    // The seeds come from the engine's random stream, so fixing its state makes the three drawn
    // seeds the same on each run.
    engine::Random::InitState(77);
    for (int floor = 0; floor < 3; ++floor) {
        // Generate turned this off at the end of the previous round. Without setting it again,
        // rounds two and three would reuse the stored seed and draw none.
        generator->randomSeed = true;
        generator->FullGenerate(false);
        const std::string drawn = Snapshot();
        // The drawn seed must be published as well as used, because the stored value is what
        // rebuilds the floor.
        ASSERT_EQ(LevelManager::seed, generator->seed);
        const int stored = LevelManager::seed;
        EXPECT_EQ(drawn, Generate(stored)) << "floor " << floor << " seed " << stored;
    }
}

// Four settings with eight seeds make 32 floors for each cave.
TEST_P(FloorGenerationTest, SeedTableKeepsTheInvariants) {
    const std::pair<const char*, LevelManager::LevelVariants> kinds[] = {
        {"GenerationSettings Default", LevelManager::LevelVariants::Default},
        {"GenerationSettings Lever", LevelManager::LevelVariants::Lever},
        {"GenerationSettings Deep", LevelManager::LevelVariants::Default},
        {"GenerationSettings Deep Lever", LevelManager::LevelVariants::Lever},
    };
    for (auto [kind, variant] : kinds) {
        UseSettings(kind);
        LevelManager::LevelVariant = variant;
        for (int seed : kSeeds) {
            Generate(seed);
            ExpectInvariants(*generator, std::string(kind) + " seed " + std::to_string(seed));
            // A fatal failure may mean a missing entrance or light map, so the test stops there
            // and doesn't repeat the failure for the seeds that follow.
            if (HasFatalFailure()) return;
        }
    }
}

TEST_P(FloorGenerationTest, SecretRoomsStaySealed) {
    // Every floor tries for a secret room, so the seed table meets many.
    UseSettings("GenerationSettings Default");
    auto* s = generator->settings;
    s->secretRoomChance = 1;
    int rooms = 0;
    for (int seed = 0; seed < 40; ++seed) {
        Generate(seed);
        if (!generator->secretRoomTiles.empty()) ++rooms;
        ExpectInvariants(*generator, "secret seed " + std::to_string(seed));
        if (HasFatalFailure()) return;
    }
    // ExpectInvariants skips its secret-room checks when a floor has no such room. At least one of
    // the 40 floors must have one, or this test would prove nothing.
    EXPECT_GT(rooms, 0);
}

INSTANTIATE_TEST_SUITE_P(Caves, FloorGenerationTest, ::testing::ValuesIn(kCaves),
                         [](const ::testing::TestParamInfo<CaveCase>& info) {
                             // The variant's name becomes the test's suffix. GoogleTest needs
                             // these suffixes to be unique and free of spaces, so the asset names,
                             // which contain spaces, wouldn't do.
                             return std::string(engine::EnumToName(info.param.variant));
                         });

// Settings no content file may carry still end with a floor or a logged error.
class AdversarialSettingsTest : public GenerationTest {};

TEST_F(AdversarialSettingsTest, GenerationEnds) {
    struct Case {
        const char* what;
        int width, height;
        float fill;
    };
    const Case cases[] = {
        {"3 x 3", 3, 3, 0.4f}, {"5 x 50", 5, 50, 0.4f}, {"50 x 5", 50, 5, 0.4f},
        {"fill 0", 50, 50, 0.0f}, {"fill 0.9", 50, 50, 0.9f}, {"fill 0.9 on 10 x 10", 10, 10, 0.9f},
    };
    for (const Case& c : cases) {
        log().Clear();
        settings.mapWidth = c.width;
        settings.mapHeight = c.height;
        settings.fillPercentage = c.fill;
        for (int seed : {3, 11}) {
            generator->seed = seed;
            generator->FullGenerate(false);
            const std::string where = std::string(c.what) + " seed " + std::to_string(seed) + Picture();
            // Even when no usable floor comes out, a main room must exist and the grid must have
            // the requested width.
            ASSERT_NE(generator->mainRoom, nullptr) << where;
            ASSERT_EQ(LevelManager::xLength, c.width);
            // The null checks come first, and an entrance that is also the exit doesn't count as
            // usable. Such a floor is accepted only with a logged error.
            const bool usable = LevelManager::entrance && LevelManager::exit && LevelManager::entrance != LevelManager::exit &&
                                Reached(Reach(LevelManager::entrance, false), LevelManager::exit);
            EXPECT_TRUE(usable || log().Count(engine::LogLevel::Error) > 0) << where << log().Dump();
            EXPECT_EQ(LevelManager::lightMap->width(), c.width);
        }
    }
}

// A 3 x 3 map has a single cell inside its outer ring, 1 of 9 or about 0.11 of the map. A fill of
// 0.9 can't be met, so carving needs a limit to end at all.
TEST_F(AdversarialSettingsTest, UnreachableFillStopsWithAnError) {
    settings.mapWidth = 3;
    settings.mapHeight = 3;
    settings.fillPercentage = 0.9f;
    generator->FullGenerate(false);
    EXPECT_TRUE(log().Contains("Carving stopped after")) << log().Dump();
}

TEST_F(AdversarialSettingsTest, NoRoomCarvesAgainThenFallsBackToACentreRoom) {
    settings.fillPercentage = 0;  // the lone centre cell never survives smoothing
    generator->FullGenerate(false);
    // One warning for each new attempt, so the count shows that all the retries were used before
    // the fallback.
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), static_cast<size_t>(RoomGenerator::RoomRetries)) << log().Dump();
    EXPECT_TRUE(log().Contains("small room is carved at the centre")) << log().Dump();
    ASSERT_NE(generator->mainRoom, nullptr);
    // The fallback has 25 cells, as many as a 5 x 5 square, and has to meet the same invariants as
    // a carved floor.
    EXPECT_EQ(generator->mainRoom->roomSize, 25);
    ExpectInvariants(*generator, "fallback");
}

// A fill of 0 sends both runs through the retries. If a retry drew its seed from anywhere but the
// floor seed, the two snapshots could differ.
TEST_F(AdversarialSettingsTest, RetryIsSeededFromTheFloorSeed) {
    settings.fillPercentage = 0;
    generator->seed = 5;
    generator->FullGenerate(false);
    const std::string first = Snapshot();
    generator->FullGenerate(false);
    EXPECT_EQ(first, Snapshot());
    // The published seed stays the one asked for, whatever the retries use, so storing it still
    // leads back to this floor.
    EXPECT_EQ(LevelManager::seed, 5);
}

}  // namespace
}  // namespace generation_test

namespace generation_test {
namespace {

// A stored seed must keep giving its floor from one version to the next:
// these floors were recorded once and pin the order of every draw.
class KnownSeedsTest : public GenerationTest {};

TEST_F(KnownSeedsTest, KnownSeedsKeepTheirFloors) {
    struct Case {
        LevelManager::LevelVariants variant;
        int seed;
        uint64_t hash;
    };
    const Case cases[] = {
        {LevelManager::LevelVariants::Default, 42, 15264667105378040383ull},
        {LevelManager::LevelVariants::Default, -9, 8923877301217285850ull},
        {LevelManager::LevelVariants::Lever, 3, 7110280331932837206ull},
        {LevelManager::LevelVariants::Lever, 1000, 11012909240654579011ull},
    };
    // These two settings are part of the recorded input. Changing either, or the fixture's
    // defaults, calls for new hashes even if the generator stays the same.
    settings.secretRoomChance = 1;
    settings.flowerSpawnChance = 0.5f;
    for (const Case& c : cases) {
        LevelManager::LevelVariant = c.variant;
        generator->seed = c.seed;
        generator->FullGenerate(false);
        // The snapshot is folded into 64 bits by xor and then multiply, one byte at a time. The
        // recorded hashes depend on this start value and multiplier, so neither can change alone.
        uint64_t h = 1469598103934665603ull;
        for (char ch : Snapshot()) {
            // The cast keeps the hash the same on platforms where char is signed, as a negative
            // byte would otherwise set all the upper bits. The multiplication wraps at 64 bits,
            // which is well defined for unsigned types.
            h ^= static_cast<unsigned char>(ch);
            h *= 1099511628211ull;
        }
        // Adding, dropping or moving a single draw can alter the floor and so the hash. The hash
        // says only that something changed, so the picture is printed to show the floor.
        EXPECT_EQ(h, c.hash) << "seed " << c.seed << Picture();
    }
}

}  // namespace
}  // namespace generation_test
