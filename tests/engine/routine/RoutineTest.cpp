/*
 * Checks coroutine routines that a behaviour starts and the world resumes as frames are stepped. A
 * routine runs at once up to its first co_await, then waits for a frame, game time, real time, a
 * physics step, a condition or another routine. The test routines write through references to
 * flags, counters and lists that the test owns, so those must outlive the routine or the routine
 * must be stopped first. The expected frame counts rest on frames of 1/64 s.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/scene/World.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class Host : public Behaviour {};

class RoutineTest : public testing_support::TestWorld {
protected:
    Host* host = nullptr;
    std::vector<std::string> trace;

    void SetUp() override { host = GameObject::Create("Host")->AddComponent<Host>(); }

    // Frames until `done` turns true (or -1 within the limit).
    int FramesUntil(const bool& done, int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (done) return i;
        }
        return -1;
    }
};

Routine Marks(std::vector<std::string>& out) {
    out.push_back("start");
    co_await NextFrame{};
    out.push_back("frame " + std::to_string(Time::frameCount));
    co_await NextFrame{};
    out.push_back("frame " + std::to_string(Time::frameCount));
}

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenOneStepPerFrame) {
    Step();  // frame 1
    host->StartRoutine(Marks(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"start"}));
    // Frames 2 and 3 serve the two waits; the routine ends in frame 3, and frame 4 adds nothing.
    Step(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "frame 2", "frame 3"}));
    EXPECT_EQ(host->RoutineCount(), 0u);
}

// A routine started during Update waits for the next frame, not the same one.
TEST_F(RoutineTest, NextFrameFromUpdateResumesTheFollowingFrame) {
    struct Starter : Behaviour {
        std::vector<std::string>* out;
        bool once = false;
        void Update() override {
            // Update runs in later frames too, and without this flag each of them would start
            // another routine.
            if (once) return;
            once = true;
            StartRoutine(Marks(*out));
        }
    };
    auto* s = GameObject::Create("S")->AddComponent<Starter>();
    s->out = &trace;
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"start"}));
    Step();
    EXPECT_EQ(trace.back(), "frame 2");
}

Routine WaitGame(float s, bool& done) {
    co_await WaitSeconds{s};
    done = true;
}
Routine WaitReal(float s, bool& done) {
    co_await WaitRealtime{s};
    done = true;
}
Routine WaitPhysics(bool& done, int64_t& atStep) {
    co_await WaitFixed{};
    atStep = World::Get().FixedStepCount();
    done = Time::inFixedTimeStep;
}

TEST_F(RoutineTest, GameTimeWaitFollowsTheTimeScale) {
    struct Case {
        float scale;
        int frames;  // frames of 1/64 s until a 0.25 s wait ends
    };
    // A frame adds scale / 64 s of game time, so 0.25 s takes 16 frames at scale 1, 32 at 0.5 and
    // 8 at 2. At scale 0 the wait never ends, and the limit of 200 gives -1.
    for (Case c : {Case{1, 16}, Case{0.5f, 32}, Case{2, 8}, Case{0, -1}}) {
        SCOPED_TRACE(c.scale);
        Time::timeScale = c.scale;
        bool done = false;
        host->StartRoutine(WaitGame(0.25f, done));
        EXPECT_EQ(FramesUntil(done, 200), c.frames);
        // At scale 0 the routine is still waiting and refers to done, which goes out of scope
        // here.
        host->StopAllRoutines();
    }
}

TEST_F(RoutineTest, RealTimeWaitIgnoresTheTimeScaleAndCountsHitches) {
    Time::timeScale = 0;
    bool done = false;
    host->StartRoutine(WaitReal(0.25f, done));
    EXPECT_EQ(FramesUntil(done), 16);

    done = false;
    host->StartRoutine(WaitReal(10, done));
    // One long jump in real time has to end the 10 s wait in a single step, with the time scale
    // still 0.
    AdvanceRealtime(10);
    Step();
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, FixedWaitResumesInsideTheNextPhysicsStep) {
    bool done = false;
    int64_t at = -1;
    int64_t before = world().FixedStepCount();
    host->StartRoutine(WaitPhysics(done, at));
    Step(2);  // 2/64 s covers one 0.02 s step
    EXPECT_TRUE(done);
    // The physics step in which the routine resumes is already counted, hence one more than
    // before.
    EXPECT_EQ(at, before + 1);

    // No fixed steps run at time scale 0, so the wait never ends.
    Time::timeScale = 0;
    done = false;
    host->StartRoutine(WaitPhysics(done, at));
    Step(100);
    EXPECT_FALSE(done);
}

Routine UntilWhile(std::vector<std::string>& out, const int& counter) {
    co_await WaitUntil{[&] { return counter >= 3; }};
    out.push_back("until " + std::to_string(counter));
    co_await WaitWhile{[&] { return counter < 5; }};
    out.push_back("while " + std::to_string(counter));
}

TEST_F(RoutineTest, UntilAndWhileResumeOnTheFirstFrameTheConditionAllows) {
    int counter = 3;  // already true: still waits for the next frame
    host->StartRoutine(UntilWhile(trace, counter));
    EXPECT_TRUE(trace.empty());
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"until 3"}));
    // The counter reaches 5 on the second pass, which ends the routine; the last two passes show
    // that nothing more is written.
    for (int i = 0; i < 4; ++i) {
        ++counter;
        Step();
    }
    EXPECT_EQ(trace, (std::vector<std::string>{"until 3", "while 5"}));
}

Routine Child(std::vector<std::string>& out) {
    out.push_back("child in");
    co_await NextFrame{};
    co_await NextFrame{};
    out.push_back("child out");
}
Routine Parent(std::vector<std::string>& out) {
    out.push_back("parent in");
    // The child starts inside this await, and the parent goes on in the same frame in which the
    // child ends, without a wait of its own.
    co_await Child(out);
    out.push_back("parent out");
}

TEST_F(RoutineTest, AwaitedRoutineRunsAsAChildToItsEnd) {
    host->StartRoutine(Parent(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"parent in", "child in"}));
    Step();
    EXPECT_EQ(trace.size(), 2u);
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"parent in", "child in", "child out", "parent out"}));
}

Routine Forever(int& ticks) {
    while (true) {
        co_await NextFrame{};
        ++ticks;
    }
}

TEST_F(RoutineTest, StoppedByHandleOrByName) {
    int a = 0, b = 0, c = 0;
    RoutineHandle ha = host->StartRoutine(Forever(a));
    host->StartRoutine(Forever(b), "blink");
    host->StartRoutine(Forever(c), "other");
    Step();
    host->StopRoutine(ha);
    host->StopRoutine("blink");
    EXPECT_FALSE(host->IsRoutineRunning(ha));
    EXPECT_FALSE(host->IsRoutineRunning("blink"));
    EXPECT_TRUE(host->IsRoutineRunning("other"));
    Step(3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 4);
}

Routine StopsItself(Behaviour& b, int& ticks) {
    co_await NextFrame{};
    ++ticks;
    // The routine is running when it stops itself, so this call must return to it. The code then
    // goes on to the next co_await and isn't resumed from there.
    b.StopAllRoutines();
    co_await NextFrame{};
    ++ticks;
}

TEST_F(RoutineTest, RoutineMayStopItself) {
    int ticks = 0;
    host->StartRoutine(StopsItself(*host, ticks));
    Step(3);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(host->RoutineCount(), 0u);
}

TEST_F(RoutineTest, DiesWithDisableDeactivationAndDestroy) {
    struct Way {
        const char* name;
        void (*kill)(Host*);
    };
    const Way ways[] = {
        {"disable", [](Host* h) { h->SetEnabled(false); }},
        {"deactivate", [](Host* h) { h->gameObject()->SetActive(false); }},
        {"destroy behaviour", [](Host* h) { Destroy(h); }},
        {"destroy object", [](Host* h) { Destroy(h->gameObject()); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        auto* h = GameObject::Create(w.name)->AddComponent<Host>();
        int ticks = 0;
        h->StartRoutine(Forever(ticks));
        Step();
        w.kill(h);
        Step(3);
        EXPECT_EQ(ticks, 1);
        if (std::string(w.name) == "disable") {
            h->SetEnabled(true);
            Step(2);
            EXPECT_EQ(ticks, 1);  // not resumed by enabling again
        }
    }
}

TEST_F(RoutineTest, NoRoutineStartsOnAnInactiveBehaviour) {
    int ticks = 0;
    host->SetEnabled(false);
    // The returned handle tests false, which tells the caller that nothing was started.
    EXPECT_FALSE(host->StartRoutine(Forever(ticks)));
    Step(2);
    EXPECT_EQ(ticks, 0);
}

Routine Throws() {
    // Throws only after a wait, so the exception comes up while the world is stepping and not
    // inside StartRoutine.
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, FailingRoutineIsLoggedAndRemoved) {
    host->StartRoutine(Throws());
    Step(2);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Routine failed: boom")) << log().Dump();
    EXPECT_EQ(host->RoutineCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsByNameAndCancel) {
    int once = 0, repeats = 0, cancelled = 0;
    host->Invoke("once", 0.25f, [&] { ++once; });
    host->Invoke("never", 0.25f, [&] { ++cancelled; });
    host->InvokeRepeating("tick", 0.125f, 0.25f, [&] { ++repeats; });
    EXPECT_TRUE(host->IsInvoking("never"));
    host->CancelInvoke("never");
    EXPECT_FALSE(host->IsInvoking("never"));
    StepSeconds(1.0f);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(repeats, 4);  // 0.125, 0.375, 0.625, 0.875
    // Without a name this cancels what is still pending, here the repeating call, whose next turn
    // was due at 1.125 s.
    host->CancelInvoke();
    StepSeconds(1.0f);
    EXPECT_EQ(repeats, 4);
}

}  // namespace

namespace {
// Holds a token and counts down from its own start value, a frame a step.
Routine CountsDown(int from, std::shared_ptr<int> token, std::vector<int>& out) {
    // A string local gives the frame something to destroy besides the token.
    std::string label = "n" + std::to_string(from);
    for (int n = from; n > 0; --n) {
        out.push_back(n);
        co_await NextFrame{};
    }
    // Both locals are used after the last wait. For a start of 2 and a token of 7, the label n2
    // has length 2, which gives 207.
    out.push_back(static_cast<int>(label.size()) * 100 + *token);
}
}  // namespace

// Frames are reused: one routine's ended frame serves the next, which starts
// from its own values, and an ended or stopped routine's locals are let go.
TEST_F(RoutineTest, AnEndedRoutinesFrameServesTheNextOneClean) {
    auto token = std::make_shared<int>(7);
    std::vector<int> first, second, stopped;
    host->StartRoutine(CountsDown(2, token, first));
    Step(3);
    EXPECT_EQ(first, (std::vector<int>{2, 1, 207}));
    // The count is back to 1 only if the ended routine released its copy of the token, although
    // its frame is kept.
    EXPECT_EQ(token.use_count(), 1);
    const size_t kept = routine_detail::KeptFrames();
    EXPECT_GE(kept, 1u);

    auto other = std::make_shared<int>(9);
    host->StartRoutine(CountsDown(3, other, second));
    // The new routine took one of the kept frames, which leaves one fewer.
    EXPECT_EQ(routine_detail::KeptFrames(), kept - 1);
    RoutineHandle h = host->StartRoutine(CountsDown(5, token, stopped));
    Step(4);
    EXPECT_EQ(second, (std::vector<int>{3, 2, 1, 209}));
    host->StopRoutine(h);
    // The start and four steps wrote five numbers; the closing entry is missing because the stop
    // comes before another resume.
    EXPECT_EQ(stopped, (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_EQ(other.use_count(), 1);
    // The count stood at kept - 1 after the second routine started; both routines have since given
    // back a frame, which makes kept + 1.
    EXPECT_EQ(routine_detail::KeptFrames(), kept + 1);
}
