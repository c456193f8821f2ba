/*
 * Resumes suspended coroutines when their waits are over. Awaiting one of the wait types fills the
 * WaitState in the routine's promise, and Step later has Ready test that record against the clocks
 * and the phase before it resumes the frame. A routine awaiting another holds the child's handle,
 * so Step descends the chain and tests the innermost wait first. Coroutine frames share one pool,
 * and fixed waits share one step counter.
 */
#include "engine/routine/Routine.h"

#include "engine/core/BlockPool.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
int64_t fixedStepCounter = 0;

// Ended frames by size class, 64 bytes apart up to 1 KB. Frames are made and
// freed on the game's thread only.
BlockPool& Frames() {
    // Never destroyed: routines may end during static destruction.
    static BlockPool* pool = new BlockPool(64, 16, 256);
    return *pool;
}
}  // namespace

QUELMIRE_STATIC_RESET(RoutineFramePool) { Frames().Reset(); }

namespace routine_detail {
void* AllocateFrame(std::size_t size) { return Frames().Take(size); }
void FreeFrame(void* frame, std::size_t size) noexcept { Frames().Give(frame, size); }
std::size_t KeptFrames() { return Frames().Kept(); }

int64_t CurrentFixedStep() { return fixedStepCounter; }
void AdvanceFixedStep() { ++fixedStepCounter; }
void ResetFixedStep() { fixedStepCounter = 0; }

bool Ready(const WaitState& w, Phase phase) {
    using K = WaitState::Kind;
    switch (w.kind) {
        case K::None: return true;
        case K::NextFrame: return phase == Phase::Frame && Time::frameCount > w.frame;
        case K::GameTime: return phase == Phase::Frame && Time::frameCount > w.frame && Time::time >= w.until;
        case K::RealTime: return phase == Phase::Frame && Time::frameCount > w.frame && Time::realtimeSinceStartup >= w.until;
        case K::Fixed: return phase == Phase::Fixed && CurrentFixedStep() > w.fixedStep;
        // The predicate is tested last, so it is not called in other phases or on the issuing
        // frame. An empty one keeps Until waiting but ends While.
        case K::Until: return phase == Phase::Frame && Time::frameCount > w.frame && w.predicate && w.predicate();
        case K::While: return phase == Phase::Frame && Time::frameCount > w.frame && !(w.predicate && w.predicate());
        case K::Child: return false;
    }
    return false;
}

// The promise holds its child as a plain handle, so the child must be destroyed before the parent
// frame that stores it goes.
void Destroy(Routine::Handle h) {
    if (!h) return;
    if (h.promise().child) Destroy(h.promise().child);
    h.destroy();
}

// A stored exception ends here as a log line, so a parent carries on after a failed child.
static bool Finish(Routine::Handle h) {
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            Log::Error(std::string("Routine failed: ") + e.what());
        } catch (...) {
            Log::Error("Routine failed with an unknown error");
        }
        h.promise().error = nullptr;
    }
    return true;
}

bool Step(Routine::Handle h, Phase phase) {
    auto& p = h.promise();
    if (h.done()) return Finish(h);
    if (p.wait.kind == WaitState::Kind::Child) {
        if (!Step(p.child, phase)) return false;
        // The finished child is freed and its handle cleared, so a later Destroy cannot free it
        // twice. The parent then resumes in this same call.
        Destroy(p.child);
        p.child = {};
        p.wait = {};
    } else if (phase != Phase::Immediate && !Ready(p.wait, phase)) {
        return false;
    }
    // Cleared before resuming, because the next co_await writes its own wait during resume.
    p.wait = {};
    h.resume();
    if (h.done()) return Finish(h);
    // A child that finished during its first run leaves the parent ready again.
    return false;
}
}  // namespace routine_detail

bool Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    // Taking the handle keeps the awaited Routine's destructor from freeing a frame that the
    // parent's promise will own.
    auto child = Release();
    if (!child) return false;
    // Run the child at once up to its first wait.
    routine_detail::Step(child, routine_detail::Phase::Immediate);
    if (child.done()) {
        routine_detail::Destroy(child);
        return false;  // continue the parent immediately
    }
    parent.promise().child = child;
    parent.promise().wait.kind = WaitState::Kind::Child;
    return true;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait.kind = WaitState::Kind::NextFrame;
    h.promise().wait.frame = Time::frameCount;
}
void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait.kind = WaitState::Kind::GameTime;
    h.promise().wait.frame = Time::frameCount;
    h.promise().wait.until = Time::time + static_cast<double>(seconds);
}
void WaitRealtime::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait.kind = WaitState::Kind::RealTime;
    h.promise().wait.frame = Time::frameCount;
    h.promise().wait.until = Time::realtimeSinceStartup + static_cast<double>(seconds);
}
void WaitFixed::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait.kind = WaitState::Kind::Fixed;
    // Issued at step 7, this passes in the first Fixed pass that sees a counter of 8 or more.
    h.promise().wait.fixedStep = routine_detail::CurrentFixedStep();
}
void WaitUntil::await_suspend(Routine::Handle h) const {
    h.promise().wait.kind = WaitState::Kind::Until;
    h.promise().wait.frame = Time::frameCount;
    h.promise().wait.predicate = predicate;
}
void WaitWhile::await_suspend(Routine::Handle h) const {
    h.promise().wait.kind = WaitState::Kind::While;
    h.promise().wait.frame = Time::frameCount;
    h.promise().wait.predicate = predicate;
}

}  // namespace engine
