/*
 * Follows enemy shots from launch to their end, and checks what they hit on the way. Shoot
 * launches a shot along +x and ties it to a hit channel, on which CountPlayerHits can put a
 * counting listener; the world is then stepped, or a contact is delivered by hand. Shots are
 * watched through handles, which turn empty once the object is destroyed, so a test can ask
 * whether a shot still exists without touching a dead pointer. The last test covers the push and
 * the strike of an explosion by itself.
 */
#include <gtest/gtest.h>

#include "CreatureFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "game/Enemy/Explosion.h"
#include "game/Enemy/Projectile.h"
#include "game/Events/GameEvent.h"
#include "game/Events/GameEventListener.h"
#include "game/Skills/SkillSO.h"
#include "game/Skills/SkillsDatabase.h"

using namespace creature_test;
using game::Projectile;

namespace {

class ProjectileTest : public CreatureFixture {
protected:
    game::GameEvent playerHit;
    int playerHits = 0;

    // A shot from `from` along +x at 4 u/s against the player and walls.
    Projectile* Shoot(Vector3 from, Enemy* owner = nullptr, int layers = (1 << engine::Layers::Player) | (1 << engine::Layers::Walls)) {
        // The owner is passed last to Init and is the creature later credited with damaging the
        // player.
        engine::GameObject* go = world().Instantiate(game::CreatureTemplates::Shot(), from, {});
        auto* p = go->GetComponent<Projectile>();
        p->onDamagePlayer = &playerHit;
        p->Init(Vector3{1, 0, 0}, "shape:#ff0000", 4, 0.3f, 0.5f, nullptr, engine::LayerMask(layers), false, nullptr,
                nullptr, owner);
        return p;
    }
    // Adds one listener that counts raises of playerHit. Call it once per test, since a second
    // listener would count each hit twice.
    void CountPlayerHits() {
        world().Instantiate(engine::Template{"HitListener", [this](engine::GameObject& g) {
            auto* l = g.AddComponent<game::GameEventListener>();
            l->Event = &playerHit;
            l->Response = [this] { ++playerHits; };
        }});
    }
};

TEST_F(ProjectileTest, ShotContactsDecideWhetherItBurstsAndWhomItHurts) {
    struct Case {
        const char* name;
        bool enemyInPath;
        float playerInvulnerable;
        bool piercing;
        bool expectBurstBeforeWall;  // gone before reaching the far wall
        int expectPlayerHits;
    };
    // The invulnerable case uses 5 seconds, longer than the 1.3 + 2.5 = 3.8 seconds a case runs,
    // so the protection cannot lapse during the flight.
    const Case cases[] = {
        {"passes through creatures, bursts on the player", true, 0, false, true, 1},
        {"flies on past an invulnerable player", false, 5, false, false, 0},
        {"a piercing shot goes through the player, ends at the wall", false, 0, true, false, 1},
    };
    CountPlayerHits();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playerHits = 0;
        PlaceTarget(Cell(9, 8));
        target->SetInvulnerabilityTime(c.playerInvulnerable);
        Attr* type = Type();
        // Stays empty in the cases without a creature, and the checks on it below are then
        // skipped.
        engine::Handle<Enemy> e;
        if (c.enemyInPath) e = Spawn(type, Cell(6, 8));
        Step();
        // The creature in the path is also the owner, so the first case covers passing through the
        // one who fired.
        Projectile* p = Shoot(Cell(4, 8), e.Get());
        p->piercing = c.piercing;
        engine::Handle<Projectile> shot(p);
        // Five cells at 4 u/s: past the player, short of the border wall.
        StepSeconds(1.3f);
        EXPECT_EQ(!shot, c.expectBurstBeforeWall);
        EXPECT_EQ(playerHits, c.expectPlayerHits);
        if (e) {
            EXPECT_FLOAT_EQ(e->Health(), type->maxHealth);
        }
        if (c.expectPlayerHits && !c.piercing && e) {
            EXPECT_EQ(Enemy::LastDamagedPlayer.Get(), e.Get());
        }
        // Every shot ends: at the wall at the latest.
        StepSeconds(2.5f);
        EXPECT_FALSE(shot);
        // Creature and invulnerability are cleared here, because the next case runs in the same
        // world with the same player.
        if (e) engine::Destroy(e.Get()->gameObject());
        target->SetInvulnerabilityTime(0);
        Step();
    }
}

