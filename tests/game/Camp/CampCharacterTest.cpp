// The camp character's walks, grunts, tickles and footsteps, the market's
// work item, and the decor that moves by itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioEngine.h"
#include "engine/material/Material.h"
#include "engine/render/Spline.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/DeferAwakeScope.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Camp/BugMovement.h"
#include "game/Camp/CampCharacterController.h"
#include "game/Camp/DecoManager.h"
#include "game/Camp/DecoSetter.h"
#include "game/Camp/ScaleLoop.h"
#include "game/Camp/ShakeLoop.h"
#include "game/Camp/ShopkeeperWorkItem.h"
#include "game/Dialogue/DialogueSO.h"
#include "game/Events/DialogueEventData.h"
#include "game/Events/DialogueGameEvent.h"
#include "game/Events/DialogueGameEventListener.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LootManager.h"
#include "support/TestWorld.h"

using namespace game;
using engine::AudioEngine;
using engine::GameObject;
using engine::Vector3;

namespace {

constexpr const char* kSteps = "event:/Test/Footsteps";
constexpr const char* kGrunt = "event:/Test/Grunt";

// A character at the origin with a blacksmith eight units east (a 2 s walk
// after 0.25 s) and a market to the west.
class CampCharacterTest : public testing_support::TestWorld {
protected:
    // Makes the assets that the tests share: two sounds, three animations and the dialogue
    // channel. No scene object is made here; each walking test calls Build for that, so the bug
    // and decor tests run without a character.
    CampCharacterTest() {
        auto& reg = engine::AssetRegistry::Get();
        steps = Sound("Steps", kSteps);
        grunt = Sound("Grunt", kGrunt);
        rest = reg.Create<engine::SpriteAnimation>("Rest");
        rest->frames = {"circle:#ffffff"};
        walk = reg.Create<engine::SpriteAnimation>("Walk");
        walk->frames = {"square:#ffffff"};
        hammer = reg.Create<engine::SpriteAnimation>("Hammer");
        hammer->frames = {"hexagon:#ffffff", "diamond:#ffffff"};
        hammer->fps = 4;
        channel = reg.Create<DialogueGameEvent>("Dialogue");
    }
    // The event path is set before OnLoad is called, so that whatever loading does with the
    // reference already sees it.
    AudioEventSO* Sound(const std::string& name, const char* path) {
        auto* s = engine::AssetRegistry::Get().Create<AudioEventSO>(name);
        s->eventReference = path;
        s->OnLoad();
        return s;
    }
    // Builds one station's data with two paths from the same three knots, one from the fire to the
    // station and one back. A station at x = 8 gets the knots 0, 4, 8 and the return knots 8, 4,
    // 0, so each walk runs from the start of its own spline.
    CampCharacterData Station(Vector3 to, const std::string& name) {
        CampCharacterData d;
        auto path = [&](const std::string& n, std::vector<Vector3> knots) {
            auto* c = GameObject::Create(n)->AddComponent<engine::SplineContainer>();
            c->spline = engine::Spline(std::move(knots));
            return c;
        };
        d.splineContainer = path(name, {{0, 0, 0}, to * 0.5f, to});
        d.reversedSplineContainer = path(name + "Back", {to, to * 0.5f, {0, 0, 0}});
        // This value acts as the length of the walk in seconds and not as units per second: the
        // tests find the character near x = 4 after one second of walking and at 8 after two,
        // where two units a second would need four seconds.
        d.splineSpeed = 2;
        d.startDelay = 0.25f;
        d.spriteSwitchDelay = 0.125f;
        d.idleAnimation = walk;
        d.workAnimation = hammer;
        d.gruntSounds = grunt;
        return d;
    }
    // Builds the character as Character > Bob > Sprite > Item, so the bob, the sprite's stretch
    // and the walk along the spline each have a transform of their own to move. The defer scope
    // lasts until the method returns, which lets all the references be wired before the components
    // wake.
    CampCharacterController* Build(bool withItems = false) {
        engine::DeferAwakeScope defer;
        GameObject* root = GameObject::Create("Character");
        GameObject* bob = GameObject::Create("Bob", root->transform());
        GameObject* body = GameObject::Create("Sprite", bob->transform());
        body->AddComponent<engine::SpriteRenderer>();
        auto* animator = body->AddComponent<engine::SpriteAnimator>();
        // The animator must not start by itself, because the tests check which animation the
        // controller has chosen.
        animator->playOnStart = false;
        GameObject* held = GameObject::Create("Item", body->transform());
        held->AddComponent<engine::SpriteRenderer>();
        item = held->AddComponent<ShopkeeperWorkItem>();
        item->spriteRenderer = held->GetComponent<engine::SpriteRenderer>();
        // With one item in the list, the market has just one sprite it can show, so a test can
        // expect "Rock" by name.
        if (withItems) {
            auto* rock = engine::AssetRegistry::Get().Create<ItemScriptableObject>("Rock");
            rock->itemId = "rock";
            rock->itemSprite = "Rock";
            LootManager::allItems = {rock};
        }
        c = root->AddComponent<CampCharacterController>();
        c->splineAnimator = root->AddComponent<engine::SplineFollower>();
        c->sprite = animator;
        c->spriteRenderer = body->GetComponent<engine::SpriteRenderer>();
        c->spriteTransform = body->transform();
        c->bobTransform = bob->transform();
        c->shopkeeperItemAnimation = item;
        c->footstepSounds = steps;
        c->triggerDialogue = channel;
        // At the fire the work animation is the resting one and the idle animation is the walk.
        // The tests tell the character's state from this: rest means it works at the fire, walk
        // means it is on its way or has not begun work yet.
        c->mainData.workAnimation = rest;
        c->mainData.idleAnimation = walk;
        c->blacksmithData = Station({8, 0, 0}, "Smith");
        c->shopkeeperData = Station({-8, 0, 0}, "Market");
        c->shopkeeperData.isShopkeeper = true;
        // Station gives both stations grunts; taking them from the market leaves the blacksmith as
        // the one station set up here with a grunt sound, which the grunt test relies on.
        c->shopkeeperData.gruntSounds = nullptr;
        return c;
    }
    engine::AudioRecorder& rec() { return AudioEngine::Recorder(); }
    // Counts the recorded starts of the footstep event. Parameter changes and stops are recorded
    // under other names and don't add to it, so the number is that of walks that began with
    // footsteps.
    size_t StepsStarted() { return rec().Count("start", kSteps); }
    Vector3 At() { return c->transform()->position(); }

