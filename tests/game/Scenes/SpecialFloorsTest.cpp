// Each special floor built in the cave scene and won through its own
// trigger; the lost bomb room and the stealth room's detection.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/scene/DeferAwakeScope.h"
#include "game/Enemy/Enemy.h"
#include "game/Events/EnemyGameEvent.h"
#include "game/Events/GameEvent.h"
#include "game/Events/GameEventListener.h"
#include "game/Generation/SpecialRoomScriptableObject.h"
#include "game/Generation/SpecialRooms/AmbushRoom.h"
#include "game/Generation/SpecialRooms/AmbushSpawner.h"
#include "game/Generation/SpecialRooms/BombObject.h"
#include "game/Generation/SpecialRooms/BombRoom.h"
#include "game/Generation/SpecialRooms/GemRoom.h"
#include "game/Generation/SpecialRooms/MemoryButton.h"
#include "game/Generation/SpecialRooms/MemoryRoom.h"
#include "game/Generation/SpecialRooms/StealthGhost.h"
#include "game/Generation/SpecialRooms/TutorialRoom.h"
#include "game/Managers/FloorLoopSettings.h"
#include "game/Managers/LevelManager.h"
#include "game/Player/PlayerAbilities.h"
#include "game/Player/PlayerAttack.h"
#include "game/Player/PlayerCamera.h"
#include "game/Player/PlayerInteract.h"
#include "game/Scenes/GameScenes.h"
#include "game/Tiles/TileChest.h"
#include "game/Tiles/TileDestroyable.h"
#include "game/Tiles/TileInteractable.h"
#include "game/Tiles/TileVoidEntrance.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Player/Player.h"
#include "game/Enemy/EnemySpawner.h"
#include "game/Gimmicks/LavaErruption.h"
#include "game/UI/Timer.h"
#include "engine/input/ScriptedInput.h"
#include "game/Variables/BoolVariable.h"

using game::LevelManager;

namespace {

// Plants one special room as the cave's first floor, waits until that floor is playing, and then
// wins or loses it through the room's own objects and events. EnterCaveWith does the setup and
// must come first in a test: it fills `level` and attaches listeners that count chosen game events
// in `raised`. Tests then act on buttons, tiles or event channels, step frames so the room can
// react, and read the counts. Expecting exactly 1 proves both that an event came and that it was
// not repeated.
class SpecialFloorsTest : public flow_test::FlowFixture {
protected:
    LevelManager* level = nullptr;
    // Counts by event name. Reading a name that was not raised yields 0, because the map creates
    // the missing entry.
    std::map<std::string, int> raised;

    // Returns the registry's own object, so a value set through the pointer is the one the floor
    // works with.
    template <class T>
    T* Asset(const char* name) { return engine::AssetRegistry::Get().Find<T>(name); }