TEST_F(ProjectileTest, ShotsAlwaysEnd) {
    // Off the grid (a shot launched outside it) and after ten seconds in flight.
    engine::Handle<Projectile> offGrid(Shoot(Cell(30, 8)));
    Step();
    EXPECT_FALSE(offGrid);
    EXPECT_TRUE(log().Contains("destroying as failsafe"));
    Projectile* slow = Shoot(Cell(4, 4), nullptr, 1 << engine::Layers::Player);
    // With no speed and no walls in its mask, the shot neither leaves the grid nor hits rock, so
    // only the time limit can end it: still there at 9.9 seconds, gone at 10.1.
    slow->speed = 0;
    engine::Handle<Projectile> h(slow);
    StepSeconds(9.9f);
    EXPECT_TRUE(h);
    StepSeconds(0.2f);
    EXPECT_FALSE(h);
}

TEST_F(ProjectileTest, ASpentShotIgnoresLaterContacts) {
    CountPlayerHits();
    PlaceTarget(Cell(5, 8));
    Projectile* p = Shoot(Cell(4, 8));
    auto* playerCollider = target->gameObject()->GetComponent<engine::Collider>();
    // Contacts are delivered by hand with no step between them, so the shot object still exists
    // when the second one arrives.
    p->OnTriggerEnter(playerCollider);
    // Rules out the player's invulnerability as the reason for the single hit; what counts is that
    // the shot is already spent.
    target->SetInvulnerabilityTime(0);
    p->OnTriggerEnter(playerCollider);
    Step();
    EXPECT_EQ(playerHits, 1);
}

TEST_F(ProjectileTest, AMasterNinjaDeflectionSendsItBackToBurstOnACreature) {
    auto* amateur = Own<game::SkillSO>();
    auto* master = Own<game::SkillSO>();
    Attr* type = Type();
    // The creature stands two cells behind the launch point, on the path of a shot sent back along
    // -x.
    Enemy* e = Spawn(type, Cell(3, 8));
    Step(16);
    Projectile* p = Shoot(Cell(5, 8));
    p->amateurNinja = amateur;
    p->masterNinja = master;
    p->baseRadius = 0;  // keep the base blast to the shot's own hit
    EXPECT_FALSE(p->CanBeDamaged());
    p->OnDamage(2.7f);  // no skill: nothing
    EXPECT_FALSE(p->deflected);
    // With the master skill the sword sends it back toward the creature behind.
    master->skillId = "masterNinja";
    game::SkillsDatabase db;
    db.skills = {master};
    // The skill starts locked and is opened through UnlockSkill, so the shot sees it by way of the
    // database instance.
    db.skillStates["masterNinja"] = false;
    db.MakeInstance();
    game::SkillsDatabase::UnlockSkill("masterNinja");
    ASSERT_TRUE(p->CanBeDamaged());
    p->OnDamage(2.7f);
    EXPECT_TRUE(p->deflected);
    // The sword's 2.7 is truncated to 2, and the creature loses exactly that amount below.
    EXPECT_EQ(p->damage, 2);
    engine::Handle<Projectile> shot(p);
    StepSeconds(1);
    EXPECT_FALSE(shot);
    EXPECT_FLOAT_EQ(e->Health(), type->maxHealth - 2);
    // The database is a local, so the static instance must not keep pointing at it after the test.
    game::SkillsDatabase::Instance = nullptr;
}

TEST_F(ProjectileTest, ExplosionsPushCreaturesTwiceAsHardAndStrikeThePlayerEvenForNoDamage) {
    Attr* type = Type();
    // Without drag, and with a knockback that may last a full second, the push is still at full
    // strength when the velocity is read after one step.
    type->physicsDrag = 0;
    type->knockbackMaxDuration = 1;
    PlaceTarget(Cell(6, 8));
    Enemy* e = Spawn(type, Cell(8, 8));
    StepSeconds(0.25f);
    game::Explosion::Explode(Cell(7, 8), 3, 0, true, false);
    EXPECT_EQ(target->hits.size(), 1u);
    EXPECT_FLOAT_EQ(target->hits[0].knockback, 25);
    Step();
    // With a resistance of 2, confirmed on the next line, the expected speed is 60 / 2 = 30.
    EXPECT_NEAR(e->gameObject()->GetComponent<engine::Rigidbody>()->velocity.magnitude(), 60 / type->knockbackResistance, 1e-3f);
    EXPECT_FLOAT_EQ(type->knockbackResistance, 2);
}

}  // namespace