    AudioEventSO *steps = nullptr, *grunt = nullptr;
    engine::SpriteAnimation *rest = nullptr, *walk = nullptr, *hammer = nullptr;
    DialogueGameEvent* channel = nullptr;
    ShopkeeperWorkItem* item = nullptr;
    CampCharacterController* c = nullptr;
};

TEST_F(CampCharacterTest, AWalkStartsAfterItsDelayBobsWithFootstepsAndEndsWorking) {
    Build();
    Step();
    EXPECT_EQ(c->sprite->current(), rest) << "at the fire it works";
    // The speed parameter is already recorded after the first frame, before any walk has started
    // the event.
    const engine::AudioCall* speed = rec().Last("parameter", kSteps);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->text, "footstep_speed");
    EXPECT_FLOAT_EQ(speed->value, 1);
    c->SwitchBlacksmith();
    // Timeline from the switch: 0.2 s is inside the 0.25 s delay, and the next step brings it to
    // 0.45 s, which is 0.2 s into the walk.
    StepSeconds(0.2f);
    EXPECT_EQ(StepsStarted(), 0u) << "still waiting out the start delay";
    EXPECT_FLOAT_EQ(At().x, 0);
    StepSeconds(0.25f);
    EXPECT_EQ(StepsStarted(), 1u);
    EXPECT_TRUE(c->Bobbing());
    EXPECT_EQ(c->sprite->current(), walk);
    EXPECT_GT(At().x, 0.0f);
    // Now 2.45 s have passed since the switch. The walk ends at 0.25 + 2 = 2.25 s, which leaves
    // 0.2 s for the arrival stretch to settle back to a scale of 1.
    StepSeconds(2);
    EXPECT_NEAR(At().x, 8, 1e-3f);
    EXPECT_EQ(c->sprite->current(), hammer);
    EXPECT_FALSE(c->Bobbing());
    ASSERT_NE(rec().Last("stop", kSteps), nullptr);
    EXPECT_EQ(rec().Last("stop", kSteps)->text, "fadeout");
    EXPECT_FLOAT_EQ(c->spriteTransform->localScale.x, 1) << "the arrival stretch is back to rest";

