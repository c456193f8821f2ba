#pragma once
// The payload of the reveal channel: what to reveal and what to run at the
// unlock moment and at the end. Each listener gets its own copy.
#include <functional>
#include <utility>

namespace game {

class UnlockableSO;

struct UpgradeAnimationData {
    UpgradeAnimationData() = default;
    UpgradeAnimationData(UnlockableSO* unlockable, std::function<void()> onAnimationComplete,
                         std::function<void()> onAnimationUnlock)
        : unlockable(unlockable),
          onAnimationComplete(std::move(onAnimationComplete)),
          onAnimationUnlock(std::move(onAnimationUnlock)) {}

    // None for a cave unlock.
    UnlockableSO* unlockable = nullptr;
    std::function<void()> onAnimationComplete;
    std::function<void()> onAnimationUnlock;
};

}  // namespace game
