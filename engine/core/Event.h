#pragma once
// Static events (the game's `On...` events) with subscription handles.
// A Subscription unsubscribes when it is reset or destroyed, so a behaviour
// that holds one can never be called after it is gone.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe) : undo(std::move(unsubscribe)) {}
    Subscription(Subscription&& o) noexcept : undo(std::move(o.undo)) { o.undo = nullptr; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            undo = std::move(o.undo);
            o.undo = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }
    void Reset() {
        if (undo) {
            auto f = std::move(undo);
            undo = nullptr;
            f();
        }
    }
    bool Active() const { return static_cast<bool>(undo); }

private:
    std::function<void()> undo;
};

// Handlers run in subscription order. Handlers added during an invoke wait
// for the next one; handlers removed during an invoke are skipped.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // The handler list is made at the first subscription: most events of a
    // scene's objects never get one.
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        if (!state) state = std::make_shared<State>();
        uint64_t id = ++state->nextId;
        state->entries.push_back({id, std::make_unique<Handler>(std::move(handler)), true});
        std::weak_ptr<State> weak = state;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) s->Remove(id);
        });
    }

    void Invoke(Args... args) {
        if (!state) return;
        auto keep = state;
        ++keep->depth;
        size_t n = keep->entries.size();
        for (size_t i = 0; i < n && i < keep->entries.size(); ++i) {
            if (!keep->entries[i].alive) continue;
            // The handler lives on its own, so a subscribe during the call
            // cannot move it, and a removed one is only freed after the outermost invoke.
            Handler* h = keep->entries[i].handler.get();
            (*h)(args...);
        }
        if (--keep->depth == 0 && keep->removed) keep->Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

    bool HasSubscribers() const {
        return state && std::any_of(state->entries.begin(), state->entries.end(), [](const Entry& e) { return e.alive; });
    }
    size_t SubscriberCount() const {
        if (!state) return 0;
        return static_cast<size_t>(std::count_if(state->entries.begin(), state->entries.end(), [](const Entry& e) { return e.alive; }));
    }
    void Clear() {
        if (!state) return;
        for (auto& e : state->entries) e.alive = false;
        state->removed = true;
        if (state->depth == 0) state->Compact();
    }

private:
    struct Entry {
        uint64_t id;
        std::unique_ptr<Handler> handler;
        bool alive;
    };
    struct State {
        std::vector<Entry> entries;
        uint64_t nextId = 0;
        int depth = 0;
        bool removed = false;  // an entry was marked dead since the last compaction
        void Remove(uint64_t id) {
            for (auto& e : entries)
                if (e.id == id) {
                    e.alive = false;
                    removed = true;
                }
            if (depth == 0) Compact();
        }
        void Compact() {
            entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.alive; }), entries.end());
            removed = false;
        }
    };
    std::shared_ptr<State> state;
};

// A bag of subscriptions released together (a behaviour's OnDisable). Its
// list is made at the first subscription: most behaviours never make one.
class SubscriptionSet {
public:
    void Add(Subscription s) {
        if (!subs) subs = std::make_unique<std::vector<Subscription>>();
        subs->push_back(std::move(s));
    }
    SubscriptionSet& operator+=(Subscription s) { Add(std::move(s)); return *this; }
    void Clear() {
        if (!subs) return;
        auto old = std::move(*subs);
        subs->clear();
        old.clear();
    }
    size_t Size() const { return subs ? subs->size() : 0; }
    ~SubscriptionSet() { Clear(); }

private:
    std::unique_ptr<std::vector<Subscription>> subs;
};

}  // namespace engine