    // Straight back from the station: the reverse walk from its start, with
    // footsteps and bob, after the station's delay.
    c->SwitchMain();
    // 0.3 s is just past the 0.25 s delay, so the second start of the footsteps is counted. The
    // walk out was finished, so this walk doesn't count as interrupted.
    StepSeconds(0.3f);
    EXPECT_EQ(StepsStarted(), 2u);
    EXPECT_FALSE(c->WasInterupted());
    EXPECT_TRUE(c->Bobbing());
    StepSeconds(2);
    EXPECT_NEAR(At().x, 0, 1e-3f);
    EXPECT_EQ(c->sprite->current(), rest);
}

TEST_F(CampCharacterTest, TurningBackHalfWayWalksOnFromThereWithoutFootstepsOrBob) {
    Build();
    Step();
    c->SwitchBlacksmith();
    // The delay plus one second of a two second walk puts the character near x = 4. The bounds of
    // 3 and 5 leave room for frame rounding and for any easing.
    StepSeconds(0.25f + 1.0f);
    float x = At().x;
    ASSERT_GT(x, 3.0f);
    ASSERT_LT(x, 5.0f);
    c->SwitchMain();
    float back = 0;
    // Two frames past the delay the walk back has only just begun. A character put at the start of
    // the reverse spline would stand at 8, so staying within 0.3 of x shows that it joined the
    // path part-way.
    StepSeconds(0.25f + 2 * TestWorld::kFrame);
    EXPECT_TRUE(c->WasInterupted());
    EXPECT_FALSE(c->Bobbing());
    EXPECT_EQ(StepsStarted(), 1u) << "no footsteps on a walk taken up part-way";
    EXPECT_NEAR(At().x, x, 0.3f) << "it carries on from where it turned";
    // The campfire's work starts a full walk after the walk back began, not
    // when the character gets there.
    StepSeconds(1.5f);
    back = At().x;
    EXPECT_NEAR(back, 0, 1e-3f);
    EXPECT_EQ(c->sprite->current(), walk);
    // This brings the total to 2.25 s and two frames, just past the moment when the work begins.
    StepSeconds(0.5f);
    EXPECT_EQ(c->sprite->current(), rest);
}

TEST_F(CampCharacterTest, GruntsPlayOnlyAtStationsThatHaveThem) {
    Build();
    Step();
    // The wait at the fire is as long as the one at the blacksmith below, which is long enough for
    // at least one grunt there. The zero is therefore not down to a short wait.
    StepSeconds(12);
    EXPECT_EQ(rec().Count("oneShot", kGrunt), 0u) << "the fire has no grunts";
    c->SwitchBlacksmith();
    StepSeconds(12);
    EXPECT_GE(rec().Count("oneShot", kGrunt), 1u);
    c->SwitchShopkeeper();
    // Counted straight after the switch with no frame between, so a grunt during the walk to the
    // market would fail the test as well as one at the market.
    size_t before = rec().Count("oneShot", kGrunt);
    StepSeconds(25);
    EXPECT_EQ(rec().Count("oneShot", kGrunt), before) << "moving to a silent station stops the grunts";
}

