// A seed builds one floor: the same objects, places, turns and kinds, from
// the same draws. Every cave's content yields a tile on every floor.
#include <map>
#include <sstream>
#include <typeinfo>

#include "BuildFixture.h"
#include "engine/assets/AssetRegistry.h"
#include "game/Tiles/TileChest.h"

namespace build_test {
namespace {

// Runs full generations on real game content and turns each result into comparable data. Generate
// seeds the generator, builds, and returns the text from Describe together with the recorded
// random draws. Two runs of one seed can then be compared both by what stands on the floor and by
// how it was drawn.
class FloorSeedTest : public BuildTest {
protected:
    void SetUp() override {
        // Content has to be loaded before the registry lookups below can find any of it.
        LoadGameContent();
        auto& registry = engine::AssetRegistry::Get();
        generator->caveData = registry.Find<game::CaveDataScriptableObject>("Cave Data Default");
        ASSERT_NE(generator->caveData, nullptr);
        generator->settings = registry.Find<game::GenerationSettingsScriptableObject>("GenerationSettings Default");
        // Falls back on the fixture's own settings when the content holds none under that name, so
        // the generator has settings either way.
        if (!generator->settings) generator->settings = &settings;
        // With a random seed the generator would not keep to the one Generate hands it, and runs
        // could not be repeated.
        generator->randomSeed = false;
    }

    std::string Describe() {
        std::ostringstream out;
        // Sorting by cell keeps the text independent of the order in which the tile map lists its
        // entries, so only real differences show.
        std::map<std::pair<int, int>, std::string> placed;
        for (auto& [cell, handle] : LevelManager::Tiles) {
            game::ITile* tile = handle.Get();
            if (!tile) continue;
            std::ostringstream s;
            engine::Transform* t = tile->GetGameObject()->transform();
            const engine::Vector3 p = t->position(), f = t->forward();
            s << typeid(*tile).name() << " @" << p.x << "," << p.z << " f" << f.x << "," << f.z;
            // The data's name tells apart tiles that share one class; a dash stands for a tile
            // without data.
            if (auto* d = dynamic_cast<game::TileDestroyable*>(tile)) s << " " << (d->tileData ? d->tileData->name : "-");
            placed[{cell.x, cell.y}] = s.str();
        }
        for (auto& [cell, text] : placed) out << cell.first << "," << cell.second << " " << text << "\n";
        // Only the first wallObjectCount entries are read; the count, not the size of the list,
        // bounds the walls of this floor.
        for (int i = 0; i < builder->wallObjectCount; ++i) {
            game::WallSetter* w = builder->wallObjects[static_cast<size_t>(i)].Get();
            const engine::Vector3 p = w->transform()->position(), f = w->transform()->forward();
            out << "wall " << p.x << "," << p.z << " f" << f.x << "," << f.z << (w->specialWall ? " special" : "")
                << (w->destructible ? " cracked" : "") << "\n";
        }
        out << "ground " << builder->groundMap->TileCount() << " grass " << builder->grassMap->TileCount() << "\n";
        return out.str();
    }

    struct Run {
        std::string floor;
        std::vector<engine::RandomCall> draws;
    };
    Run Generate(int seed) {
        // Clears the record first, so draws holds this run's calls alone and can be compared index
        // by index.
        random().ClearCalls();
        generator->seed = seed;
        generator->FullGenerate(false);
        return {Describe(), random().Calls()};
    }
};

TEST_F(FloorSeedTest, OneSeedBuildsOneFloor) {
    for (int seed : {3, 1234, -77}) {
        const Run first = Generate(seed);
        // A different floor is built in between, so anything it leaves behind that leaks into the
        // next build would make the repeat differ.
        Generate(seed + 1);
        const Run again = Generate(seed);
        EXPECT_EQ(first.floor, again.floor) << seed;
        // Must stop the test on a mismatch, because the loop below indexes both lists by the first
        // one's length.
        ASSERT_EQ(first.draws.size(), again.draws.size()) << seed;
        for (size_t i = 0; i < first.draws.size(); ++i) {
            EXPECT_EQ(first.draws[i].kind, again.draws[i].kind) << seed << " draw " << i;
            EXPECT_EQ(first.draws[i].result, again.draws[i].result) << seed << " draw " << i;
        }
        // Two empty floors would also compare equal; this demands at least one destructible tile
        // in the text.
        EXPECT_NE(first.floor.find("TileDestroyable"), std::string::npos) << seed;
    }
}

TEST_F(FloorSeedTest, EveryCaveYieldsATileOnFloorsOneTenTwentyAndTwentyFive) {
    auto& registry = engine::AssetRegistry::Get();
    const std::pair<LevelManager::CaveVariants, const char*> caves[] = {
        {LevelManager::CaveVariants::Default, "Cave Data Default"}, {LevelManager::CaveVariants::Dungeon, "Cave Data Dungeon"},
        {LevelManager::CaveVariants::Jungle, "Cave Data Jungle"},   {LevelManager::CaveVariants::Frozen, "Cave Data Frozen"},
        {LevelManager::CaveVariants::Lava, "Cave Data Lava"},
    };
    for (auto& [variant, name] : caves) {
        auto* cave = registry.Find<game::CaveDataScriptableObject>(name);
        ASSERT_NE(cave, nullptr) << name;
        LevelManager::CaveVariant = variant;
        for (int f : {1, 10, 20, 25}) {
            floor.SetValue(f);
            for (const auto* list : {&cave->environmentTiles, &cave->flowerTiles}) {
                // Both statics are put back before each list, so the choice made for one list or
                // floor cannot steer the next.
                LevelManager::SetHasForcedVoidRock(false);
                LevelManager::SetVoidFarmerTarget(INT_MAX);
                EXPECT_NE(builder->ChooseTile(*generator, *list), nullptr) << name << " floor " << f;
            }
            // The braces wrap the single grass tile into a list, the form ChooseTile takes.
            EXPECT_NE(builder->ChooseTile(*generator, {cave->grassTile}), nullptr) << name << " floor " << f;
        }
    }
}

}  // namespace
}  // namespace build_test
