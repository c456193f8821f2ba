/*
 * Runs tweens and sequences: a factory makes a core and registers it with the world's service,
 * whose PostUpdate advances each one by the frame's time. Advance uses up the delay and GotoFull
 * turns the elapsed time into a loop and a position, renders it and fires the callbacks. A
 * sequence is itself a core that renders by moving its children through the same GotoFull. Handles
 * share the core with the service, so after each callback the code checks active again before
 * going on. Ended and adopted cores leave the service's list only in Compact, at the end of
 * PostUpdate.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/BlockPool.h"
#include "engine/core/Mathf.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

using tween_detail::TweenCore;

namespace tween_detail {

float TweenCore::FullDuration() const {
    // An endless tween has no end to reach; callers test for infinity or fall back to one cycle.
    if (Infinite()) return std::numeric_limits<float>::infinity();
    return duration * static_cast<float>(loops);
}

float TweenCore::EvalEase(float t) const {
    if (ease == Ease::Custom && customEase) return customEase(t);
    // An unset ease is linear for a sequence, because out-quad would warp the timing of all its
    // children.
    if (ease == Ease::Unset) return EvaluateEase(isSequence ? Ease::Linear : Ease::OutQuad, t, easeParams);
    return EvaluateEase(ease, t, easeParams);
}

namespace {
// The world's service, remembered: tweens are made and looked up many times a
// frame. The service forgets itself when it goes.
struct ServiceCache {
    TweenSystem* system = nullptr;
};
ServiceCache& Cache() {
    static ServiceCache cache;
    return cache;
}
TweenSystem& Service() {
    ServiceCache& c = Cache();
    // Looked up on first use and again after the service's destructor or the static reset has
    // cleared the pointer.
    if (!c.system) c.system = &World::Get().System<TweenSystem>();
    return *c.system;
}

// Tween storage is kept for reuse: a flash made per hit takes the block of
// one that ended instead of going to the heap. Game thread only.
BlockPool& CoreBlocks() {
    // Never destroyed: handles may outlive static destruction order.
    static BlockPool* pool = new BlockPool(64, 24, 512);
    return *pool;
}

template <class T>
struct CoreAllocator {
    using value_type = T;
    CoreAllocator() = default;
    template <class U>
    CoreAllocator(const CoreAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(CoreBlocks().Take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { CoreBlocks().Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const CoreAllocator<U>&) const noexcept {
        // Every instance draws on the same pool, so any of them can give back a block another one
        // took.
        return true;
    }
};
}  // namespace

QUELMIRE_STATIC_RESET(TweenService) {
    Cache().system = nullptr;
    CoreBlocks().Reset();
}

std::shared_ptr<TweenCore> NewCore(float duration) {
    auto c = std::allocate_shared<TweenCore>(CoreAllocator<TweenCore>());
    c->duration = duration < 0 ? 0 : duration;
    // PostUpdate skips a tween in the frame it was made. The caller thus has the rest of that
    // frame to set it up or put it in a sequence before it starts.
    c->createdFrame = Time::frameCount;
    Service().Add(c);
    return c;
}

namespace {

void Fire(const std::function<void()>& f) {
    if (f) {
        auto copy = f;  // the callback may replace itself
        copy();
    }
}

void Startup(TweenCore& c) {
    if (c.started) return;
    // Set before the calls so that a callback leading back here cannot start it twice. The startup
    // function runs ahead of onStart, so start values are captured before user code can change
    // them.
    c.started = true;
    if (c.startup) c.startup();
    Fire(c.onStart);
}

void RenderSequence(TweenCore& c, float to);

// Renders one loop's local position (0..duration), honouring yoyo.
void Render(TweenCore& c, int loopIndex, float pos) {
    // Odd loops of a yoyo run from the end to the start: with a duration of 2, position 0.5 of
    // loop 1 renders local time 1.5.
    bool backwards = c.loopType == LoopType::Yoyo && (loopIndex % 2) == 1;
    float local = backwards ? c.duration - pos : pos;
    if (c.isSequence) {
        // The ease of a sequence bends its local time, not a value: the children are placed at the
        // eased time.
        float eased = c.duration > 0 ? c.duration * c.EvalEase(local / c.duration) : 0;
        RenderSequence(c, eased);
    } else if (c.MayApply()) {
        // With no length there is nothing to divide by, so the value jumps to the end, or to the
        // start on a backward loop.
        float t = c.duration > 0 ? local / c.duration : (backwards ? 0.0f : 1.0f);
        float e = c.EvalEase(t);
        c.apply(c.appliesValue ? LerpValue(c.valueFrom, c.valueTo, e) : e);
    }
    c.rendered = true;
}

// Moves the sequence from its last local time to a new one and takes the children along. Times
// outside the range work as markers: seqLocal = -1 means before everything and duration + 1 means
// after everything.
void RenderSequence(TweenCore& c, float to) {
    float from = c.seqLocal;
    c.seqLocal = to;
    bool forward = to >= from;
    auto& items = c.items;
    auto visit = [&](SequenceItem& item) {
        if (!c.active) return;
        if (!item.tween) {
            // The interval excludes the time it leaves and includes the one it reaches, so a
            // callback fires once per crossing. Coming from -1, a callback at 0 still fires.
            bool cross = forward ? (from < item.start && item.start <= to) : (to < item.start && item.start <= from);
            if (cross) Fire(item.callback);
            return;
        }
        TweenCore& child = *item.tween;
        if (!child.active) return;
        // The service does not visit nested tweens, so their links are checked here.
        if (child.LinkDead()) {
            child.active = false;
            return;
        }
        float span = child.delay + child.FullDuration();
        if (!std::isfinite(span)) span = child.delay + child.duration;
        // Not reached yet. Going backwards, a child that has been rendered is still visited, since
        // it must return to its start.
        if (to < item.start && (forward || !child.rendered)) return;
        float local = Mathf::Clamp(to - item.start, 0.0f, span);
        float current = child.delayElapsed + child.FullPosition();
        // Already at this place, so no second render or update callback. The exception is a child
        // at its very end that has not completed yet, such as one of zero length.
        if (child.rendered && local == current && !(local == span && !child.complete)) return;
        // Delay first, then the tween itself.
        float inner = local - child.delay;
        child.delayElapsed = std::min(local, child.delay);
        if (inner < 0) {
            // Back inside the delay: the child shows its start value again, but one that never ran
            // is not started for it.
            if (child.rendered) GotoFull(child, 0);
            return;
        }
        GotoFull(child, inner);
    };
    if (forward) {
        for (size_t i = 0; i < items.size() && c.active; ++i) visit(items[i]);
    } else {
        // Backwards, the latest child goes first, so where two drive the same value the earlier
        // one writes last.
        for (size_t i = items.size(); i-- > 0 && c.active;) visit(items[i]);
    }
}

// A restarting sequence puts its children back to their start, latest first,
// so the earliest start value wins where two children drive one value.
void RewindChildren(TweenCore& c) {
    for (size_t i = c.items.size(); i-- > 0 && c.active;) {
        auto& item = c.items[i];
        if (!item.tween || !item.tween->active || !item.tween->rendered) continue;
        item.tween->delayElapsed = 0;
        GotoFull(*item.tween, 0);
    }
}

void FinishLoopsAndComplete(TweenCore& c) {
    // Both flags are set before the callback so that it sees a finished tween. Nested tweens are
    // not killed here, because their sequence may still rewind or repeat them.
    c.complete = true;
    c.playing = false;
    Fire(c.onComplete);
    if (c.active && c.autoKill && !c.nested) KillCore(c, false);
}

}  // namespace

// Moves a tween to an absolute time counted over all its loops, without the delay. It starts the
// tween if needed, then either renders directly at an earlier time or finishes each crossed loop
// on the way forward. Step and completion callbacks belong to forward movement, zero-length tweens
// aside.
void GotoFull(TweenCore& c, float full) {
    if (!c.active) return;
    Startup(c);
    if (!c.active) return;
    float total = c.FullDuration();
    if (full < 0) full = 0;
    if (c.duration <= 0) {
        // A zero-length tween ends the moment it is reached.
        if (c.complete && full > 0) return;
        if (full == 0 && c.rendered && !c.nested) return;
        // The last loop decides where it ends: a yoyo of two loops finishes on its start value.
        Render(c, c.Infinite() ? 0 : c.loops - 1, 0);
        if (!c.active) return;
        c.completedLoops = c.Infinite() ? 1 : c.loops;
        c.position = 0;
        Fire(c.onUpdate);
        if (!c.active) return;
        Fire(c.onStepComplete);
        if (c.active && !c.complete) FinishLoopsAndComplete(c);
        return;
    }
    if (full >= total) full = total;
    bool reachesEnd = !c.Infinite() && full >= total;
    // The end belongs to the last loop, not to the start of one more. With a duration of 2 and 3
    // loops, full = 6 becomes loop 2 at position 2, where the division would give loop 3 at 0;
    // full = 5 gives loop 2 at 1.
    int targetLoop = reachesEnd ? c.loops - 1 : static_cast<int>(std::floor(full / c.duration));
    float targetPos = reachesEnd ? c.duration : full - static_cast<float>(targetLoop) * c.duration;
    if (targetPos > c.duration) targetPos = c.duration;

    int curLoop = c.completedLoops;
    // A finished tween has counted all its loops, so it steps back to the last one that can be
    // rendered.
    if (!c.Infinite() && curLoop >= c.loops) curLoop = c.loops - 1;
    bool wasComplete = c.complete;
    if (full < c.FullPosition()) {
        // Going back (a sequence rewinding a child): render straight there.
        c.complete = false;
        // An earlier cycle is entered from its end. A backward cycle ends at local 0, so the
        // marker lies below it; a forward one ends at the duration, so the marker lies above.
        if (c.isSequence && targetLoop != curLoop) c.seqLocal = c.loopType == LoopType::Yoyo && targetLoop % 2 ? -1 : c.duration + 1;
        c.completedLoops = targetLoop;
        c.position = targetPos;
        Render(c, targetLoop, targetPos);
        if (c.active) Fire(c.onUpdate);
        return;
    }
    // Forward: finish the loops crossed on the way, one at a time.
    int guard = 0;
    while (curLoop < targetLoop && c.active) {
        // Rendering the exact end of each crossed loop keeps end values and sequence callbacks
        // from being lost in a long frame. With a duration of 1, a step from 0.9 to 3.2 finishes
        // loops 0, 1 and 2, then shows loop 3 at 0.2.
        Render(c, curLoop, c.duration);
        if (!c.active) return;
        ++curLoop;
        c.completedLoops = curLoop;
        c.position = 0;
        Fire(c.onStepComplete);
        if (!c.active) return;
        if (c.isSequence) {
            bool nextBackwards = c.loopType == LoopType::Yoyo && (curLoop % 2) == 1;
            // Only a restarting sequence jumps back to its beginning. A yoyo is already where its
            // next cycle starts.
            if (!nextBackwards && c.loopType == LoopType::Restart) RewindChildren(c);
            c.seqLocal = nextBackwards ? c.duration + 1 : -1;
        }
        if (++guard > 1000) {
            // A huge step over a tiny loop: skip ahead without rendering each.
            curLoop = targetLoop;
            c.completedLoops = curLoop;
        }
    }
    c.completedLoops = curLoop;
    c.position = targetPos;
    Render(c, curLoop, targetPos);
    if (!c.active) return;
    Fire(c.onUpdate);
    if (!c.active) return;
    // A tween that was complete before this call is rendered again but does not report its end
    // twice.
    if (reachesEnd && !wasComplete) {
        c.completedLoops = c.loops;
        c.position = 0;
        Fire(c.onStepComplete);
        if (c.active) FinishLoopsAndComplete(c);
    }
}

// Nothing moves while the tween is paused, complete or ended, so Pause holds a running delay as
// well.
void Advance(TweenCore& c, float dt) {
    if (!c.active || !c.playing || c.complete) return;
    if (c.delayElapsed < c.delay) {
        c.delayElapsed += dt;
        if (c.delayElapsed < c.delay) return;
        // Only the time beyond the delay counts: with a delay of 0.5 and 0.4 elapsed, a step of
        // 0.2 leaves 0.1 for the tween.
        dt = c.delayElapsed - c.delay;
        c.delayElapsed = c.delay;
    }
    float full = c.FullPosition();
    if (!c.Infinite() && c.completedLoops >= c.loops) full = c.FullDuration();
    GotoFull(c, full + dt);
}

void CompleteCore(TweenCore& c) {
    if (!c.active || c.complete) return;
    c.delayElapsed = c.delay;
    if (c.Infinite()) {
        // End of the current cycle, then stop.
        float end = static_cast<float>(c.completedLoops + 1) * c.duration;
        GotoFull(c, end);
        if (c.active && !c.complete) FinishLoopsAndComplete(c);
        return;
    }
    float total = c.FullDuration();
    // The cycles in between are not rendered and fire no callbacks. With 5 loops and cycle 1
    // running, cycle 1 is finished and then cycle 4 plays through.
    if (c.isSequence && c.loops > 1 && c.completedLoops < c.loops - 1) {
        // Finish this cycle, then render the last cycle in one go.
        int cur = c.completedLoops;
        // Render does not start a tween by itself, so this must come before it when nothing has
        // run yet.
        Startup(c);
        Render(c, cur, c.duration);
        if (!c.active) return;
        int last = c.loops - 1;
        bool lastBackwards = c.loopType == LoopType::Yoyo && (last % 2) == 1;
        if (!lastBackwards && c.loopType == LoopType::Restart) RewindChildren(c);
        c.seqLocal = lastBackwards ? c.duration + 1 : -1;
        c.completedLoops = last;
        c.position = 0;
    }
    GotoFull(c, total);
}

// Completing can end the tween already through autoKill, hence the second check. Active is cleared
// before onKill, so a Kill from inside that callback does nothing. Children are only switched off,
// without an onKill of their own.
void KillCore(TweenCore& c, bool complete) {
    if (!c.active) return;
    if (complete) CompleteCore(c);
    if (!c.active) return;
    c.active = false;
    c.playing = false;
    Fire(c.onKill);
    for (auto& item : c.items)
        if (item.tween) item.tween->active = false;
}

}  // namespace tween_detail

// ---------------------------------------------------------------- Tween handle

namespace {
// The setters below do nothing on an empty handle or an ended tween but still return the handle,
// so a chain of calls needs no checks.
bool Usable(const std::shared_ptr<TweenCore>& c) { return c && c->active; }
}

Tween& Tween::SetEase(Ease ease) {
    if (Usable(core)) core->ease = ease;
    return *this;
}
Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (Usable(core)) {
        core->ease = ease;
        core->easeParams.overshoot = overshoot;
    }
    return *this;
}
Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (Usable(core)) {
        core->ease = Ease::Custom;
        // The lambda holds its own copy of the curve, so the caller's may change or go away.
        core->customEase = [curve](float t) { return curve.Evaluate(t); };
    }
    return *this;
}
Tween& Tween::SetEase(EaseFunction function) {
    // An empty function is ignored and the ease already set remains.
    if (Usable(core) && function) {
        core->ease = Ease::Custom;
        core->customEase = std::move(function);
    }
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    // Locked once the tween is in a sequence, whose duration and later start times were computed
    // from these loops; SetDelay is locked for the same reason. Any negative count means endless,
    // and 0 counts as 1.
    if (Usable(core) && !core->locked) {
        core->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        core->loopType = type;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (Usable(core) && !core->locked) core->delay = seconds < 0 ? 0 : seconds;
    return *this;
}
Tween& Tween::SetRealtime(bool realtime) {
    if (Usable(core)) core->realtime = realtime;
    return *this;
}
Tween& Tween::SetTarget(const void* target) {
    if (Usable(core)) {
        core->target = target;
        // The service lists tweens by target, so a new target has to move the entry. A tween the
        // service has dropped has no list to move in.
        if (core->service) core->service->Refile(core);
    }
    return *this;
}
Tween& Tween::SetLink(const Object* obj) {
    if (Usable(core) && obj) {
        core->hasLink = true;
        core->link = obj->Anchor();
        // The linked object also becomes the target, unless one was set before, so that the tween
        // can be killed by object.
        if (!core->target) SetTarget(obj);
    }
    return *this;
}
Tween& Tween::SetApplyGuard(std::weak_ptr<const void> owner) {
    if (Usable(core)) {
        // A separate flag, because a weak pointer that was never set looks the same as one whose
        // owner is gone.
        core->guarded = true;
        core->applyGuard = std::move(owner);
    }
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    if (Usable(core)) core->autoKill = autoKill;
    return *this;
}
Tween& Tween::SetId(std::string id) {
    if (Usable(core)) core->id = std::move(id);
    return *this;
}
Tween& Tween::OnStart(Callback cb) {
    if (Usable(core)) core->onStart = std::move(cb);
    return *this;
}
Tween& Tween::OnUpdate(Callback cb) {
    if (Usable(core)) core->onUpdate = std::move(cb);
    return *this;
}
Tween& Tween::OnStepComplete(Callback cb) {
    if (Usable(core)) core->onStepComplete = std::move(cb);
    return *this;
}
Tween& Tween::OnComplete(Callback cb) {
    if (Usable(core)) core->onComplete = std::move(cb);
    return *this;
}
Tween& Tween::OnKill(Callback cb) {
    if (Usable(core)) core->onKill = std::move(cb);
    return *this;
}

void Tween::Kill(bool complete) {
    // A nested tween is controlled by its sequence alone; Complete, Pause, Play and Restart refuse
    // it too.
    if (!Usable(core) || core->nested) return;
    // A callback may clear or reassign this very handle, so a second reference keeps the core
    // alive for the call.
    auto keep = core;
    tween_detail::KillCore(*keep, complete);
}
void Tween::Complete() {
    if (!Usable(core) || core->nested) return;
    auto keep = core;
    tween_detail::CompleteCore(*keep);
}
void Tween::Pause() {
    if (Usable(core) && !core->nested) core->playing = false;
}
void Tween::Play() {
    // A complete tween does not resume this way; it needs Restart or Replay.
    if (Usable(core) && !core->nested && !core->complete) core->playing = true;
}
// Plays again from the start, delay included, and puts the start value back at once if anything
// was rendered. The start values captured the first time are kept and onStart does not fire again;
// Replay is the one that captures anew.
void Tween::Restart() {
    if (!Usable(core) || core->nested) return;
    core->complete = false;
    core->playing = true;
    core->delayElapsed = 0;
    auto keep = core;
    if (core->rendered) tween_detail::GotoFull(*keep, 0);
    if (!keep->isSequence) {
        keep->completedLoops = 0;
        keep->position = 0;
    } else {
        // Before the beginning, so that callbacks placed at time 0 fire again.
        keep->seqLocal = -1;
    }
}

bool Tween::Replay() {
    // Once the service has let the tween go, nothing would advance it, so the caller is told to
    // make a new one.
    if (!Usable(core) || core->nested || core->isSequence || !core->service) return false;
    TweenCore& c = *core;
    c.complete = false;
    c.playing = true;
    // Clearing started makes the next advance run the startup function and onStart again, from
    // whatever value is current by then. Nothing is rendered now, and the new frame stamp delays
    // the first step to a later frame.
    c.started = false;
    c.rendered = false;
    c.delayElapsed = 0;
    c.position = 0;
    c.completedLoops = 0;
    c.createdFrame = Time::frameCount;
    return true;
}

bool Tween::IsActive() const { return core && core->active; }
bool Tween::IsPlaying() const { return core && core->active && core->playing && !core->complete; }
bool Tween::IsComplete() const { return core && core->complete; }
bool Tween::IsSequence() const { return core && core->isSequence; }
float Tween::Duration(bool includeLoops) const {
    if (!core) return 0;
    return includeLoops ? core->FullDuration() : core->duration;
}
float Tween::Elapsed(bool includeLoops) const {
    if (!core) return 0;
    // Completion resets the position to 0, so a finished tween has to report its full duration
    // explicitly.
    if (!includeLoops) return core->complete ? core->duration : core->position;
    return core->complete ? core->FullDuration() : core->FullPosition();
}
float Tween::ElapsedPercentage(bool includeLoops) const {
    if (!core) return 0;
    if (core->complete) return 1;
    float d = includeLoops ? core->FullDuration() : core->duration;
    // An endless tween has no total to measure against, so this falls back to progress within the
    // current cycle.
    if (!std::isfinite(d)) d = core->duration, includeLoops = false;
    if (d <= 0) return 0;
    return Mathf::Clamp01(Elapsed(includeLoops) / d);
}
int Tween::CompletedLoops() const { return core ? core->completedLoops : 0; }
int Tween::Loops() const { return core ? core->loops : 0; }
bool Tween::IsRealtime() const { return core && core->realtime; }
const void* Tween::Target() const { return core ? core->target : nullptr; }
const std::string& Tween::Id() const {
    // The result is a reference, so an empty handle needs a string that outlives the call.
    static const std::string empty;
    return core ? core->id : empty;
}
float Tween::Delay() const { return core ? core->delay : 0; }

// ---------------------------------------------------------------- Sequence

namespace {
// Takes a tween out of the service and into a sequence at `start`.
bool Adopt(TweenCore& seq, const Tween& t, float start) {
    auto c = t.Core();
    // A tween can be in one sequence only, not in itself, and must not have started. The service
    // keeps the adopted core in its list until the next Compact but skips it because it is nested.
    if (!Usable(c) || c->nested || c.get() == &seq || c->started) return false;
    if (c->Infinite()) c->loops = 1;  // an endless child would never let the sequence end
    c->nested = true;
    c->locked = true;
    tween_detail::SequenceItem item;
    item.start = start;
    item.tween = c;
    item.order = seq.nextOrder++;
    // upper_bound places it after items with the same start, so equal times play in the order they
    // were added.
    auto pos = std::upper_bound(seq.items.begin(), seq.items.end(), start,
                                [](float s, const tween_detail::SequenceItem& i) { return s < i.start; });
    seq.items.insert(pos, std::move(item));
    // The sequence grows to fit its latest end. After a 1 s tween, appending a 2 s one with a 0.5
    // s delay starts it at 1 and makes the total 3.5; a tween joined next would also start at 1.
    seq.duration = std::max(seq.duration, start + c->delay + c->FullDuration());
    seq.lastStart = start;
    return true;
}
void AddCallback(TweenCore& seq, float at, std::function<void()> cb) {
    tween_detail::SequenceItem item;
    item.start = at;
    item.callback = std::move(cb);
    item.order = seq.nextOrder++;
    auto pos = std::upper_bound(seq.items.begin(), seq.items.end(), at,
                                [](float s, const tween_detail::SequenceItem& i) { return s < i.start; });
    seq.items.insert(pos, std::move(item));
    seq.duration = std::max(seq.duration, at);
    // A callback counts as the last item, so a tween joined after it starts at the callback's
    // time.
    seq.lastStart = at;
}
// A sequence can be extended only until it first runs, so the item list does not change while
// RenderSequence walks it.
bool Buildable(const std::shared_ptr<TweenCore>& c) { return Usable(c) && c->isSequence && !c->started; }
}  // namespace

Sequence& Sequence::Append(Tween t) {
    if (Buildable(core)) Adopt(*core, t, core->duration);
    return *this;
}
Sequence& Sequence::Join(Tween t) {
    if (Buildable(core)) Adopt(*core, t, core->lastStart);
    return *this;
}
Sequence& Sequence::Insert(float atTime, Tween t) {
    if (Buildable(core)) Adopt(*core, t, std::max(0.0f, atTime));
    return *this;
}
Sequence& Sequence::Prepend(Tween t) {
    if (!Buildable(core)) return *this;
    auto c = t.Core();
    if (!Usable(c) || c->nested) return *this;
    float shift = c->delay + c->FullDuration();
    for (auto& i : core->items) i.start += shift;
    core->duration += shift;
    Adopt(*core, t, 0);
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    // No item is stored: the longer duration is the gap, and the next Append starts behind it. At
    // the end of a sequence it postpones completion.
    if (Buildable(core)) core->duration += std::max(0.0f, seconds);
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    if (!Buildable(core)) return *this;
    float s = std::max(0.0f, seconds);
    for (auto& i : core->items) i.start += s;
    core->duration += s;
    return *this;
}
Sequence& Sequence::AppendCallback(Callback cb) {
    if (Buildable(core)) AddCallback(*core, core->duration, std::move(cb));
    return *this;
}
Sequence& Sequence::JoinCallback(Callback cb) {
    if (Buildable(core)) AddCallback(*core, core->lastStart, std::move(cb));
    return *this;
}
Sequence& Sequence::InsertCallback(float atTime, Callback cb) {
    if (Buildable(core)) AddCallback(*core, std::max(0.0f, atTime), std::move(cb));
    return *this;
}

// ---------------------------------------------------------------- service

TweenSystem::~TweenSystem() {
    // Handles may outlive the world: their tweens no longer report here.
    for (auto& c : tweens) c->service = nullptr;
    // Another world's service may be the remembered one by now, and that must stay.
    if (tween_detail::Cache().system == this) tween_detail::Cache().system = nullptr;
}

void TweenSystem::Add(std::shared_ptr<TweenCore> core) {
    if (static_cast<int>(tweens.size()) >= capacity) capacity = static_cast<int>(tweens.size()) * 2 + 1;
    core->service = this;
    // Serials rise with creation, and File sorts by them, so this has to be set first.
    core->serial = nextSerial++;
    File(core);
    tweens.push_back(std::move(core));
}

void TweenSystem::PostUpdate() {
    // Tweens added by callbacks during the loop lie beyond n and wait for a later update. Entries
    // are removed only after the loop, so the indices hold.
    size_t n = tweens.size();
    for (size_t i = 0; i < n; ++i) {
        TweenCore& t = *tweens[i];
        if (!t.active || t.nested) continue;
        // The tween ends silently when its linked object is gone: neither onComplete nor onKill
        // fires.
        if (t.LinkDead()) {
            t.active = false;
            t.playing = false;
            continue;
        }
        // Finished or paused: nothing to advance (kept tweens wait here).
        if (t.createdFrame == Time::frameCount || !t.playing || t.complete) continue;
        auto c = tweens[i];  // keep alive: callbacks may kill it or add others
        tween_detail::Advance(*c, c->realtime ? Time::unscaledDeltaTime : Time::deltaTime);
    }
    Compact();
}

// Closes the gaps in place and keeps the order of the rest. Clearing the service pointer tells
// remaining handles that the tween is no longer listed, which makes Replay return false.
void TweenSystem::Compact() {
    size_t kept = 0;
    for (size_t i = 0; i < tweens.size(); ++i) {
        auto& c = tweens[i];
        if (!c->active || c->nested) {
            Unfile(*c);
            c->service = nullptr;
            continue;
        }
        if (kept != i) tweens[kept] = std::move(c);
        ++kept;
    }
    tweens.resize(kept);
}

void TweenSystem::File(const std::shared_ptr<TweenCore>& core) {
    if (!core->target) return;
    auto it = byTarget.find(core->target);
    if (it == byTarget.end()) {
        // An emptied map node is reused with a new key, which saves an allocation when targets
        // come and go often.
        if (spareKeys.empty()) {
            it = byTarget.try_emplace(core->target).first;
        } else {
            Index::node_type key = std::move(spareKeys.back());
            spareKeys.pop_back();
            key.key() = core->target;
            it = byTarget.insert(std::move(key)).position;
        }
    }
    Bucket& bucket = it->second;
    // Mostly the newest: found from the back.
    size_t at = bucket.size();
    while (at > 0 && bucket[at - 1]->serial > core->serial) --at;
    bucket.insert(bucket.begin() + static_cast<std::ptrdiff_t>(at), core);
    core->filedTarget = core->target;
    core->filedBucket = &bucket;  // map nodes stay put
}

void TweenSystem::Unfile(TweenCore& core) {
    if (!core.filedTarget) return;
    // Looks under the target it was filed with, since SetTarget has already changed the current
    // one when Refile calls this.
    const void* key = core.filedTarget;
    Bucket& bucket = *core.filedBucket;
    core.filedTarget = nullptr;
    core.filedBucket = nullptr;
    auto at = std::find_if(bucket.begin(), bucket.end(), [&core](const auto& c) { return c.get() == &core; });
    if (at == bucket.end()) return;
    bucket.erase(at);
    if (!bucket.empty()) return;
    auto it = byTarget.find(key);
    if (it == byTarget.end()) return;
    constexpr size_t kSpareKeys = 64;
    // The empty bucket moves to the spares along with its node; beyond the limit the node is
    // freed.
    if (spareKeys.size() < kSpareKeys) spareKeys.push_back(byTarget.extract(it));
    else byTarget.erase(it);
}

void TweenSystem::Refile(const std::shared_ptr<TweenCore>& core) {
    // Filing under the same target again would only cost time, and another service's tween is not
    // in this index.
    if (core->service != this || core->filedTarget == core->target) return;
    Unfile(*core);
    File(core);
}

template <class F>
int TweenSystem::ForTarget(const void* target, bool unfinished, F&& act) {
    if (!target) return 0;
    auto it = byTarget.find(target);
    if (it == byTarget.end()) return 0;
    return ForBucket(it->second, nullptr, unfinished, act);
}

template <class F>
int TweenSystem::ForBucket(const Bucket& bucket, const TweenCore* skip, bool unfinished, F&& act) {
    // Gathered first: the callbacks may kill, add or retarget tweens.
    constexpr size_t kInline = 4;
    // Up to four matches are held without a heap allocation. The held references also keep cores
    // alive when a callback drops the last handle.
    std::shared_ptr<TweenCore> first[kInline];
    std::vector<std::shared_ptr<TweenCore>> rest;
    size_t n = 0;
    for (const auto& c : bucket) {
        if (c.get() == skip || !c->active || c->nested || (unfinished && c->complete)) continue;
        if (n < kInline) first[n] = c;
        else rest.push_back(c);
        ++n;
    }
    // The bucket is not touched from here on, as a callback may empty it or move its node. The
    // result counts the tweens gathered, including any that an earlier callback has ended
    // meanwhile.
    for (size_t i = 0; i < n; ++i) act(*(i < kInline ? first[i] : rest[i - kInline]));
    return static_cast<int>(n);
}

int TweenSystem::Kill(const void* target, bool complete) {
    return ForTarget(target, false, [complete](TweenCore& c) { tween_detail::KillCore(c, complete); });
}

int TweenSystem::KillOthers(const TweenCore& keep, bool complete) {
    // Not listed here: none of those on its target is `keep`.
    if (keep.service != this || !keep.filedBucket) return Kill(keep.target, complete);
    // Alone on its target: nothing to look up.
    if (keep.filedBucket->size() <= 1) return 0;
    // Uses the bucket the kept tween already points to, which avoids a map lookup.
    return ForBucket(*keep.filedBucket, &keep, false, [complete](TweenCore& c) { tween_detail::KillCore(c, complete); });
}

int TweenSystem::Complete(const void* target) {
    // Finished tweens that were kept are left out, so they do not add to the count.
    return ForTarget(target, true, [](TweenCore& c) { tween_detail::CompleteCore(c); });
}

int TweenSystem::KillAll(bool complete) {
    // Works on a copy because callbacks may add tweens and make the list reallocate. Those new
    // tweens are not killed.
    auto all = tweens;
    int n = 0;
    for (auto& c : all)
        if (c->active && !c->nested) {
            tween_detail::KillCore(*c, complete);
            ++n;
        }
    return n;
}

bool TweenSystem::IsTweening(const void* target) const {
    // A tween still in its delay counts as running; a paused or finished one does not.
    auto running = [](const std::shared_ptr<TweenCore>& c) { return c->active && !c->nested && c->playing && !c->complete; };
    if (!target) {
        // Untargeted tweens are not filed.
        return std::any_of(tweens.begin(), tweens.end(), [&](const auto& c) { return !c->target && running(c); });
    }
    auto it = byTarget.find(target);
    return it != byTarget.end() && std::any_of(it->second.begin(), it->second.end(), running);
}

// Includes paused tweens and finished ones that were kept, but not the children of sequences.
int TweenSystem::ActiveCount() const {
    int n = 0;
    for (auto& c : tweens)
        if (c->active && !c->nested) ++n;
    return n;
}

void TweenSystem::SetCapacity(int tweeners, int sequences) {
    // The two counts share one list, so they are added. The capacity only grows; a smaller request
    // changes nothing.
    int want = std::max(0, tweeners) + std::max(0, sequences);
    if (want > capacity) capacity = want;
    tweens.reserve(static_cast<size_t>(capacity));
}

// ---------------------------------------------------------------- shortcuts

namespace Tweens {

namespace {
using tween_detail::Service;

// Expressing the end relative to the start lets it pass 360: a difference of 20 from 350 gives
// 370, so the angle climbs 20 degrees instead of falling back 340.
float ShortestEnd(float from, float to) { return from + Mathf::DeltaAngle(from, to); }
}  // namespace

Tween Float(float from, float to, float duration, std::function<void(float)> setter) {
    auto c = tween_detail::NewCore(duration);
    c->apply = std::move(setter);
    // Tells Render to interpolate between the two stored values before calling the setter, which
    // otherwise would receive the bare eased fraction.
    c->appliesValue = true;
    c->valueFrom = from;
    c->valueTo = to;
    return Tween(c);
}

// The wait is the duration of a tween without a setter, and the callback sits in its onComplete
// slot. A later OnComplete on the handle would therefore replace it, and a kill without completing
// drops it.
Tween DelayedCall(float seconds, std::function<void()> callback, bool realtime) {
    auto c = tween_detail::NewCore(seconds);
    c->ease = Ease::Linear;
    c->realtime = realtime;
    c->onComplete = std::move(callback);
    return Tween(c);
}

Sequence NewSequence() {
    // Starts with no length and grows as items are added.
    auto c = tween_detail::NewCore(0);
    c->isSequence = true;
    return Sequence(c);
}

Tween LocalMove(Transform* t, Vector3 end, float duration) {
    // The lambdas hold a raw pointer. The link is what ends the tween before its setter could run
    // on a destroyed transform.
    return To<Vector3>([t] { return t->localPosition; }, [t](Vector3 v) { t->localPosition = v; }, end, duration).SetLink(t);
}
Tween LocalMoveX(Transform* t, float end, float duration) {
    // Writes a single component, so tweens on x and y can run on one transform side by side.
    return To<float>([t] { return t->localPosition.x; }, [t](float v) { t->localPosition.x = v; }, end, duration).SetLink(t);
}
Tween LocalMoveY(Transform* t, float end, float duration) {
    return To<float>([t] { return t->localPosition.y; }, [t](float v) { t->localPosition.y = v; }, end, duration).SetLink(t);
}
Tween Move(Transform* t, Vector3 end, float duration) {
    return To<Vector3>([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, end, duration).SetLink(t);
}
Tween Scale(Transform* t, Vector3 end, float duration) {
    return To<Vector3>([t] { return t->localScale; }, [t](Vector3 v) { t->localScale = v; }, end, duration).SetLink(t);
}
Tween Scale(Transform* t, float end, float duration) { return Scale(t, Vector3{end, end, end}, duration); }

Tween LocalRotate(Transform* t, Vector3 endEuler, float duration) {
    auto c = tween_detail::NewCore(duration);
    // Shared by both lambdas: startup fills the angles when the tween first runs, not when it is
    // made, and apply reads them on each render.
    auto from = std::make_shared<Vector3>();
    auto to = std::make_shared<Vector3>();
    c->startup = [t, from, to, endEuler] {
        *from = t->localEulerAngles();
        *to = {ShortestEnd(from->x, endEuler.x), ShortestEnd(from->y, endEuler.y), ShortestEnd(from->z, endEuler.z)};
    };
    // Unclamped, so that eases which overshoot can turn past the end.
    c->apply = [t, from, to](float e) { t->SetLocalEulerAngles(Vector3::LerpUnclamped(*from, *to, e)); };
    return Tween(c).SetLink(t);
}

Vector3 PunchOffset(Vector3 punch, float t, int vibrato, float elasticity) {
    // Zero at both ends, so the transform leaves from its base value and returns to it exactly.
    if (t <= 0 || t >= 1) return {};
    // vibrato counts half swings. With 2, t = 0.25 gives the full sine times 0.75 along the punch;
    // t = 0.75 swings the opposite way by 0.25, scaled by elasticity.
    float s = std::sin(t * static_cast<float>(std::max(1, vibrato)) * 3.1415927f);
    if (s < 0) s *= Mathf::Clamp01(elasticity);
    return punch * (s * (1.0f - t));
}

Vector3 ShakeOffset(Vector3 strength, float t, int vibrato) {
    if (t <= 0 || t >= 1) return {};
    // Here vibrato counts whole waves. Each axis has its own frequency and phase so that they do
    // not move in step, and with no random numbers the same arguments give the same shake.
    float w = t * static_cast<float>(std::max(1, vibrato)) * 6.2831855f;
    float decay = 1.0f - t;
    return {strength.x * std::sin(w) * decay, strength.y * std::sin(w * 1.31f + 1.7f) * decay,
            strength.z * std::sin(w * 0.87f + 3.1f) * decay};
}

namespace {
Tween OffsetTween(Transform* t, float duration, std::function<Vector3()> get, std::function<void(Vector3)> set,
                  std::function<Vector3(float)> offset) {
    auto c = tween_detail::NewCore(duration);
    auto base = std::make_shared<Vector3>();
    // The offset functions shape and fade the motion themselves, so time must reach them uneased.
    c->ease = Ease::Linear;
    c->startup = [get = std::move(get), base] { *base = get(); };
    // The offset is added to the base captured at startup, not to the current value, so offsets do
    // not pile up from frame to frame.
    c->apply = [set = std::move(set), base, offset = std::move(offset)](float e) { set(*base + offset(e)); };
    return Tween(c).SetLink(t);
}
}  // namespace

Tween PunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return OffsetTween(t, duration, [t] { return t->localScale; }, [t](Vector3 v) { t->localScale = v; },
                       [=](float e) { return PunchOffset(punch, e, vibrato, elasticity); });
}
Tween PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return OffsetTween(t, duration, [t] { return t->localPosition; }, [t](Vector3 v) { t->localPosition = v; },
                       [=](float e) { return PunchOffset(punch, e, vibrato, elasticity); });
}
Tween PunchRotation(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return OffsetTween(t, duration, [t] { return t->localEulerAngles(); }, [t](Vector3 v) { t->SetLocalEulerAngles(v); },
                       [=](float e) { return PunchOffset(punch, e, vibrato, elasticity); });
}
Tween ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato) {
    return OffsetTween(t, duration, [t] { return t->localPosition; }, [t](Vector3 v) { t->localPosition = v; },
                       [=](float e) { return ShakeOffset(strength, e, vibrato); });
}
Tween ShakeScale(Transform* t, float duration, Vector3 strength, int vibrato) {
    return OffsetTween(t, duration, [t] { return t->localScale; }, [t](Vector3 v) { t->localScale = v; },
                       [=](float e) { return ShakeOffset(strength, e, vibrato); });
}
Tween ShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato) {
    return OffsetTween(t, duration, [t] { return t->localEulerAngles(); }, [t](Vector3 v) { t->SetLocalEulerAngles(v); },
                       [=](float e) { return ShakeOffset(strength, e, vibrato); });
}

int Kill(const void* target, bool complete) { return Service().Kill(target, complete); }
int KillOthers(const Tween& keep, bool complete) {
    const auto& c = keep.Core();
    if (!c) return 0;
    // A tween is looked up in the service that lists it; one already dropped falls back to the
    // current world's service.
    return (c->service ? *c->service : Service()).KillOthers(*c, complete);
}
int Complete(const void* target) { return Service().Complete(target); }
int KillAll(bool complete) { return Service().KillAll(complete); }
bool IsTweening(const void* target) { return Service().IsTweening(target); }
int ActiveCount() { return Service().ActiveCount(); }
void SetCapacity(int tweeners, int sequences) { Service().SetCapacity(tweeners, sequences); }
int Capacity() { return Service().Capacity(); }

}  // namespace Tweens

}  // namespace engine