TEST_F(CampCharacterTest, TicklesSayTheLinesInTurnWithAGuardAfterEach) {
    auto* one = engine::AssetRegistry::Get().Create<DialogueSO>("One");
    auto* two = engine::AssetRegistry::Get().Create<DialogueSO>("Two");
    Build();
    c->tickleDialogue = {one, two};
    // Keeps each event alive after it was raised, since the test itself must call the callback
    // that ends the line.
    std::vector<std::shared_ptr<DialogueEventData>> said;
    {
        engine::DeferAwakeScope defer;
        auto* l = GameObject::Create("Listener")->AddComponent<DialogueGameEventListener>();
        l->Event = channel;
        l->Response = [&](std::shared_ptr<DialogueEventData> d) { said.push_back(std::move(d)); };
    }
    Step();
    // Three clicks on two lines show the wrap-around: one, two, then one again.
    for (int i = 0; i < 3; ++i) {
        c->OnClick();
        ASSERT_EQ(said.size(), static_cast<size_t>(i + 1));
        said.back()->callback();  // the line ends
        c->OnClick();             // inside the guard: nothing
        EXPECT_EQ(said.size(), static_cast<size_t>(i + 1));
        // The click of the next pass is accepted, so the guard has to be over within these 0.55 s.
        StepSeconds(0.55f);
    }
    EXPECT_EQ(said[0]->dialogue, one);
    EXPECT_EQ(said[1]->dialogue, two);
    EXPECT_EQ(said[2]->dialogue, one);

    // The guard of the last line has run out by now, so the silence comes from the empty list and
    // not from the guard.
    c->tickleDialogue.clear();
    c->OnClick();
    EXPECT_EQ(said.size(), 3u) << "no lines: nothing";
}

TEST_F(CampCharacterTest, LeavingTheMarketFadesTheHeldItem) {
    Build(true);
    Step();
    c->SwitchShopkeeper();
    // Past the arrival at 0.25 + 2 = 2.25 s, so the work item is already out and fully opaque.
    StepSeconds(2.5f);
    ASSERT_TRUE(item->spriteRenderer->enabled());
    EXPECT_EQ(item->spriteRenderer->sprite.name, "Rock");
    engine::Material* m = item->MaterialInstance();
    EXPECT_FLOAT_EQ(m->GetFloat(ShopkeeperWorkItem::OVERRIDE_ALPHA), 1);
    c->SwitchMain();
    // The fade starts with the switch and doesn't wait for the character to arrive: it is part-way
    // after 0.25 s and done by 0.55 s, while the walk back takes 2.25 s.
    StepSeconds(0.25f);
    float mid = m->GetFloat(ShopkeeperWorkItem::OVERRIDE_ALPHA);
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 1.0f);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(m->GetFloat(ShopkeeperWorkItem::OVERRIDE_ALPHA), 0);
}

TEST_F(CampCharacterTest, AtTheFireSwitchMainDoesNothingAndDestroyReleasesTheFootsteps) {
    Build();
    Step();
    c->SwitchMain();
    // Longer than the 2.25 s of a whole walk, so a walk started by mistake would show in the
    // footstep count.
    StepSeconds(3);
    EXPECT_EQ(StepsStarted(), 0u);
    EXPECT_FLOAT_EQ(At().x, 0);
    EXPECT_EQ(c->sprite->current(), rest);

    // The handle is copied out first, because the controller can't be asked for it once it is
    // destroyed.
    engine::EventInstance footsteps = c->FootstepInstance();
    ASSERT_TRUE(footsteps.isValid());
    c->SwitchBlacksmith();
    // Half a second is 0.25 s into the walk, so the footsteps are playing when the character goes.
    // An arrival fades them out; destruction has to cut them at once, as nothing is left to look
    // after the fade.
    StepSeconds(0.5f);
    engine::Destroy(c->gameObject());
    Step();
    EXPECT_FALSE(footsteps.isValid()) << "released with the character";
    const engine::AudioCall* stop = rec().Last("stop", kSteps);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->text, "immediate");
}

