#pragma once
// The one owner of the game's time scale. Nothing else writes
// engine::Time::timeScale.
//
// Anything that stops game time (a freezing popup, the game over, a hit-stop)
// holds a freeze under its own key and lets go of it when done:
//
//   TimeScaleOwner::Freeze(this);      // idempotent per holder
//   ...
//   TimeScaleOwner::Release(this);     // idempotent; unknown holders are ignored
//
// The time scale is 0 while any holder holds a freeze, else the base scale
// (1 unless SetBaseScale changed it). So freezes nest in any order, and
// letting go of one never undoes a freeze that another holder keeps. Holders
// are plain keys (any address that stays unique while held, usually the
// holder itself); an object that is destroyed while it holds a freeze must
// Release in its teardown (Popup does), or the scene change's ReleaseAll
// clears it.
#include <cstddef>
#include <string>

namespace game {

class TimeScaleOwner {
public:
    static void Freeze(const void* holder, const std::string& reason = {});
    static void Release(const void* holder);
    static bool IsFrozen();
    static bool IsHeldBy(const void* holder);
    static size_t HolderCount();
    // The scale outside freezes (slow motion); clamped to 0..100.
    static void SetBaseScale(float scale);
    static float BaseScale();
    // Lets every holder go (the return to camp and the ending).
    static void ReleaseAll();
    // Writes the effective scale to the engine's time again.
    static void Apply();
    static void Reset();
};

}  // namespace game
