#pragma once
// Main-thread asynchronous tasks. A task is the read side of a Promise; it ends
// succeeded (with a value), failed (with a message) or canceled. Continuations
// run on the main thread: at once when the task is already done, otherwise when
// it ends (timers end in the world's frame loop, see AsyncSystem).
//
//   services.LoadText(key).Then([](const Task<std::optional<std::string>>& t) {
//       if (t.IsSucceeded()) ...
//   });
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::async {

// The value of a task that gives nothing.
struct Unit {};

enum class TaskStatus { Pending, Succeeded, Failed, Canceled };

namespace detail {
template <class T>
struct State {
    TaskStatus status = TaskStatus::Pending;
    std::optional<T> value;
    std::string error;
    bool timedOut = false;
    std::vector<std::function<void()>> continuations;

    bool Finish(TaskStatus s) {
        if (status != TaskStatus::Pending) return false;
        status = s;
        auto run = std::move(continuations);
        continuations.clear();
        for (auto& c : run) c();
        return true;
    }
};
}  // namespace detail

template <class T>
class Promise;

template <class T>
class Task {
public:
    Task() : s(std::make_shared<detail::State<T>>()) {}

    TaskStatus Status() const { return s->status; }
    bool IsDone() const { return s->status != TaskStatus::Pending; }
    bool IsSucceeded() const { return s->status == TaskStatus::Succeeded; }
    bool IsFaulted() const { return s->status == TaskStatus::Failed; }
    bool IsCanceled() const { return s->status == TaskStatus::Canceled; }
    // True when the task failed because a time-out won the race.
    bool IsTimedOut() const { return s->timedOut; }
    // Only meaningful once succeeded.
    const T& Result() const { return *s->value; }
    const std::string& Error() const { return s->error; }

    // Runs `fn` with this task once it is done (now, when it already is).
    void Then(std::function<void(const Task<T>&)> fn) const {
        if (IsDone()) {
            fn(*this);
            return;
        }
        // Weak: a pending task must not keep itself alive through its own continuation.
        std::weak_ptr<detail::State<T>> weak = s;
        s->continuations.push_back([weak, fn = std::move(fn)] {
            if (auto st = weak.lock()) fn(Task<T>(st));
        });
    }

    static Task FromResult(T value) {
        Promise<T> p;
        p.Resolve(std::move(value));
        return p.GetTask();
    }
    static Task FromError(std::string message) {
        Promise<T> p;
        p.Reject(std::move(message));
        return p.GetTask();
    }
    static Task Canceled() {
        Promise<T> p;
        p.Cancel();
        return p.GetTask();
    }

private:
    friend class Promise<T>;
    explicit Task(std::shared_ptr<detail::State<T>> state) : s(std::move(state)) {}
    std::shared_ptr<detail::State<T>> s;
};

using VoidTask = Task<Unit>;

// The write side. Copies share one task; only the first outcome counts.
template <class T>
class Promise {
public:
    Promise() : s(std::make_shared<detail::State<T>>()) {}
    Task<T> GetTask() const { return Task<T>(s); }
    bool IsDone() const { return s->status != TaskStatus::Pending; }

    bool Resolve(T value) {
        if (IsDone()) return false;
        s->value = std::move(value);
        return s->Finish(TaskStatus::Succeeded);
    }
    bool Reject(std::string message, bool timedOut = false) {
        if (IsDone()) return false;
        s->error = std::move(message);
        s->timedOut = timedOut;
        return s->Finish(TaskStatus::Failed);
    }
    bool Cancel() {
        if (IsDone()) return false;
        s->error = "The operation was canceled.";
        return s->Finish(TaskStatus::Canceled);
    }
    // Ends this promise the way `other` ended.
    template <class U = T>
    void Mirror(const Task<U>& other) {
        if (other.IsSucceeded()) Resolve(other.Result());
        else if (other.IsCanceled()) Cancel();
        else Reject(other.Error(), other.IsTimedOut());
    }

private:
    std::shared_ptr<detail::State<T>> s;
};

}  // namespace engine::async
