#pragma once
// Step routines as C++20 coroutines. A routine is started on a behaviour, runs
// at once up to its first wait, and is resumed by the world's frame loop.
//
//   Routine Blink() { while (true) { co_await WaitSeconds{0.5f}; Toggle(); } }
//   StartRoutine(Blink(), "blink");
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace engine {

struct WaitState {
    enum class Kind { None, NextFrame, GameTime, RealTime, Fixed, Until, While, Child } kind = Kind::None;
    double until = 0;          // GameTime / RealTime target
    int64_t frame = 0;         // NextFrame: frame it was issued on
    int64_t fixedStep = 0;     // Fixed: fixed-step counter it was issued at
    std::function<bool()> predicate;
};

namespace routine_detail {
// Coroutine frames come from a pool by size: a routine started per hit or per
// state takes the frame of one that ended instead of going to the heap.
void* AllocateFrame(std::size_t size);
void FreeFrame(void* frame, std::size_t size) noexcept;
// Frames the pool keeps for reuse (all sizes).
std::size_t KeptFrames();
}  // namespace routine_detail

class Routine {
public:
    struct promise_type {
        static void* operator new(std::size_t size) { return routine_detail::AllocateFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { routine_detail::FreeFrame(frame, size); }

        WaitState wait;
        std::coroutine_handle<promise_type> child;
        std::coroutine_handle<> continuation;  // unused by the scheduler, kept for clarity
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }

    Handle Release() { return std::exchange(handle, {}); }
    bool Valid() const { return static_cast<bool>(handle); }

    // Awaiting a routine runs it as a child: the parent resumes when it ends.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

private:
    Handle handle;
};

namespace routine_detail {
// Runs a routine's innermost child until it waits again. Returns true when the
// routine has finished. `phase` tells which waits may complete now.
enum class Phase { Frame, Fixed, Immediate };
bool Step(Routine::Handle h, Phase phase);
bool Ready(const WaitState& w, Phase phase);
void Destroy(Routine::Handle h);
int64_t CurrentFixedStep();
void AdvanceFixedStep();
void ResetFixedStep();
}  // namespace routine_detail

// Resume on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
// Resume once this much game time has passed (never while the time scale is 0).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
// Resume once this much real time has passed.
struct WaitRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
// Resume right after the next fixed step.
struct WaitFixed {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
// Resume on the first frame the predicate holds (checked from the next frame).
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Identifies a running routine on its behaviour.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
