/*
 * Update drives everything: it refills the buffer while the flag is set, calls PerformInput when
 * the cooldown and gate allow, then counts both timers down. The handler list is shared, and
 * subscriptions hold it weakly, so one that outlives this object removes nothing.
 */
#include "game/Input/InputPressed.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace game {

engine::Subscription InputPressed::OnInput(std::function<bool()> handler) {
    uint64_t id = ++nextId;
    handlers->push_back({id, std::move(handler)});
    std::weak_ptr<std::vector<Handler>> weak = handlers;
    return engine::Subscription([weak, id] {
        if (auto h = weak.lock()) h->erase(std::remove_if(h->begin(), h->end(), [&](const Handler& x) { return x.id == id; }), h->end());
    });
}

size_t InputPressed::HandlerCount() const { return handlers->size(); }

void InputPressed::StartCooldown() {
    if (inputCooldown) inputCooldown->SetValue(inputCooldownMax);
}

void InputPressed::Awake() {
    if (inputCooldown) inputCooldown->SetValue(0);
}

void InputPressed::Update() {
    if (inputActive && inputActive->value) inputBuffer = inputBufferMax;
    if (inputBuffer > 0 && (!inputCooldown || inputCooldown->value <= 0) && (!CanUseInputFunction || CanUseInputFunction()))
        PerformInput();
    float dt = engine::Time::deltaTime;
    inputBuffer -= dt;
    if (inputCooldown) inputCooldown->SetValue(inputCooldown->value - dt);
}

void InputPressed::PerformInput() {
    if (handlers->empty()) return;
    auto keep = handlers;  // a handler may unsubscribe itself
    // Looping over a copy stays valid while handlers subscribe or unsubscribe; one removed midway
    // still runs this time.
    auto copy = *keep;
    bool used = false;
    // Each answer overwrites the one before: true then false leaves the press unused and buffered.
    for (auto& h : copy) used = h.fn();
    if (!used) return;
    inputBuffer = 0;
    if (automaticCooldown && inputCooldown) inputCooldown->SetValue(inputCooldownMax);
}

}  // namespace game
