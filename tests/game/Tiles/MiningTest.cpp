// Mining with a scripted random source: crits, the loot skills, chains,
// forwarding to a covering tile, the order of a break and strikes.
#include <string>
#include <vector>

#include "TileFixture.h"
#include "game/Events/GameEvent.h"
#include "game/Events/GameEventListener.h"
#include "game/Events/IntEvent.h"
#include "game/Events/IntGameEventListener.h"
#include "game/Generation/CellSync.h"

namespace tile_test {
namespace {

// Hits hand-placed rocks while the random draws are scripted, then checks what broke, what dropped
// and which events were raised. The constructor gives the rock a fixed table of one a and three b,
// and MakeMine lays the grid and hands the skills to the tiles' shared part. A case unlocks its
// skills and queues its draws before the hit, because the hit consumes them. Results are read from
// the broken list, from the loot manager's drops or from listeners wired in the test.
class TileMiningTest : public TileTest {
protected:
    TileMiningTest() {
        a.itemId = "a";
        b.itemId = "b";
        table.loot[&a] = 1;
        table.loot[&b] = 3;
        rock.lootTable = &table;
        manager = UseLootManager();
    }
    void SetUpTile(TileDestroyable* t) {
        // The hand-placed tiles point at one Shared, so these writes reach all of them and
        // repeating them for each tile changes nothing. Fields not named here keep what a test
        // gave them.
        TileDestroyable::Shared& s = *t->shared;
        s.gamblerSkill1 = gambler1;
        s.beginnersLuckSkill = beginnersLuck;
        s.luckyCrit = luckyCrit;
        s.chainReactionSkill2 = chain2;
        s.chainReactionSkill3 = chain3;
        s.explosiveStrikeSkill = explosive;
        s.gamblerTriggeredEvent = &gamblerRaised;
    }
    void MakeMine(const std::vector<std::string>& rows) {
        MakeGrid(rows);
        for (auto* t : tiles) SetUpTile(t);
        LevelManager::HasMined = true;  // beginner's luck only where a case asks for it
    }