    // The run's first floor holds `room`.
    void EnterCaveWith(const char* room) {
        auto* loop = Asset<game::FloorLoopSettings>("FloorLoop");
        // The loop opens with its tutorial room while DoneTutorialRoom is false, so swapping the
        // room and clearing the flag puts the wanted room on floor 1. Both must happen before the
        // cave loads.
        loop->tutorialRoom = Asset<game::SpecialRoomScriptableObject>(room);
        ASSERT_NE(loop->tutorialRoom, nullptr) << room;
        Asset<game::BoolVariable>("DoneTutorialRoom")->SetValue(false);
        world().LoadSceneNow(game::CaveSceneName);
        // The listeners are made after the load, so they live in the cave scene, and before the
        // waiting below, so events raised while the floor starts are counted too.
        for (const char* c : {"OnOpenExit", "OnLeverFound", "PlayerGameEnd", "OnHazardHit", "OnLevelReset"}) {
            // Holds back the new component's Awake until the end of this loop pass, when its event
            // and response are set. Otherwise the listener would wake without an event to listen
            // to.
            engine::DeferAwakeScope configureFirst;
            auto* l = engine::GameObject::Create(std::string("Count ") + c)->AddComponent<game::GameEventListener>();
            l->Event = Asset<game::GameEvent>(c);
            l->Response = [this, c] { ++raised[c]; };
        }
        level = world().FindObjectOfType<LevelManager>();
        ASSERT_NE(level, nullptr);
        // Building the floor takes a number of frames. The limit of 400 turns a floor that does
        // not start into a failed assertion instead of an endless loop.
        for (int i = 0; i < 400 && !level->IsPlaying(); ++i) Step();
        ASSERT_TRUE(level->IsPlaying());
        EXPECT_EQ(LevelManager::LevelVariant, LevelManager::LevelVariants::Special);
    }
    // Interacts with the tile directly, with null arguments, so neither input nor the player's
    // position and facing play a part. The behaviour must sit on the same object as its
    // TileInteractable.
    void Use(engine::Behaviour* b) {
        ASSERT_NE(b, nullptr);
        b->gameObject()->GetComponent<game::TileInteractable>()->OnInteract(nullptr, nullptr);
    }
    template <class T>
    std::vector<T*> All() {
        // A list of its own, taken at the time of the call: stepping frames inside a loop over it
        // neither adds nor removes entries.
        std::vector<T*> out;
        for (T* t : world().FindObjectsOfType<T>()) out.push_back(t);
        return out;
    }
};

TEST_F(SpecialFloorsTest, TheBombFloorIsWonByBreakingEveryBombOutOfItsRock) {
    EnterCaveWith("SpecialRoom Bomb");
    auto bombs = All<game::BombObject>();
    ASSERT_FALSE(bombs.empty());
    for (auto* b : bombs) {
        // Bombs that are not primed are left alone, and the exit still has to open, so the primed
        // ones are what the floor counts.
        if (!b->primed) continue;
        // Two stages, each followed by a frame: the first blow breaks the rock around the bomb,
        // the second breaks the bomb itself. 1000 damage is meant to do either in one hit.
        b->targetTile->OnDamage(1000);
        Step();
        b->bombObject->GetComponent<game::TileDestroyable>()->OnDamage(1000);
        Step();
    }
    Step(3);
    EXPECT_EQ(raised["OnOpenExit"], 1);
    EXPECT_TRUE(level->IsExitOpen());
    EXPECT_EQ(raised["PlayerGameEnd"], 0);
}

TEST_F(SpecialFloorsTest, ALostBombFloorEndsTheRunOnce) {
    EnterCaveWith("SpecialRoom Bomb");
    auto* room = world().FindObjectOfType<game::BombRoom>();
    ASSERT_NE(room, nullptr);
    // Shortens the countdown to one second. Stepping three leaves about two more in which a second
    // game end would be counted.
    room->timer = 1;
    StepSeconds(3);
    EXPECT_EQ(raised["PlayerGameEnd"], 1);
    EXPECT_EQ(raised["OnOpenExit"], 0);
}

TEST_F(SpecialFloorsTest, TheMemoryFloorIsWonByRepeatingEverySequence) {
    EnterCaveWith("SpecialRoom Memory");
    auto* room = world().FindObjectOfType<game::MemoryRoom>();
    ASSERT_NE(room, nullptr);
    Use(room->startButton.Get());
    for (int round = 0; round < room->RoundTotal(); ++round) {
        // The buttons are disabled until the player may answer, so the first one becoming enabled
        // marks the start of a round's input.
        for (int i = 0; i < 600 && !room->buttons[0]->IsEnabled(); ++i) Step();
        ASSERT_TRUE(room->buttons[0]->IsEnabled());
        // A copy, because the last correct press can make the room prepare its next sequence while
        // this loop is still walking the old one.
        const auto sequence = room->sequence;
        for (auto* b : sequence) Use(b);
    }
    Step();
    EXPECT_EQ(raised["OnOpenExit"], 1);
    // No hit was taken, so the presses were accepted as correct and the floor was not won after a
    // mistake.
    EXPECT_EQ(raised["OnHazardHit"], 0);
}

// The use key, through the input system, reaches the button the player faces:
// it starts the memory room's first sequence, and nothing else does.
TEST_F(SpecialFloorsTest, TheUseKeyOnTheMemoryPedestalStartsTheRoom) {
    EnterCaveWith("SpecialRoom Memory");
    auto* room = world().FindObjectOfType<game::MemoryRoom>();
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(room->startButton);
    auto* player = world().FindObjectOfType<game::Player>();
    ASSERT_NE(player, nullptr);
    const engine::Vector3 button = room->startButton->transform()->position();
    engine::Vector3 toRoom = room->transform()->position() - button;
    toRoom.y = 0;
    // A spot 0.6 from the button, on the side towards the room's centre. With the button at (0, 0,
    // 2) and the room at the origin, the direction is (0, 0, -1) and the player stands at (0, 0,
    // 1.4), facing back along +z. Height is left out of the direction so that the distance is
    // purely horizontal.
    const engine::Vector3 stand = button + toRoom.normalized() * 0.6f;
    player->Teleport(stand);
    player->transform()->SetForward(engine::Vector3{button.x - stand.x, 0, button.z - stand.z});
    // Half a second of standing there comes before any input, so that a start caused by mere
    // closeness would show.
    StepSeconds(0.5f);
    EXPECT_FALSE(room->IsPlaying()) << "standing there starts nothing";

    engine::ScriptedInput in;
    in.Press("<Keyboard>/k");
    // The key is held over several frames rather than tapped, then released, so the press is seen
    // by the normal frame updates.
    StepSeconds(0.3f);
    in.Release("<Keyboard>/k");
    Step();
    EXPECT_TRUE(room->IsPlaying());
    EXPECT_FALSE(room->startButton->IsEnabled()) << "the pedestal is spent";
}

TEST_F(SpecialFloorsTest, TheAmbushFloorIsWonOnceEveryReleasedCreatureIsDead) {
    EnterCaveWith("SpecialRoom Ambush");
    auto* room = world().FindObjectOfType<game::AmbushRoom>();
    ASSERT_NE(room, nullptr);
    Use(room->startButton.Get());
    EXPECT_TRUE(room->Active());
    // Creatures are released over time, so the loop strikes after every frame and catches
    // newcomers on a later pass. It stops at the win, or after 64 * 30 = 1920 frames. Dead ones
    // still in the scene are skipped, so they take no second blow.
    for (int i = 0; i < 64 * 30 && raised["OnOpenExit"] == 0; ++i) {
        Step();
        for (auto* e : All<game::Enemy>())
            if (!e->Dead()) e->OnDamage(10000);
    }
    EXPECT_EQ(raised["OnOpenExit"], 1);
    // One more second would reveal a second opening of the exit.
    StepSeconds(1);
    EXPECT_EQ(raised["OnOpenExit"], 1);
}

TEST_F(SpecialFloorsTest, OneStealthDetectionGivesOneHitAndOneRetry) {
    EnterCaveWith("SpecialRoom Stealth");
    EXPECT_TRUE(level->IsExitOpen()) << "the stealth floor's goal is its open exit";
    auto ghosts = All<game::StealthGhost>();
    ASSERT_GE(ghosts.size(), 2u);
    // Drops what was counted while the floor started, so the numbers below belong to the detection
    // alone.
    raised.clear();
    auto* canMove = Asset<game::BoolVariable>("CanPlayerMove");
    ASSERT_NE(canMove, nullptr);
    // Two ghosts report the player on the creatures' channel.
    auto* detected = Asset<game::EnemyGameEvent>("OnEnemyDetectTarget");
    ASSERT_NE(detected, nullptr);
    // Both reports arrive in the same frame, before the first has had any visible effect. They
    // must merge into a single hit and a single reset.
    detected->Raise(ghosts[0]->MainScript);
    detected->Raise(ghosts[1]->MainScript);
    StepSeconds(0.3f);
    EXPECT_FALSE(canMove->Value()) << "the ghost stops the player";
    // The reset itself lets the player move, before the floor starts again.
    for (int i = 0; i < 300 && raised["OnLevelReset"] == 0; ++i) Step();
    EXPECT_EQ(raised["OnLevelReset"], 1);
    EXPECT_FALSE(level->IsPlaying());
    EXPECT_TRUE(canMove->Value());
    // Long enough for the second report to cause another hit or reset, if it were going to. The
    // floor number stays 1, so the retry repeats the floor instead of moving on.
    StepSeconds(2.5f);
    EXPECT_EQ(raised["OnHazardHit"], 1);
    EXPECT_EQ(raised["OnLevelReset"], 1);
    EXPECT_EQ(level->CurrentFloor(), 1);
}

TEST_F(SpecialFloorsTest, TheTutorialFloorIsWonByItsSixActionsInTurn) {
    EnterCaveWith("SpecialRoom Tutorial");
    // The actions are raised as events in the order the room asks for them, all within one frame,
    // so the room has to advance as it receives each event and not once per frame.
    for (engine::Event<>* e : {&game::PlayerInteract::OnPlayerMine, &game::PlayerAttack::OnPlayerAttack,
                               &game::PlayerCamera::OnPlayerZoom, &game::PlayerAbilities::OnPlayerBlast,
                               &game::PlayerAbilities::OnPlayerEnergise, &game::PlayerAbilities::OnPlayerDash})
        e->Invoke();
    Step();
    EXPECT_EQ(raised["OnOpenExit"], 1);
    // EnterCaveWith had set this to false, so the true value comes from winning the room.
    EXPECT_TRUE(Asset<game::BoolVariable>("DoneTutorialRoom")->Value());
}

TEST_F(SpecialFloorsTest, TheGemFloorsChestFindsTheLeverOnce) {
    EnterCaveWith("SpecialRoom Gem");
    auto* room = world().FindObjectOfType<game::GemRoom>();
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(room->gemChest);
    room->gemChest->OnInteract(nullptr, nullptr);
    // The second use finds the chest already opened and must not report the lever again.
    room->gemChest->OnInteract(nullptr, nullptr);
    StepSeconds(1);
    EXPECT_EQ(raised["OnLeverFound"], 1);
    EXPECT_TRUE(level->IsExitOpen());
}

// The game's freeze, raised on its channel, holds every creature (and those
// spawned meanwhile), the bomb room's countdown, the lava, the player and the
// run's countdown; the unfreeze releases them all.
TEST_F(SpecialFloorsTest, TheGameFreezeHoldsTheFloorUntilTheUnfreeze) {
    EnterCaveWith("SpecialRoom Bomb");
    auto* bombs = world().FindObjectOfType<game::BombRoom>();
    auto* spawner = world().FindObjectOfType<game::EnemySpawner>();
    auto* lava = world().FindObjectOfType<game::LavaErruption>();
    auto* player = world().FindObjectOfType<game::Player>();
    auto* countdown = world().FindObjectOfType<game::Timer>();
    ASSERT_TRUE(bombs && spawner && lava && player && countdown);
    spawner->SpawnEnemies(2);
    ASSERT_FALSE(All<game::Enemy>().empty());
    lava->active = true;  // as in a Lava cave
    StepSeconds(0.5f);
    // Two samples half a second apart prove that the countdown moves. Without this, the equality
    // check during the freeze would also pass for a timer that had not started.
    const float running = bombs->timer;
    StepSeconds(0.5f);
    EXPECT_NE(bombs->timer, running) << "the bomb countdown runs before the freeze";

    Asset<game::GameEvent>("OnGameFreeze")->Raise();
    // Spawned after the freeze was raised and before the next frame, so this creature has to take
    // its frozen state from the global flag instead of the event it missed.
    spawner->SpawnEnemies(1);
    const float held = bombs->timer;
    StepSeconds(1);
    // Exact equality of floats is right here: a held timer is not written to, so there is no
    // rounding to allow for.
    EXPECT_EQ(bombs->timer, held);
    EXPECT_TRUE(game::Enemy::GlobalEnemiesFrozen);
    for (auto* e : All<game::Enemy>()) EXPECT_TRUE(e->TimeFrozen()) << "spawned before or during the freeze";
    EXPECT_TRUE(lava->paused);
    EXPECT_TRUE(player->IsFrozen());
    EXPECT_TRUE(countdown->PausedFor(game::Timer::PauseReason::Frozen));
    // A trap bush letting go during the freeze leaves the player frozen.
    Asset<game::GameEvent>("OnTrapFreezePlayer")->Raise();
    Asset<game::GameEvent>("OnTrapUnfreezePlayer")->Raise();
    // The game's freeze and the bush's hold are separate reasons, and the player is free once
    // neither applies. Here the bush has let go but the game has not; after the unfreeze below it
    // is the other way round.
    EXPECT_TRUE(player->IsFrozen());
    Asset<game::GameEvent>("OnTrapFreezePlayer")->Raise();  // held by a bush through the unfreeze

    Asset<game::GameEvent>("OnGameUnfreeze")->Raise();
    StepSeconds(0.5f);
    EXPECT_NE(bombs->timer, held);
    EXPECT_FALSE(game::Enemy::GlobalEnemiesFrozen);
    for (auto* e : All<game::Enemy>()) EXPECT_FALSE(e->TimeFrozen());
    EXPECT_FALSE(lava->paused);
    EXPECT_TRUE(player->IsFrozen()) << "the bush still holds the player";
    Asset<game::GameEvent>("OnTrapUnfreezePlayer")->Raise();
    // Checked with no step after the event, so the release happens while the event is being
    // raised.
    EXPECT_FALSE(player->IsFrozen());
    EXPECT_FALSE(countdown->PausedFor(game::Timer::PauseReason::Frozen));
}

// The last cave's gem room holds the void entrance: without the key it stays
// shut, with it it opens (keeping the key) and, entered, ends the run.
TEST_F(SpecialFloorsTest, TheFinalGemFloorsVoidEntranceOpensWithTheKeyAndEndsTheRun) {
    EnterCaveWith("SpecialRoom FinalGem");
    auto* entrance = world().FindObjectOfType<game::TileVoidEntrance>();
    ASSERT_NE(entrance, nullptr);
    auto* room = world().FindObjectOfType<game::GemRoom>();
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(entrance->transform()->IsChildOf(room->transform()));
    int endings = 0;
    // Replaces the hook that would end the run with a counter, so entering can be observed while
    // the cave scene stays as it is.
    game::TileVoidEntrance::triggerEnding = [&endings] { ++endings; };
    auto* inventory = Asset<game::Inventory>("PlayerInventory");
    ASSERT_NE(inventory, nullptr);
    // Removes any key the inventory may already hold, so the first use is surely made without one.
    inventory->InventoryDictionary.erase("void_key");
    Use(entrance);
    EXPECT_FALSE(entrance->isOpened);
    auto* key = Asset<game::ItemScriptableObject>("Item VoidKey");
    ASSERT_NE(key, nullptr);
    // Stored under the asset's own itemId with a count of 1, which is compared again at the end to
    // show that opening does not use the key up.
    inventory->InventoryDictionary[key->itemId] = game::InventoryItemData(1, false);
    Use(entrance);
    EXPECT_TRUE(entrance->isOpened);
    EXPECT_TRUE(entrance->openedState && entrance->openedState->activeSelf());
    StepSeconds(1.1f);
    // The same interaction has two meanings: on a shut entrance it tries the key, on an opened one
    // it enters. The 1.1 seconds before it keep the two uses apart.
    Use(entrance);
    EXPECT_EQ(endings, 1);
    EXPECT_EQ(inventory->InventoryDictionary[key->itemId].count, 1);
    // One entrance, the room's own.
    EXPECT_EQ(world().FindObjectsOfType<game::TileVoidEntrance>().size(), 1u);
}

// The counterpart of the test above: an ordinary gem floor, set up in the same way, must not
// contain the entrance.
TEST_F(SpecialFloorsTest, TheGemRoomOfOtherCavesHasNoVoidEntrance) {
    EnterCaveWith("SpecialRoom Gem");
    EXPECT_EQ(world().FindObjectOfType<game::TileVoidEntrance>(), nullptr);
}

// No action is taken here: the exit has to be open by the time the floor starts playing. The
// absent gem room confirms that a different room was built.
TEST_F(SpecialFloorsTest, TheOreFloorOpensItsExitAtTheStart) {
    EnterCaveWith("SpecialRoom Ore");
    EXPECT_TRUE(level->IsExitOpen());
    EXPECT_EQ(world().FindObjectOfType<game::GemRoom>(), nullptr);
}

}  // namespace
