#pragma once
// One achievement's saved state: unlocked, and whether its reward was claimed.
namespace game {

struct AchievementState {
    bool unlocked = false;
    bool claimed = false;
    AchievementState() = default;
    AchievementState(bool unlocked, bool claimed) : unlocked(unlocked), claimed(claimed) {}
    void Copy(const AchievementState& other) {
        unlocked = other.unlocked;
        claimed = other.claimed;
    }
    bool operator==(const AchievementState&) const = default;
};

}  // namespace game
