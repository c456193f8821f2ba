#include "engine/async/Async.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine::async {

AsyncSystem::~AsyncSystem() {
    // Pending work dies with the world: nothing resumes into a torn-down scene.
    timers.clear();
}

VoidTask AsyncSystem::Delay(double seconds, CancellationToken token) {
    Timer t{Time::realtimeSinceStartup + std::max(0.0, seconds), nextOrder++, {}, nullptr};
    VoidTask task = t.promise.GetTask();
    if (token.IsCancellationRequested()) {
        t.promise.Cancel();
        return task;
    }
    Promise<Unit> p = t.promise;
    t.cancel = std::make_shared<Subscription>(token.Register([p]() mutable { p.Cancel(); }));
    timers.push_back(std::move(t));
    return task;
}

void AsyncSystem::Poll() {
    // Drop the canceled ones, then end the due ones in time order. A timer made
    // by a continuation waits for the next poll.
    std::erase_if(timers, [](const Timer& t) { return t.promise.IsDone(); });
    double now = Time::realtimeSinceStartup;
    std::vector<Timer> due;
    for (auto it = timers.begin(); it != timers.end();) {
        if (it->at <= now) {
            due.push_back(std::move(*it));
            it = timers.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.at != b.at ? a.at < b.at : a.order < b.order; });
    for (auto& t : due) t.promise.Resolve(Unit{});
}

VoidTask Delay(int milliseconds, CancellationToken token) {
    return World::Get().System<AsyncSystem>().Delay(milliseconds / 1000.0, token);
}

}  // namespace engine::async
