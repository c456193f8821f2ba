// Wall looks, special pieces and cracked walls.
#include "BuildFixture.h"
#include "game/Events/GameEvent.h"
#include "game/Events/GameEventListener.h"
#include "game/Templates/CaveTemplates.h"
#include "game/Templates/TemplateRegistry.h"

namespace build_test {
namespace {

// Each test builds one wall, scripts the random numbers it will draw, calls Init and looks at the
// result. The wall is not set up by the fixture, so a test can still change the cave's chances and
// entries before Init reads them.
class WallSetterTest : public BuildTest {
protected:
    WallSetterTest() {
        // With a single entry in the list, a special wall can only be the pillar, so the tests
        // need not script which entry is picked.
        cave.specialWalls = {{game::CaveTemplates::SpecialWallPillar, 1, true, false}};
        // A single wall facing down (away from the up direction) below a room.
        MakeGrid({"#####", "#...#", "#####"});
    }
    game::WallSetter* Wall() {
        auto* go = engine::World::Get().Instantiate(*game::TemplateRegistry::Find(game::CaveTemplates::Wall));
        auto* w = go->GetComponent<game::WallSetter>();
        go->transform()->SetPosition(LevelManager::GetWorldPosition(2, 2));
        go->transform()->SetForward({0, 0, -1});
        return w;
    }
};

TEST_F(WallSetterTest, TheSpecialDrawIsAlwaysMadeAndDecidesTheLook) {
    struct Case {
        const char* name;
        bool canBeSpecial;
        float chance;
        float draw;
        bool special;
    };
    // The draw has to be below the chance: 0.0 against 0 and 0.5 against 0.5 both stay plain,
    // while 0.5 against 1 wins.
    const Case cases[] = {
        {"may not be special", false, 1, 0.0f, false},
        {"chance 0", true, 0, 0.0f, false},
        {"chance 1", true, 1, 0.5f, true},
        {"a draw of exactly the chance", true, 0.5f, 0.5f, false},
    };
    for (const Case& c : cases) {
        game::WallSetter* w = Wall();
        cave.specialChance = c.chance;
        random().PushFloat(c.draw);
        // Clearing the record here makes Calls()[0] the first draw made by Init itself.
        random().ClearCalls();
        w->Init(c.canBeSpecial, cave);
        // The draw is expected even when the wall may not be special, so that flag does not shift
        // the random numbers handed out afterwards.
        ASSERT_FALSE(random().Calls().empty()) << c.name;
        EXPECT_EQ(random().Calls()[0].kind, engine::RandomCall::Kind::Value) << c.name;
        EXPECT_EQ(static_cast<bool>(w->specialWall), c.special) << c.name;
        EXPECT_EQ(w->normalMeshes[0]->enabled(), !c.special) << c.name;
        // Set up again as a plain wall: the piece goes and the wall's own renderers return.
        cave.specialChance = 0;
        w->Init(true, cave);
        Step();
        EXPECT_FALSE(w->specialWall) << c.name;
        // ASSERT leaves the test on a wrong size, so the next line never indexes an empty list.
        ASSERT_EQ(w->wallRenderer->data.renderers.size(), 1u);
        EXPECT_EQ(w->wallRenderer->data.renderers[0].Get(), w->normalMeshes[0].Get()) << c.name;
    }
}

TEST_F(WallSetterTest, AnEntryThatMayNotFaceUpIsOnlyUsedAsTheLastPick) {
    cave.specialWalls = {{game::CaveTemplates::SpecialWallPillar, 1, true, false}};
    cave.specialChance = 1;
    game::WallSetter* w = Wall();
    // Facing up rules out the only entry, so each pick is refused and the limit on retries is
    // reached instead of an endless loop.
    w->transform()->SetForward(LevelManager::UpDirectionVector3());
    random().ClearCalls();
    w->Init(true, cave);
    // One special float, 25 picks, then the 25th is placed anyway.
    EXPECT_EQ(random().CallCount(engine::RandomCall::Kind::RangeInt), 25u);
    EXPECT_TRUE(w->specialWall);
}

TEST_F(WallSetterTest, ACrackedWallReportsTheSecretRoomOncePerSetUp) {
    game::GameEvent entered;
    int raised = 0;
    auto* go = engine::GameObject::Create("Listener");
    // The listener stays inactive until Event and Response are set, because it registers with its
    // event when it becomes enabled.
    go->SetActive(false);
    auto* l = go->AddComponent<game::GameEventListener>();
    l->Event = &entered;
    l->Response = [&raised] { ++raised; };
    go->SetActive(true);

    game::WallSetter* w = Wall();
    w->onEnterSecretRoom = &entered;
    w->Init(false, cave);
    // The collider is null here and in the calls that do report, so reporting must not depend on
    // who entered.
    w->OnTriggerEnter(nullptr);
    EXPECT_EQ(raised, 0) << "a plain wall never reports";
    w->SetDestructible(cave.crackedMaterial);
    w->OnDamage(1);
    w->OnTriggerEnter(nullptr);
    w->OnTriggerEnter(nullptr);
    EXPECT_EQ(raised, 1);
    // Init makes the wall plain and clears the once-only mark, so a wall used again can report
    // again: the count goes from 1 to 2.
    w->Init(false, cave);
    w->SetDestructible(cave.crackedMaterial);
    w->OnDamage(1);
    w->OnTriggerEnter(nullptr);
    EXPECT_EQ(raised, 2);
}

TEST_F(WallSetterTest, ParkingTwiceDoesTheWorkOnce) {
    game::WallSetter* w = Wall();
    w->Init(false, cave);
    w->DisableObject();
    EXPECT_EQ(w->transform()->position(), LevelManager::DisabledPosition);
    // The wall is moved away by hand so that a second parking that did its work again would show
    // as a jump back to DisabledPosition.
    w->transform()->SetPosition({1, 0, 1});
    w->DisableObject();
    EXPECT_EQ(w->transform()->position(), (engine::Vector3{1, 0, 1}));
    EXPECT_FALSE(w->col->enabled());
}

}  // namespace
}  // namespace build_test