    game::ItemScriptableObject a, b;
    FixedLoot table;
    game::LootManager* manager = nullptr;
    game::GameEvent gamblerRaised;
    // The base class is complete before these initialisers run, so Skill can already store into
    // ownedSkills.
    game::SkillSO* gambler1 = Skill("gambler1");
    game::SkillSO* beginnersLuck = Skill("beginnersLuck");
    game::SkillSO* luckyCrit = Skill("luckyCrit");
    game::SkillSO* chain2 = Skill("chainReaction2");
    game::SkillSO* chain3 = Skill("chainReaction3");
    game::SkillSO* explosive = Skill("explosiveStrike");
};

TEST_F(TileMiningTest, LootSkillsMultiplyTheRolledCounts) {
    struct Case {
        const char* name;
        std::vector<game::SkillSO*> skills;
        bool firstBreakOfFloor;
        float damage;
        std::vector<float> draws;
        // The expected totals for the fixture's items of the same names; inside the loop, &a is
        // the item and c.a its count.
        int a, b;
    };
    // The factors multiply: a crit gives 2, beginner's luck 3 and the gambler 3. With everything
    // on, that is 2 x 3 x 3 = 18, so one a becomes 18 and three b become 54. The gambler wins on a
    // draw of 0.05 and loses on 0.06.
    const Case cases[] = {
        {"no skill", {}, false, 3, {}, 1, 3},
        {"lucky crit without a crit", {luckyCrit}, false, 3, {}, 1, 3},
        {"lucky crit on a crit", {luckyCrit}, false, TileDestroyable::CRIT_DAMAGE, {}, 2, 6},
        {"beginner's luck on the first break", {beginnersLuck}, true, 3, {}, 3, 9},
        {"beginner's luck later", {beginnersLuck}, false, 3, {}, 1, 3},
        {"gambler rolls", {gambler1}, false, 3, {0.05f}, 3, 9},
        {"gambler misses", {gambler1}, false, 3, {0.06f}, 1, 3},
        {"everything", {gambler1, beginnersLuck, luckyCrit}, true, TileDestroyable::CRIT_DAMAGE, {0}, 18, 54},
    };
    for (const Case& c : cases) {
        skills.skillStates.clear();
        // The empty list unlocks nothing; the call is there for MakeInstance, and the case's own
        // skills go into the map next.
        Unlock(std::initializer_list<game::SkillSO*>{});
        for (auto* s : c.skills) skills.skillStates[s->skillId] = true;
        // Drops of the previous case would otherwise be added to this one's totals.
        manager->activeObjects.clear();
        MakeMine({"#####", "#.R.#", "#####"});
        LevelManager::HasMined = !c.firstBreakOfFloor;
        for (float f : c.draws) random().PushFloat(f);
        // A damage of 3 equals the rock's full hit points, so even the weakest case breaks it in
        // one hit and rolls the loot once.
        tiles[0]->OnInteract(CellOf(tiles[0]), c.damage);
        auto dropped = Dropped(*manager);
        EXPECT_EQ(dropped[&a], c.a) << c.name;
        EXPECT_EQ(dropped[&b], c.b) << c.name;
    }
}

TEST_F(TileMiningTest, GamblerRaisesItsChannelOncePerKind) {
    Unlock({gambler1});
    game::ItemScriptableObject third;
    third.itemId = "c";
    table.loot[&third] = 2;
    MakeMine({"#####", "#.R.#", "#####"});
    int raised = 0;
    auto* go = engine::GameObject::Create("Listener");
    go->SetActive(false);
    auto* listener = go->AddComponent<game::GameEventListener>();
    listener->Event = &gamblerRaised;
    listener->Response = [&raised] { ++raised; };
    go->SetActive(true);
    random().PushFloat(0);
    tiles[0]->OnDamage(10);
    // One raise for each of the kinds a, b and c, not for each item: the table's counts of 1, 3
    // and 2 do not matter.
    EXPECT_EQ(raised, 3);
}

TEST_F(TileMiningTest, InitClearsTheCritOfTheLastHit) {
    Unlock({luckyCrit});
    MakeMine({"#####", "#.R.#", "#####"});
    tiles[0]->OnInteract(CellOf(tiles[0]), TileDestroyable::CRIT_DAMAGE);
    EXPECT_TRUE(tiles[0]->wasCrit);
    // The flag outlives the break, so a reused tile would carry the crit into its next loot roll
    // if Init did not clear it.
    tiles[0]->Init(&rock);
    EXPECT_FALSE(tiles[0]->wasCrit);
}

// A field of rock where every chain roll succeeds: how many tiles break.
struct ChainCase {
    const char* name;
    bool recursive;
    bool byExplosion;
    // Includes the tile that was hit, so ten links make 11. The field holds 15 rocks, so the chain
    // stops at its limit and not for want of tiles.
    size_t breaks;
};

TEST_F(TileMiningTest, ChainsAreBoundedAndNeverStartedByExplosions) {
    const ChainCase cases[] = {
        {"one link", false, false, 2},
        {"recursive: ten links at most", true, false, 11},
        {"an explosion never chains", true, true, 1},
    };
    rock.lootTable = nullptr;  // drops would take the scripted draws
    for (const ChainCase& c : cases) {
        skills.skillStates.clear();
        Unlock({chain2});
        if (c.recursive) skills.skillStates[chain3->skillId] = true;
        broken->clear();
        MakeMine({"#######", "#RRRRR#", "#RRRRR#", "#RRRRR#", "#######"});
        // More draws than the longest chain needs; the rest are drained at the end of the loop so
        // they cannot leak into the next case.
        for (int i = 0; i < 40; ++i) random().PushFloat(0);
        // Tiles are stored row by row, five to a row here, so index 7 is the middle rock, with
        // neighbours on all sides.
        if (c.byExplosion) tiles[7]->OnDamageNoChain(100);
        else tiles[7]->OnDamage(100);
        EXPECT_EQ(broken->size(), c.breaks) << c.name;
        while (!random().Exhausted()) engine::Random::value();
    }
}

TEST_F(TileMiningTest, ACoveredTilePassesItsHitsToTheCover) {
    MakeMine({"######", "#.RR.#", "######"});
    TileDestroyable* under = tiles[0];
    TileDestroyable* cover = tiles[1];
    // The key comes from the cover's position, so its entry must be erased before the cover is
    // moved onto the other tile.
    LevelManager::Tiles.Erase(LevelManager::GetGridPosition(cover->transform()->position()));
    cover->isOverwrite = true;
    cover->transform()->SetPosition(under->transform()->position());
    under->overwriteObject = cover->gameObject();
    under->OnDamage(1);
    EXPECT_FLOAT_EQ(under->hitPoints, 3);
    EXPECT_FLOAT_EQ(cover->hitPoints, 2);
    engine::Destroy(cover->gameObject());
    // Lets the destruction take effect; from then on the tile below takes its own hits and goes
    // from 3 to 2.
    Step();
    under->OnDamage(1);
    EXPECT_FLOAT_EQ(under->hitPoints, 2);
}

TEST_F(TileMiningTest, ABreakRunsItsStepsInOrder) {
    MakeMine({"#####", "#.R.#", "#####"});
    TileDestroyable* t = tiles[0];
    Cell* cell = CellOf(t);
    std::vector<std::string> seen;
    // MakeMine set this to true; it has to start false for the test to see when the break sets it.
    LevelManager::HasMined = false;
    auto quest = TileDestroyable::OnTileDestroyedStatic.Subscribe([&](game::TileScriptableObject* def) {
        // Each suffix is added only if that step has already happened, so the text is a snapshot
        // of the break at this moment. Two active drops mean one object per kind, whatever the
        // counts.
        seen.push_back(std::string("quest ") + (def == &rock ? "rock" : "?") + (cell->Tile == Cell::Tiles::Empty ? " cleared" : "") +
                       (manager->activeObjects.size() == 2 ? " dropped" : "") + (t->disabled ? " parked" : ""));
    });
    auto own = t->OnTileDestroyed.Subscribe([&] { seen.push_back(LevelManager::HasMined ? "own mined" : "own"); });
    t->OnDamage(5);
    ASSERT_EQ(broken->size(), 1u);
    EXPECT_TRUE(t->disabled) << "parked before the channel is raised";
    // The cell is cleared and the loot dropped before the static event, the tile's own event
    // follows, and both come before parking and HasMined.
    EXPECT_EQ(seen, (std::vector<std::string>{"quest rock cleared dropped", "own"}));
    EXPECT_TRUE(LevelManager::HasMined);
}

TEST_F(TileMiningTest, AnExplosiveStrikeBreaksItsOwnTargetOnce) {
    Unlock({explosive});
    MakeMine({"#####", "#.R.#", "#####"});
    random().PushFloat(0.0f);  // the strike rolls
    tiles[0]->OnInteract(CellOf(tiles[0]), 2.0f);  // 2 x 3 from the blast breaks the rock
    // The strike's 2 damage cannot break 3 hit points alone, so the blast must reach the struck
    // tile too, yet only one break is reported.
    EXPECT_EQ(broken->size(), 1u);
    EXPECT_TRUE(tiles[0]->disabled);
}

TEST_F(TileMiningTest, EveryHitMakesHeat) {
    game::IntEvent heat;
    int total = 0;
    auto* go = engine::GameObject::Create("Heat");
    go->SetActive(false);
    auto* listener = go->AddComponent<game::IntGameEventListener>();
    listener->Event = &heat;
    listener->Response = [&total](int32_t v) { total += v; };
    go->SetActive(true);
    MakeMine({"#####", "#.R.#", "#####"});
    tiles[0]->shared->generateHeatEvent = &heat;
    tiles[0]->OnDamage(1);
    tiles[0]->OnDamage(1);
    tiles[0]->OnDamage(1);
    tiles[0]->OnDamage(1);  // broken: refused
    // Three accepted hits at 10 each, including the one that breaks the rock; the refused fourth
    // adds nothing.
    EXPECT_EQ(total, 30);
}

}  // namespace
}  // namespace tile_test
