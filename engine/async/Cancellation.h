#pragma once
// Cancellation tokens: a source cancels, every copy of its token sees it and
// the callbacks registered on it run once, on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"

namespace engine::async {

namespace detail {
struct CancelState {
    bool canceled = false;
    uint64_t nextId = 0;
    std::vector<std::pair<uint64_t, std::function<void()>>> callbacks;
};
}  // namespace detail

class CancellationToken {
public:
    // A token that is never canceled.
    CancellationToken() = default;
    bool IsCancellationRequested() const { return s && s->canceled; }
    bool CanBeCanceled() const { return static_cast<bool>(s); }
    // Runs `fn` when the token is canceled (at once when it already is). The
    // returned subscription removes the callback.
    [[nodiscard]] Subscription Register(std::function<void()> fn) const {
        if (!s) return {};
        if (s->canceled) {
            fn();
            return {};
        }
        uint64_t id = ++s->nextId;
        s->callbacks.emplace_back(id, std::move(fn));
        std::weak_ptr<detail::CancelState> weak = s;
        return Subscription([weak, id] {
            if (auto st = weak.lock())
                std::erase_if(st->callbacks, [id](auto& c) { return c.first == id; });
        });
    }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancelState> state) : s(std::move(state)) {}
    std::shared_ptr<detail::CancelState> s;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : s(std::make_shared<detail::CancelState>()) {}
    CancellationToken Token() const { return CancellationToken(s); }
    bool IsCancellationRequested() const { return s->canceled; }
    void Cancel() {
        if (s->canceled) return;
        s->canceled = true;
        auto run = std::move(s->callbacks);
        s->callbacks.clear();
        for (auto& [id, fn] : run) fn();
    }

private:
    std::shared_ptr<detail::CancelState> s;
};

}  // namespace engine::async
