/*
 * Drives the tween service through whole frames and checks the values, callbacks and handle states
 * that result. Tests create tweens or sequences through Tweens, advance time with Step and compare
 * at moments where the expected number is exact, such as 16 frames for 0.25 s. Setters and
 * callbacks capture test locals by reference, so a tween must finish or be killed before those
 * locals go away if frames still follow. One randomised test compares the by-target calls with a
 * plain scan over the handles it has logged.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class TweenTest : public testing_support::TestWorld {};

// 1/64 s frames keep every time below exact.
constexpr float F = testing_support::TestWorld::kFrame;

}  // namespace

TEST_F(TweenTest, FloatTweenFollowsItsEaseAndCompletesOnce) {
    // Starts outside the tween's range, so a setter that never ran would show.
    float value = -1;
    int completes = 0;
    Tween t = Tweens::Float(0, 10, 0.25f, [&](float v) { value = v; }).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    // 0.25 s is 16 frames, so 8 frames are half the time and, with a linear ease, half the value.
    Step(8);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(), 0.5f);
    EXPECT_TRUE(t.IsPlaying());
    Step(8);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completes, 1);
    // Without SetAutoKill(false) a completed tween gives up its handle, and the extra frames below
    // must not complete it again.
    EXPECT_FALSE(t.IsActive());
    Step(4);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float value = 0;
    Tweens::Float(0, 1, 0.5f, [&](float v) { value = v; });
    // 16 frames are half of 0.5 s, and OutQuad at 0.5 is 1 - 0.5^2 = 0.75.
    Step(16);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTest, ToReadsTheStartValueWhenTheTweenStarts) {
    float value = 2;
    Tween t = Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 6.0f, 0.25f).SetEase(Ease::Linear).SetDelay(0.125f);
    value = 4;  // changed before the delay ends: the tween starts from here
    // The delay takes these 8 frames. The getter is read only then, so the tween runs from 4 to 6
    // and passes 5 halfway; a start value read at creation would have been 2.
    Step(8);
    EXPECT_FLOAT_EQ(value, 4.0f);
    Step(8);
    EXPECT_FLOAT_EQ(value, 5.0f);
    Step(8);
    EXPECT_FLOAT_EQ(value, 6.0f);
}

// One combination of clock and time scale, with whether a 0.5 s call should have fired after 32
// frames.
struct TimeBaseCase {
    const char* name;
    bool realtime;
    float timeScale;
    bool expectDone;
};

TEST_F(TweenTest, GameTimeStopsAtTimeScaleZeroRealTimeDoesNot) {
    const TimeBaseCase cases[] = {
        {"game time, scale 1", false, 1, true},
        {"game time, scale 0", false, 0, false},
        {"real time, scale 1", true, 1, true},
        {"real time, scale 0", true, 0, true},
    };
    for (const auto& c : cases) {
        Time::timeScale = c.timeScale;
        bool done = false;
        Tweens::DelayedCall(0.5f, [&] { done = true; }, c.realtime);
        Step(32);
        EXPECT_EQ(done, c.expectDone) << c.name;
        Time::timeScale = 1;
        // The frozen game-time call is still waiting here and holds a reference to this round's
        // done, so it has to go before the next round steps time.
        Tweens::KillAll();
    }
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
    float a = 0, b = 0;
    int aDone = 0, bDone = 0, aKilled = 0;
    Tween ta = Tweens::Float(0, 1, 1, [&](float v) { a = v; }).OnComplete([&] { ++aDone; }).OnKill([&] { ++aKilled; });
    Tween tb = Tweens::Float(0, 1, 1, [&](float v) { b = v; }).OnComplete([&] { ++bDone; });
    Step(4);
    // A plain kill leaves the value where it was and runs OnKill but not OnComplete.
    ta.Kill();
    // Kill(true) first jumps to the end value and runs OnComplete, though only 4 of the 64 frames
    // have passed.
    tb.Kill(true);
    EXPECT_EQ(aDone, 0);
    EXPECT_EQ(aKilled, 1);
    EXPECT_LT(a, 1.0f);
    EXPECT_EQ(bDone, 1);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    // Operations on dead handles are harmless.
    ta.Complete();
    ta.Kill(true);
    // A default-made handle refers to no tween at all, which is a different case from one whose
    // tween has died.
    Tween empty;
    empty.Kill();
    EXPECT_FALSE(empty.IsActive());
    EXPECT_EQ(aDone, 0);
}

TEST_F(TweenTest, KillAndCompleteByTarget) {
    // Only the addresses of these two serve as target keys; their values are never read.
    int key = 0, other = 0;
    float x = 0, y = 0;
    int done = 0;
    Tweens::Float(0, 1, 1, [&](float v) { x = v; }).SetTarget(&key).OnComplete([&] { ++done; });
    Tweens::Float(0, 1, 1, [&](float v) { x = v; }).SetTarget(&key).OnComplete([&] { ++done; });
    Tweens::Float(0, 1, 1, [&](float v) { y = v; }).SetTarget(&other);
    EXPECT_TRUE(Tweens::IsTweening(&key));
    // The by-target calls return how many tweens they acted on. Completed tweens leave IsTweening
    // and ActiveCount at once, without a frame in between.
    EXPECT_EQ(Tweens::Complete(&key), 2);
    EXPECT_EQ(done, 2);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FALSE(Tweens::IsTweening(&key));
    EXPECT_EQ(Tweens::Kill(&other), 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, LinkedTweenDiesWithItsObjectWithoutCompleting) {
    GameObject* go = GameObject::Create("Panel");
    int done = 0;
    // No link is set by hand: LocalMoveX itself ties the tween to the transform's object.
    Tween t = Tweens::LocalMoveX(go->transform(), 5, 1).OnComplete([&] { ++done; });
    Step(2);
    Destroy(go);
    Step(1);
    // The tween lasts 64 frames, so 100 more would have completed it had it outlived its object.
    Step(100);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    float r = 0, y = 0;
    int rSteps = 0, rDone = 0;
    Tween restart = Tweens::Float(0, 1, 0.25f, [&](float v) { r = v; })
                        .SetEase(Ease::Linear).SetLoops(3, LoopType::Restart)
                        .OnStepComplete([&] { ++rSteps; }).OnComplete([&] { ++rDone; });
    Tweens::Float(0, 1, 0.25f, [&](float v) { y = v; }).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Step(20);  // 0.3125 s: second loop, 0.0625 in
    // 0.0625 s into a 0.25 s loop is a quarter: the restarting tween is at 0.25, the yoyo on its
    // way back at 1 - 0.25.
    EXPECT_FLOAT_EQ(r, 0.25f);
    EXPECT_FLOAT_EQ(y, 0.75f);
    EXPECT_EQ(rSteps, 1);
    EXPECT_EQ(restart.CompletedLoops(), 1);
    Step(12);  // 0.5 s: yoyo back at 0, restart finished its second loop
    EXPECT_FLOAT_EQ(y, 0.0f);
    EXPECT_EQ(rSteps, 2);
    // 48 frames in total end the third loop exactly. The value rests at 1 instead of wrapping to
    // 0, and the last loop counts as a step as well as the completion.
    Step(16);
    EXPECT_FLOAT_EQ(r, 1.0f);
    EXPECT_EQ(rSteps, 3);
    EXPECT_EQ(rDone, 1);
}

TEST_F(TweenTest, InfiniteLoopsNeverComplete) {
    int steps = 0, done = 0;
    Tween t = Tweens::Float(0, 1, 0.125f, [](float) {}).SetLoops(-1).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++done; });
    // 64 frames hold eight loops of 8 frames. Time stops exactly on a loop border, which counts as
    // the start of the next loop, so the percentage is 0.
    Step(64);
    EXPECT_EQ(steps, 8);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(), 0.0f);
}

// A timeline of appends, a join, an insert, an interval and callbacks.
class SequenceTest : public TweenTest {
protected:
    float a = 0, b = 0, c = 0;
    std::vector<std::string> events;
    // Lays out this timeline: the start callback, a and b at 0 s; a ends at 0.25 and b at 0.125;
    // the interval lasts to 0.375, where "mid" fires and c begins; c ends at 0.625. The lambdas
    // capture the fixture, whose fields outlive each test body.
    Sequence Build() {
        Sequence s = Tweens::NewSequence();
        s.AppendCallback([this] { events.push_back("start@" + std::to_string(Time::frameCount)); });
        s.Append(Tweens::Float(0, 1, 0.25f, [this](float v) { a = v; }).SetEase(Ease::Linear).OnComplete([this] { events.push_back("a"); }));
        // Join starts at the same time as the tween appended before it. Being shorter than that
        // tween, it does not move the end of the timeline.
        s.Join(Tweens::Float(0, 2, 0.125f, [this](float v) { b = v; }).SetEase(Ease::Linear));
        s.AppendInterval(0.125f);
        s.AppendCallback([this] { events.push_back("mid"); });
        s.Append(Tweens::Float(0, 4, 0.25f, [this](float v) { c = v; }).SetEase(Ease::Linear));
        // The time is measured from the start of the sequence, so this lands in the middle of c
        // although it is added last.
        s.InsertCallback(0.5f, [this] { events.push_back("half"); });
        s.OnComplete([this] { events.push_back("done"); });
        return s;
    }
};

TEST_F(SequenceTest, ElementsRunInTheirSlots) {
    Sequence s = Build();
    // 0.25 + 0.125 + 0.25; the join, the insert and the callbacks add nothing.
    EXPECT_FLOAT_EQ(s.Duration(), 0.625f);
    Step(1);
    // Building runs nothing: the callback at time 0 fires in the first stepped frame, and its text
    // records that frame number.
    EXPECT_EQ(events, (std::vector<std::string>{"start@1"}));
    Step(7);  // 0.125 s: join finished, first at half
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 2.0f);
    Step(8);  // 0.25 s
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_EQ(events.back(), "a");
    EXPECT_FLOAT_EQ(c, 0.0f);
    Step(8);  // 0.375 s: interval over
    EXPECT_EQ(events.back(), "mid");
    EXPECT_FLOAT_EQ(c, 0.0f);
    Step(8);  // 0.5 s
    // 0.125 s into c's 0.25 s is half of 4.
    EXPECT_FLOAT_EQ(c, 2.0f);
    EXPECT_EQ(events.back(), "half");
    Step(8);
    EXPECT_FLOAT_EQ(c, 4.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"start@1", "a", "mid", "half", "done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CompleteRunsEveryRemainingElementInOrder) {
    Sequence s = Build();
    Step(2);
    // The remaining elements run inside this call, in timeline order. The start callback already
    // ran in frame 1 and must not run a second time.
    s.Complete();
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 2.0f);
    EXPECT_FLOAT_EQ(c, 4.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"start@1", "a", "mid", "half", "done"}));
}

TEST_F(SequenceTest, KilledSequenceStopsItsChildren) {
    Sequence s = Build();
    Step(4);
    s.Kill();
    float frozen = a;
    Step(40);
    EXPECT_FLOAT_EQ(a, frozen);
    EXPECT_FLOAT_EQ(c, 0.0f);
    // Only the start callback had run by frame 4. Neither the child's OnComplete nor the
    // sequence's own fires after a kill.
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(SequenceTest, RealTimeSequenceRunsWhileFrozenGameTimeOneWaits) {
    Time::timeScale = 0;
    Sequence real = Build();
    // Set on the sequence alone, yet the children follow it: they were made on game time and still
    // move while the time scale is 0.
    real.SetRealtime(true);
    float g = 0;
    Sequence game = Tweens::NewSequence();
    game.Append(Tweens::Float(0, 1, 0.25f, [&](float v) { g = v; }));
    // 40 frames are exactly the 0.625 s that Build lays out.
    Step(40);
    EXPECT_FLOAT_EQ(c, 4.0f);
    EXPECT_EQ(events.back(), "done");
    EXPECT_FLOAT_EQ(g, 0.0f);
    EXPECT_TRUE(game.IsPlaying());
    Time::timeScale = 1;
    // The waiting sequence has lost nothing: with the scale back at 1 it needs its full 16 frames.
    Step(16);
    EXPECT_FLOAT_EQ(g, 1.0f);
}

TEST_F(SequenceTest, LoopedSequenceRepeatsCallbacksAndYoyoRunsBackwards) {
    float v = 0;
    int pings = 0, loops = 0;
    Sequence s = Tweens::NewSequence();
    // Sits at time 0 of the sequence, so it fires once at the start of each loop.
    s.AppendCallback([&] { ++pings; });
    s.Append(Tweens::Float(0, 1, 0.25f, [&](float x) { v = x; }).SetEase(Ease::Linear));
    s.AppendInterval(0.25f);
    s.SetLoops(3, LoopType::Restart).OnStepComplete([&] { ++loops; });
    // One loop is 0.25 s of tween plus 0.25 s of interval, 32 frames. Frame 40 is 8 frames into
    // the second loop, where v is at half.
    Step(40);  // 0.625 s: loop 2, 0.125 in
    EXPECT_EQ(pings, 2);
    EXPECT_EQ(loops, 1);
    EXPECT_FLOAT_EQ(v, 0.5f);
    // 96 frames in total, exactly three loops.
    Step(56);
    EXPECT_EQ(pings, 3);
    EXPECT_EQ(loops, 3);
    EXPECT_FALSE(s.IsActive());

    float w = 0;
    Sequence yoyo = Tweens::NewSequence();
    yoyo.Append(Tweens::Float(0, 1, 0.25f, [&](float x) { w = x; }).SetEase(Ease::Linear));
    yoyo.SetLoops(2, LoopType::Yoyo);
    // The way out takes 16 frames and 8 of the 16 back have passed, so w is at half again.
    Step(24);  // 0.375 s: on the way back
    EXPECT_FLOAT_EQ(w, 0.5f);
    Step(8);
    EXPECT_FLOAT_EQ(w, 0.0f);
    EXPECT_FALSE(yoyo.IsActive());
}

TEST_F(SequenceTest, EndlessPulseKeepsRunning) {
    GameObject* go = GameObject::Create("Pulse");
    Transform* t = go->transform();
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Scale(t, 1.5f, 0.25f).SetEase(Ease::Linear));
    // Has to take its start value when its turn comes: the scale is 1 while the sequence is built
    // but 1.5 when this tween begins.
    s.Append(Tweens::Scale(t, 1.0f, 0.25f).SetEase(Ease::Linear));
    s.SetLoops(-1).SetRealtime(true);
    Step(8);
    EXPECT_FLOAT_EQ(t->localScale.x, 1.25f);
    Step(24);  // 0.5 s: back at 1, loop restarts
    EXPECT_FLOAT_EQ(t->localScale.x, 1.0f);
    // 16 frames into the second loop the first tween ends at 1.5, where the shrinking one is about
    // to begin.
    Step(16);
    EXPECT_FLOAT_EQ(t->localScale.x, 1.5f);
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(TweenTest, PunchAndShakeSettleOnTheStartValue) {
    GameObject* go = GameObject::Create("Icon");
    Transform* t = go->transform();
    // A start away from zero tells a return to the start value from a return to zero.
    t->localPosition = {1, 2, 0};
    Tweens::PunchScale(t, {0.5f, 0.5f, 0.5f}, 0.25f);
    Tweens::ShakePosition(t, 0.25f, {1, 1, 0});
    Step(4);
    EXPECT_NE(t->localScale.x, 1.0f);
    // 16 frames in total are the full 0.25 s, at which point both effects must have left no
    // remainder.
    Step(12);
    EXPECT_FLOAT_EQ(t->localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(t->localPosition.x, 1.0f);
    EXPECT_FLOAT_EQ(t->localPosition.y, 2.0f);
}

TEST_F(TweenTest, CustomCurveEaseAndRestart) {
    float v = 0;
    // The curve ends at 0.5 and not 1, so the tween finishes at 10 * 0.5 = 5: completing does not
    // force the nominal end value. SetAutoKill(false) keeps the handle active afterwards.
    Tween t = Tweens::Float(0, 10, 0.25f, [&](float x) { v = x; }).SetEase(AnimationCurve::Linear(0, 0, 1, 0.5f)).SetAutoKill(false);
    Step(16);
    EXPECT_FLOAT_EQ(v, 5.0f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    t.Restart();
    // Restart writes the start value at once, before a frame is stepped.
    EXPECT_FLOAT_EQ(v, 0.0f);
    Step(8);
    // Halfway the curve gives 0.25, and 10 times that is 2.5.
    EXPECT_FLOAT_EQ(v, 2.5f);
}

TEST_F(TweenTest, CallbackThatKillsItsOwnTweenOrStartsAnother) {
    int second = 0;
    // Declared ahead of the assignment because the callback captures the handle by reference and
    // uses it once frames run.
    Tween first;
    first = Tweens::Float(0, 1, 0.125f, [](float) {}).OnUpdate([&] {
        // Reached in frame 4 of 8. The tween then dies inside its own update and a new one is
        // added while the service is updating.
        if (first.ElapsedPercentage() >= 0.5f) {
            first.Kill();
            Tweens::DelayedCall(F, [&] { ++second; });
        }
    });
    Step(4);
    EXPECT_FALSE(first.IsActive());
    Step(2);
    EXPECT_EQ(second, 1);
}

TEST_F(TweenTest, CapacityIsAHintNotALimit) {
    Tweens::SetCapacity(400, 50);
    // Room for tweens and sequences adds up: 400 + 50.
    EXPECT_GE(Tweens::Capacity(), 450);
    int done = 0;
    // More than twice the requested room, so storage has to grow without losing a call.
    for (int i = 0; i < 1000; ++i) Tweens::DelayedCall(F, [&] { ++done; });
    Step(2);
    EXPECT_EQ(done, 1000);
}

namespace {
// Stands in for a material with the getters and setters that the material tweens call. A property
// not set before reads as 0, or as a default Color.
struct FakeMaterial {
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
    float GetFloat(const std::string& k) const { auto it = floats.find(k); return it == floats.end() ? 0.0f : it->second; }
    void SetFloat(const std::string& k, float v) { floats[k] = v; }
    Color GetColor(const std::string& k) const { auto it = colors.find(k); return it == colors.end() ? Color{} : it->second; }
    void SetColor(const std::string& k, Color c) { colors[k] = c; }
};
}  // namespace

TEST_F(TweenTest, MaterialPropertiesTweenAndAFreedMaterialIsLeftAlone) {
    auto mat = std::make_shared<FakeMaterial>();
    mat->SetFloat("_Glow", 2);
    Tweens::MaterialFloat(mat, "_Glow", 0.0f, 0.25f).SetEase(Ease::Linear);
    Tweens::MaterialColor(mat, "_Tint", Color{1, 1, 1, 1}, 0.25f).SetEase(Ease::Linear);
    Step(8);
    EXPECT_FLOAT_EQ(mat->GetFloat("_Glow"), 1.0f);
    // _Tint was never set, so it starts from the default colour, whose red is 0, and is halfway to
    // 1.
    EXPECT_FLOAT_EQ(mat->GetColor("_Tint").r, 0.5f);
    // The material's own address is the target key.
    EXPECT_TRUE(Tweens::IsTweening(mat.get()));
    // Drops the test's shared_ptr at half time; the frames below run through the rest of both
    // tweens and past their end.
    mat.reset();
    Step(16);  // nothing to write to, nothing breaks
}

namespace {
// The by-target calls as a plain walk over every tween ever made would answer
// them: live root tweens on the key, in the order they were made.
struct TargetScan {
    // A logged handle with its creation number. Handles stay listed after their tween has died and
    // are filtered by state when asked.
    struct Made {
        Tween tween;
        int id;
    };
    std::vector<Made> made;

    // Returns the ids on a key in creation order. With unfinished set it leaves out kept tweens
    // that have already completed. A null key matches nothing, although tweens without a target
    // also hold null.
    std::vector<int> Matching(const void* key, bool unfinished) const {
        std::vector<int> ids;
        if (!key) return ids;
        for (const Made& m : made) {
            const auto& c = m.tween.Core();
            if (c->active && !c->nested && c->target == key && !(unfinished && c->complete)) ids.push_back(m.id);
        }
        return ids;
    }
    // Stricter than Matching: a paused or completed tween does not count as tweening, yet a kill
    // by target still reaches it.
    bool Tweening(const void* key) const {
        for (const Made& m : made) {
            const auto& c = m.tween.Core();
            if (c->active && !c->nested && c->playing && !c->complete && c->target == key) return true;
        }
        return false;
    }
};
}  // namespace

TEST_F(TweenTest, ByTargetCallsMatchAPlainScanThroughRetargetsNestingLinksReplaysAndKills) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        // Fixed seeds make each run repeat the same operations, so the seed and op in a failure
        // message lead back to the failing step.
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        int keys[3] = {};
        GameObject* linked[2] = {GameObject::Create("A"), GameObject::Create("B")};
        TargetScan scan;
        std::vector<int> killLog, completeLog;
        int nextId = 0;
        // Of six equal outcomes, three are plain addresses, two are the transforms of the linked
        // objects and one is null, so tweens also lose their target.
        auto key = [&]() -> const void* {
            int k = pick(6);
            if (k < 3) return &keys[k];
            if (k < 5) return linked[k - 3]->transform();
            return nullptr;
        };
        // Numbers a tween, has it log that number on kill and on completion, and adds it to the
        // scan. The logs therefore show which tweens were touched and in what order.
        auto logged = [&](Tween t) {
            int id = nextId++;
            t.OnKill([&killLog, id] { killLog.push_back(id); }).OnComplete([&completeLog, id] { completeLog.push_back(id); });
            scan.made.push_back({t, id});
            return t;
        };
        // A zero length, two short ones that end during the run and one of 64 frames that often
        // stays alive.
        const float lengths[] = {0, 2 * F, 8 * F, 1};
        auto fresh = [&] { return Tweens::Float(0, 1, lengths[pick(4)], [](float) {}); };
        for (int op = 0; op < 600; ++op) {
            // May well be a handle whose tween is already dead; such calls belong to the mix.
            Tween any = scan.made.empty() ? Tween() : scan.made[static_cast<size_t>(pick(static_cast<int>(scan.made.size())))].tween;
            switch (pick(10)) {
                case 0: {
                    Tween t = logged(fresh());
                    if (pick(2)) t.SetTarget(key());
                    if (pick(3) == 0) t.SetDelay(F);
                    if (pick(3) == 0) t.SetAutoKill(false);
                    break;
                }
                case 1: any.SetTarget(key()); break;
                case 2:
                    switch (pick(5)) {
                        case 0: any.Kill(pick(2) == 0); break;
                        case 1: any.Complete(); break;
                        case 2: any.Pause(); break;
                        case 3: any.Replay(); break;
                        default: any.Play(); break;
                    }
                    break;
                case 3: {
                    // Children filed under a key before a sequence takes them.
                    Sequence s = Tweens::NewSequence();
                    // Appends one to three children, since i counts down to 0 inclusive. They are
                    // not logged: once nested, they must no longer answer to their key.
                    for (int i = pick(3); i >= 0; --i) s.Append(fresh().SetTarget(key()));
                    if (pick(2)) s.SetTarget(key());
                    logged(s);
                    break;
                }
                case 4: logged(Tweens::LocalMoveX(linked[pick(2)]->transform(), 3, lengths[pick(4)])); break;
                case 5:
                    if (pick(4) == 0) {
                        int i = pick(2);
                        Destroy(linked[i]);
                        // Replaced straight away, so key() and the move tweens never use the
                        // destroyed object.
                        linked[i] = GameObject::Create("Again");
                    }
                    Step();
                    break;
                case 6: {
                    if (scan.made.empty()) break;
                    // Every other tween on its key, whatever state it is in itself.
                    int keepId = -1;
                    for (const auto& m : scan.made)
                        if (m.tween == any) keepId = m.id;
                    // Taken before the call, because the kill changes the very states the scan
                    // reads.
                    std::vector<int> want = scan.Matching(any.Target(), false);
                    std::erase(want, keepId);
                    // Other operations also append to the logs, so the log is emptied just before
                    // the call it is compared with.
                    killLog.clear();
                    ASSERT_EQ(Tweens::KillOthers(any), static_cast<int>(want.size())) << "seed " << seed << " op " << op;
                    ASSERT_EQ(killLog, want) << "seed " << seed << " op " << op;
                    break;
                }
                default: {
                    const void* k = key();
                    ASSERT_EQ(Tweens::IsTweening(k), scan.Tweening(k)) << "seed " << seed << " op " << op;
                    // Complete passes over kept tweens that have finished, while Kill takes them
                    // too; the same flag therefore selects the filter, the log and the call.
                    bool complete = pick(2) == 0;
                    std::vector<int> want = scan.Matching(k, complete);
                    std::vector<int>& log = complete ? completeLog : killLog;
                    log.clear();
                    int n = complete ? Tweens::Complete(k) : Tweens::Kill(k, false);
                    ASSERT_EQ(n, static_cast<int>(want.size())) << "seed " << seed << " op " << op;
                    ASSERT_EQ(log, want) << "seed " << seed << " op " << op;
                    break;
                }
            }
        }
        // The callbacks write to this seed's logs, so the tweens must be gone before those vectors
        // are.
        Tweens::KillAll();
        Step();
    }
}

TEST_F(TweenTest, AHandleKeptPastItsWorldStaysOutOfTheNextOne) {
    int key = 0;
    Tween old = Tweens::Float(0, 1, 1, [](float) {}).SetTarget(&key);
    World::Reset();
    // The old handle still exists but its world does not, so retargeting it must not list it under
    // the key in the new world.
    old.SetTarget(&key);
    Tweens::Float(0, 1, 1, [](float) {});
    EXPECT_FALSE(Tweens::IsTweening(&key));
    EXPECT_EQ(Tweens::Kill(&key), 0);
}

// A guarded tween stops writing once its owner is gone, and still ends on time
// with its callbacks.
TEST_F(TweenTest, AGuardedTweenWritesOnlyWhileItsOwnerLives) {
    auto owner = std::make_shared<float>(0.0f);
    // The setter captures a raw pointer, so the shared_ptr here stays the only owner the test
    // makes and the reset below can end the float's life.
    float* value = owner.get();
    float seen = -1;
    int completes = 0;
    Tweens::Float(0, 10, 0.25f, [value, &seen](float v) { *value = v; seen = v; })
        .SetEase(Ease::Linear)
        .SetApplyGuard(owner)
        .OnComplete([&] { ++completes; });
    Step(8);
    EXPECT_FLOAT_EQ(*owner, 5.0f);
    owner.reset();
    Step(8);
    // seen lives outside the owner, so it can still be read: it stays at the last value written
    // before the reset, while OnComplete runs at frame 16.
    EXPECT_FLOAT_EQ(seen, 5.0f);
    EXPECT_EQ(completes, 1);
}

// Storage is reused: a tween made where a finished one lived starts from its
// own settings and runs its own callbacks only.
TEST_F(TweenTest, ATweenInAFinishedOnesStorageRunsAsAFreshOne) {
    std::vector<std::string> trace;
    // Round 0 sets loops, an id and OnKill. The later rounds set none of these, so anything left
    // over shows up as a wrong loop count, a wrong id or another "old kill" in the trace.
    for (int round = 0; round < 3; ++round) {
        float value = -1;
        int key = 0;
        Tween t = Tweens::Float(1, 3, 0.25f, [&](float v) { value = v; }).SetEase(Ease::Linear).SetTarget(&key);
        if (round == 0)
            t.SetLoops(3).SetId("old").OnKill([&] { trace.push_back("old kill"); });
        else
            t.OnComplete([&trace, round] { trace.push_back("complete " + std::to_string(round)); });
        EXPECT_EQ(t.Loops(), round == 0 ? 3 : 1);
        EXPECT_EQ(t.Id(), round == 0 ? "old" : "");
        Step(8);
        EXPECT_FLOAT_EQ(value, 2.0f);
        // Completing finishes all three loops of round 0 in one call and lands on the end value,
        // 3.
        EXPECT_EQ(Tweens::Complete(&key), 1);
        EXPECT_FLOAT_EQ(value, 3.0f);
        Step();  // the service lets the finished tween go
    }
    EXPECT_EQ(trace, (std::vector<std::string>{"old kill", "complete 1", "complete 2"}));
}

// A kept tween played again runs as a fresh one would: from the start, reading
// its start value and running OnStart again, and stays listed by its
// target. Handles that cannot be played again say so.
TEST_F(TweenTest, AKeptTweenPlaysAgainAsIfJustMade) {
    float value = 1;
    int starts = 0, completes = 0;
    int key = 0;
    Tween t = Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 5.0f, 0.25f)
                  .SetEase(Ease::Linear)
                  .SetTarget(&key)
                  .SetAutoKill(false)
                  .OnStart([&] { ++starts; })
                  .OnComplete([&] { ++completes; });
    Step(16);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_TRUE(t.IsActive());
    // Kept and active, but no longer tweening, because it has completed.
    EXPECT_FALSE(Tweens::IsTweening(&key));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Moved away from the first start value, so a remembered 1 would give 3 at half time where
        // a fresh read gives 4.
        value = 3;
        ASSERT_TRUE(t.Replay());
        EXPECT_FLOAT_EQ(value, 3.0f);  // nothing drawn at once
        EXPECT_TRUE(Tweens::IsTweening(&key));
        Step(8);
        EXPECT_FLOAT_EQ(value, 4.0f);  // from the start value read again
        EXPECT_EQ(starts, 2 + round);
        if (round == 0) Step(8);  // the second round is cut off mid-way
    }
    // The first run and round 0 completed; round 1 stopped after 8 of its 16 frames.
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(Tweens::Kill(&key), 1);
    // A killed tween, an empty handle and a sequence all refuse to replay.
    EXPECT_FALSE(t.Replay());
    EXPECT_FALSE(Tween().Replay());
    EXPECT_FALSE(Tweens::NewSequence().Replay());
}
