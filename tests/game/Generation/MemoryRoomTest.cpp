// The memory room: sequences, rounds, torches, a wrong click and the win.
#include "SpecialRoomFixture.h"
#include "game/Events/Vector3Event.h"
#include "game/Events/Vector3GameEventListener.h"
#include "game/Generation/SpecialRooms/MemoryButton.h"
#include "game/Generation/SpecialRooms/MemoryRoom.h"
#include "game/Tiles/TileInteractable.h"
#include "game/Tiles/Torch.h"
#include "game/Variables/BoolVariable.h"

namespace rooms_test {
namespace {

using game::MemoryButton;
using game::MemoryRoom;

// The fixture wires a complete room by hand: a start button, four answer buttons, two torches, the
// status lights and the shared events. The tests then queue the random draws that form a sequence,
// click through the room's own methods, advance time by frames or seconds, and read the outcome
// from the buttons, torches, round number and events.
class MemoryRoomTest : public RoomTest {
protected:
    MemoryRoomTest() {
        MakeGrid({"#######", "#.....#", "#....X#", "#######"});
        room = Make<MemoryRoom>("MemoryRoom");
        room->startButton = Button("Start");
        for (int i = 0; i < 4; ++i) room->buttons.emplace_back(Button("Button"));
        for (int i = 0; i < 2; ++i) room->torches.emplace_back(Make<game::Torch>("Torch"));
        room->memoryLightMain = Make<engine::SpriteRenderer>("Main");
        room->memoryLightRim = Make<engine::SpriteRenderer>("Rim");
        room->statusSpriteRenderer = Make<engine::SpriteRenderer>("Status");
        room->onTakeDamage = &hit;
        room->onExitOpen = &exitOpen;
        room->hideTargetIndicator = &hide;
        // Round 0 shows two buttons and round 1 shows three. Each shown button takes 0.25 + 0.25 =
        // 0.5 seconds, which is what the waiting times in the tests are built on.
        room->roundCounts = {2, 3};
        room->flashLengths = {0.25f, 0.25f};
        room->flashDelays = {0.25f, 0.25f};
    }
    MemoryButton* Button(const char* name) {
        auto* b = Make<MemoryButton>(name);
        b->interactable = b->gameObject()->AddComponent<game::TileInteractable>();
        b->meshRenderer = b->gameObject()->AddComponent<engine::SpriteRenderer>();
        return b;
    }
    MemoryButton* B(int i) { return room->buttons[static_cast<size_t>(i)].Get(); }
    bool AnyEnabled() {
        for (auto& b : room->buttons)
            if (b->IsEnabled()) return true;
        return false;
    }
    bool TorchOn(int i) { return room->torches[static_cast<size_t>(i)]->IsOn(); }

    MemoryRoom* room = nullptr;
    game::GameEvent hit, exitOpen;
    game::BoolVariable hide;
};

TEST_F(MemoryRoomTest, RepeatedButtonsAreClickedAsOftenAsShownAndTheLastRoundOpensTheExitOnce) {
    int* opened = Count(exitOpen);
    room->Setup();
    EXPECT_TRUE(room->startButton->IsEnabled());
    EXPECT_FALSE(AnyEnabled());
    random().PushInts({1, 1});  // round 1: the same button twice in a row
    room->ClickStart();
    EXPECT_TRUE(hide.Value());
    EXPECT_FALSE(room->startButton->IsEnabled());
    // One second of lead-in plus two buttons of half a second makes 2 seconds. Stopping one frame
    // short and then stepping two frames pins the moment at which the buttons open.
    StepSeconds(1 + 2 * 0.5f - kFrame);
    EXPECT_FALSE(AnyEnabled()) << "no answers while the sequence shows";
    Step(2);
    EXPECT_TRUE(AnyEnabled());
    room->ClickButton(B(1));
    EXPECT_FALSE(TorchOn(0));
    // The next sequence has to be queued before this click, because the click wins round 0 and the
    // next round follows without another press of the start button.
    random().PushInts({0, 2, 3});
    room->ClickButton(B(1));
    EXPECT_TRUE(TorchOn(0)) << "a won round lights its torch";
    EXPECT_EQ(room->round, 1);
    EXPECT_FALSE(AnyEnabled());
    StepSeconds(1 + 3 * 0.5f + kFrame);
    ASSERT_TRUE(AnyEnabled());
    for (int i : {0, 2, 3}) room->ClickButton(B(i));
    EXPECT_EQ(*opened, 1);
    EXPECT_TRUE(TorchOn(1));
    EXPECT_FALSE(AnyEnabled());
    EXPECT_FALSE(hide.Value());
    room->ClickButton(B(0));
    StepSeconds(1);
    EXPECT_EQ(*opened, 1) << "clicks past the sequence are ignored";
    EXPECT_EQ(room->round, 2);
}

TEST_F(MemoryRoomTest, AWrongClickHurtsOnceAfterHalfASecondAndStartsOverAtRoundOne) {
    int* hits = Count(hit);
    room->Setup();
    random().PushInts({2, 3});
    room->ClickStart();
    // The first sequence ends at 1 + 2 * 0.5 = 2 seconds, so the buttons accept clicks by now.
    StepSeconds(2.1f);
    room->ClickButton(B(2));
    room->ClickButton(B(3));
    ASSERT_EQ(room->round, 1);
    ASSERT_TRUE(TorchOn(0));
    random().PushInts({0, 0, 0});
    StepSeconds(2.6f);
    // The queued sequence is 0, 0, 0, so button 1 is already wrong as the first answer.
    room->ClickButton(B(1));
    EXPECT_FALSE(AnyEnabled()) << "every button goes dark at once";
    // The damage is due half a second after the wrong click. Two frames before that nothing may
    // have happened yet, and the next two frames bring the hit and the reset together.
    StepSeconds(0.5f - 2 * kFrame);
    EXPECT_EQ(*hits, 0);
    EXPECT_TRUE(TorchOn(0));
    Step(2);
    EXPECT_EQ(*hits, 1);
    EXPECT_FALSE(TorchOn(0)) << "won rounds' torches go out again";
    EXPECT_TRUE(room->startButton->IsEnabled());
    EXPECT_FALSE(hide.Value());
    random().PushInts({3, 3});
    room->ClickStart();
    EXPECT_EQ(room->round, 0);
}

TEST_F(MemoryRoomTest, RoundsWithoutTimingsAreDroppedWithAnErrorAndMissingTorchesSkipped) {
    int* opened = Count(exitOpen);
    // Three rounds are asked for, but there is only one flash length, so just the first round
    // survives. That is why a single correct click opens the exit below.
    room->roundCounts = {1, 1, 1};
    room->flashLengths = {0.25f};
    room->torches.clear();
    room->Setup();
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "memory room"));
    random().PushInts({2});
    room->ClickStart();
    StepSeconds(1.6f);
    room->ClickButton(B(2));
    EXPECT_EQ(*opened, 1);
}

TEST_F(MemoryRoomTest, EndStopsThePlaybackWhereItIsAndDoesNothingWhenIdle) {
    room->Setup();
    room->End();
    random().PushInts({0, 1});
    room->ClickStart();
    // At 1.1 seconds the lead-in is over and the first 0.25 second flash is running, so the room
    // is stopped in the middle of its playback.
    StepSeconds(1.1f);
    room->End();
    // The whole sequence would have ended at 2 seconds, so a playback that went on would have
    // enabled the buttons by now.
    StepSeconds(3);
    EXPECT_FALSE(AnyEnabled());
    EXPECT_FALSE(room->IsPlaying());
}

}  // namespace
}  // namespace rooms_test
