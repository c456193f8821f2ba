/*
 * Keeps a list of freeze holders and a base scale, and derives the engine's time scale from them.
 * Freeze, Release, SetBaseScale and ReleaseAll change that shared state and then call Apply, which
 * writes 0 while the list has entries and the base scale otherwise.
 */
#include "game/Managers/TimeScaleOwner.h"

#include <algorithm>
#include <vector>

#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"

namespace game {

namespace {
struct State {
    std::vector<std::pair<const void*, std::string>> holders;
    float baseScale = 1;
};
// A function-local static is built on first call, so code running during static initialization can
// use it too.
State& S() {
    static State s;
    return s;
}
}  // namespace

QUELMIRE_STATIC_RESET(TimeScaleOwner) { TimeScaleOwner::Reset(); }

void TimeScaleOwner::Apply() { engine::Time::timeScale = S().holders.empty() ? S().baseScale : 0.0f; }

// A null holder is ignored. Freezing again under the same key keeps the first reason and adds no
// entry, so one Release is enough.
void TimeScaleOwner::Freeze(const void* holder, const std::string& reason) {
    if (!holder) return;
    auto& h = S().holders;
    if (std::none_of(h.begin(), h.end(), [&](const auto& p) { return p.first == holder; })) h.push_back({holder, reason});
    Apply();
}

void TimeScaleOwner::Release(const void* holder) {
    auto& h = S().holders;
    h.erase(std::remove_if(h.begin(), h.end(), [&](const auto& p) { return p.first == holder; }), h.end());
    Apply();
}

bool TimeScaleOwner::IsFrozen() { return !S().holders.empty(); }

bool TimeScaleOwner::IsHeldBy(const void* holder) {
    auto& h = S().holders;
    return std::any_of(h.begin(), h.end(), [&](const auto& p) { return p.first == holder; });
}

size_t TimeScaleOwner::HolderCount() { return S().holders.size(); }

// During a freeze the new scale is only stored: set 0.5 with two holders and time stays at 0 until
// the second lets go, then runs at 0.5.
void TimeScaleOwner::SetBaseScale(float scale) {
    S().baseScale = std::clamp(scale, 0.0f, 100.0f);
    Apply();
}

float TimeScaleOwner::BaseScale() { return S().baseScale; }

void TimeScaleOwner::ReleaseAll() {
    S().holders.clear();
    Apply();
}

// Restores no holders and a base scale of 1 without calling Apply, so the engine's scale isn't
// written here.
void TimeScaleOwner::Reset() { S() = State{}; }

}  // namespace game
