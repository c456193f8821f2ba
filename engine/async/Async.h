#pragma once
// Real-time delays and races, driven by the world's frame loop. Delays count
// real time (Time::realtimeSinceStartup), so they run while the game is paused.
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/scene/World.h"

namespace engine::async {

// Ends pending delays whose time has come, once per frame before Update.
class AsyncSystem : public WorldSystem {
public:
    int Priority() const override { return -50; }
    void PreUpdate() override { Poll(); }
    void EndOfFrame() override { Poll(); }
    ~AsyncSystem() override;

    VoidTask Delay(double seconds, CancellationToken token);
    size_t PendingCount() const { return timers.size(); }

private:
    struct Timer {
        double at;
        uint64_t order;
        Promise<Unit> promise;
        std::shared_ptr<Subscription> cancel;
    };
    void Poll();
    std::vector<Timer> timers;
    uint64_t nextOrder = 0;
};

// A task that succeeds after `milliseconds` of real time, or is canceled with
// the token. Never completes synchronously, even for 0 ms.
VoidTask Delay(int milliseconds, CancellationToken token = {});

// First-of race between `task` and a real-time delay: the task's own outcome
// when it ends first, otherwise a failure marked IsTimedOut() with `message`.
template <class T>
Task<T> WithTimeout(const Task<T>& task, int milliseconds, std::string message = "The operation has timed out.") {
    if (task.IsDone()) return task;
    Promise<T> result;
    CancellationTokenSource stopTimer;
    task.Then([result, stopTimer](const Task<T>& t) mutable {
        result.Mirror(t);
        stopTimer.Cancel();
    });
    Delay(milliseconds, stopTimer.Token()).Then([result, message](const VoidTask& d) mutable {
        if (d.IsSucceeded()) result.Reject(message, true);
    });
    return result.GetTask();
}

// First-of race of two tasks of any kind: gives 0 or 1, the one that ended first.
template <class A, class B>
Task<int> FirstOf(const Task<A>& a, const Task<B>& b) {
    Promise<int> winner;
    a.Then([winner](const Task<A>&) mutable { winner.Resolve(0); });
    b.Then([winner](const Task<B>&) mutable { winner.Resolve(1); });
    return winner.GetTask();
}

}  // namespace engine::async