TEST_F(CampCharacterTest, ABugTurnsAndRestsAtEachEndOfItsWalk) {
    GameObject* go = GameObject::Create("Bug");
    go->transform()->localPosition = {1, 0, 0};
    auto* bug = go->AddComponent<BugMovement>();
    // From x = 1 the far end is at 1 + 2 = 3. Two units at speed 4 take 0.5 s, and the rest at
    // each end takes another 0.5 s.
    bug->offset = {2, 0, 0};
    bug->speed = 4;
    bug->delay = 0.5f;
    Step();
    // At its first frame it stands at its origin: it turns and rests first.
    EXPECT_TRUE(bug->HeadingOut());
    EXPECT_TRUE(bug->Resting());
    EXPECT_FLOAT_EQ(go->transform()->localScale.x, -1);
    // The first rest and the walk out take 0.5 + 0.5 = 1 s, so after 1.05 s the bug has reached x
    // = 3 and has just turned.
    StepSeconds(0.55f + 0.5f);
    EXPECT_NEAR(go->transform()->localPosition.x, 3, 0.11f);
    EXPECT_FALSE(bug->HeadingOut()) << "turned at the far end";
    EXPECT_FLOAT_EQ(go->transform()->localScale.x, 1);
    float x = go->transform()->localPosition.x;
    // About 0.3 s into the 0.5 s rest at the far end, so it must not have moved yet.
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(go->transform()->localPosition.x, x) << "resting";
}

TEST_F(CampCharacterTest, DecorLoopsForEverAndTheLayoutToolsTurnAndSwap) {
    GameObject* fire = GameObject::Create("Fire");
    auto* shake = fire->AddComponent<ShakeLoop>();
    shake->fire = fire->transform();
    GameObject* shroom = GameObject::Create("Shroom");
    auto* pulse = shroom->AddComponent<ScaleLoop>();
    pulse->model = shroom->transform();
    Step();
    StepSeconds(5);
    EXPECT_TRUE(shake->Loop().IsActive());
    EXPECT_TRUE(pulse->Loop().IsActive());
    // A loop count of -1 stands for a loop without end; five seconds of running alone would not
    // tell it from a long finite one.
    EXPECT_EQ(shake->Loop().Loops(), -1);

    GameObject* root = GameObject::Create("Decor");
    auto* manager = root->AddComponent<DecoManager>();
    GameObject* tree = GameObject::Create("Tree", root->transform());
    // The centre is the root at the origin, so the tree's offset is (3, 0, 0) and its forward must
    // become (1, 0, 0). FaceReset later puts it back to +z.
    tree->transform()->SetPosition({3, 0, 0});
    tree->AddComponent<DecoSetter>();
    GameObject* fixed = GameObject::Create("Fixed", root->transform());
    fixed->transform()->SetPosition({0, 0, 3});
    fixed->AddComponent<DecoSetter>()->controlRotation = true;
    manager->FaceCenter();
    Vector3 forward = tree->transform()->rotation() * Vector3::forward();
    EXPECT_NEAR(forward.x, 1, 1e-4f) << "faces away from the centre along its own offset";
    EXPECT_NEAR((fixed->transform()->rotation() * Vector3::forward()).z, 1, 1e-4f) << "keeps its own rotation";
    manager->FaceReset();
    EXPECT_NEAR((tree->transform()->rotation() * Vector3::forward()).z, 1, 1e-4f);

    auto* mesh = tree->AddComponent<engine::MeshRenderer>();
    auto* sprite = GameObject::Create("Flat", tree->transform())->AddComponent<engine::SpriteRenderer>();
    // Toggle flips the two looks, so they have to start opposite: mesh on and sprite off. The
    // sprite sits on a child, which shows that the swap reaches below the setter's own object.
    sprite->SetEnabled(false);
    tree->GetComponent<DecoSetter>()->Toggle();
    EXPECT_FALSE(mesh->enabled());
    EXPECT_TRUE(sprite->enabled());
    tree->GetComponent<DecoSetter>()->Toggle();
    EXPECT_TRUE(mesh->enabled());
    EXPECT_FALSE(sprite->enabled());
}

}  // namespace
