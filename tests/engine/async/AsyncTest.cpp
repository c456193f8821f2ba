/*
 * Drives delays, cancellation and races between tasks on simulated time, so nothing here really
 * waits. A task settles either when a timer runs out during a step or when a test resolves,
 * rejects or cancels it by hand; continuations note the outcome in locals. Timers belong to the
 * AsyncSystem of the current world, whose pending count shows whether a race or a cancel left one
 * behind.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/async/Async.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace engine::async;

class AsyncTest : public testing_support::TestWorld {};

TEST_F(AsyncTest, DelayCountsRealTimeAndNeverEndsSynchronously) {
    Time::timeScale = 0;  // game paused: real-time delays still run
    std::vector<double> ended;
    Delay(0).Then([&](const VoidTask&) { ended.push_back(Time::realtimeSinceStartup); });
    Delay(2000).Then([&](const VoidTask& t) {
        EXPECT_TRUE(t.IsSucceeded());
        ended.push_back(Time::realtimeSinceStartup);
    });
    // Even a zero delay waits for the next step, so a caller can finish its own setup before the
    // continuation runs.
    EXPECT_TRUE(ended.empty());
    Step();
    ASSERT_EQ(ended.size(), 1u);
    // One frame plus 1.9 s is still short of the 2 s delay; the next 0.2 s carries it past. The
    // bounds below allow two frames of lateness but no early end.
    StepSeconds(1.9f);
    EXPECT_EQ(ended.size(), 1u);
    StepSeconds(0.2f);
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_GE(ended[1], 2.0);
    EXPECT_LT(ended[1], 2.0 + 2 * kFrame);
}

TEST_F(AsyncTest, CancelEndsDelayAtOnceAndTokenCallbacksRunOnce) {
    CancellationTokenSource cts;
    int calls = 0;
    auto sub = cts.Token().Register([&] { ++calls; });
    VoidTask d = Delay(5000, cts.Token());
    cts.Cancel();
    // The second cancel must do nothing, or the callback would count to 2.
    cts.Cancel();
    EXPECT_TRUE(d.IsCanceled());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Delay(10, cts.Token()).IsCanceled());  // already canceled
    Step();
    // A canceled delay leaves the system at once instead of sitting there for its 5 seconds.
    EXPECT_EQ(World::Get().System<AsyncSystem>().PendingCount(), 0u);
}

TEST_F(AsyncTest, TimeoutRaceTakesWhicheverEndsFirst) {
    Promise<int> slow;
    Task<int> raced = WithTimeout(slow.GetTask(), 1000);
    StepSeconds(1.1f);
    EXPECT_TRUE(raced.IsFaulted());
    EXPECT_TRUE(raced.IsTimedOut());
    slow.Resolve(3);  // too late: no change
    EXPECT_TRUE(raced.IsFaulted());

    Promise<int> fast;
    Task<int> won = WithTimeout(fast.GetTask(), 1000);
    fast.Resolve(7);
    EXPECT_TRUE(won.IsSucceeded());
    EXPECT_EQ(won.Result(), 7);
    StepSeconds(1.1f);
    EXPECT_TRUE(won.IsSucceeded());
    EXPECT_EQ(World::Get().System<AsyncSystem>().PendingCount(), 0u);  // the losing timer was dropped

    Promise<int> failing;
    Task<int> failed = WithTimeout(failing.GetTask(), 1000);
    // A failure of the task itself passes through with its own text and must not be taken for a
    // timeout.
    failing.Reject("boom");
    EXPECT_EQ(failed.Error(), "boom");
    EXPECT_FALSE(failed.IsTimedOut());
}

TEST_F(AsyncTest, FirstOfGivesIndexOfEarlierTask) {
    Promise<std::string> a;
    // The delay is the second argument, hence index 1. It ends at 0.5 s while the promise is still
    // open, and resolving that later does not change the result.
    Task<int> first = FirstOf(a.GetTask(), Delay(500));
    StepSeconds(0.6f);
    ASSERT_TRUE(first.IsSucceeded());
    EXPECT_EQ(first.Result(), 1);
    a.Resolve("late");
    EXPECT_EQ(first.Result(), 1);
}

TEST_F(AsyncTest, PendingWorkIsDroppedWithTheWorld) {
    bool ran = false;
    Delay(10).Then([&](const VoidTask&) { ran = true; });
    World::Reset();
    // One second is far past the 10 ms delay, so it would have fired had it outlived the reset.
    AdvanceRealtime(1);
    Step();
    EXPECT_FALSE(ran);
}
