#pragma once
// A badge lit while one button's unlockable (or any of a group's) is
// affordable, following the loader's two channels.
#include <set>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Transform;
}

namespace game {

class AlertIndicator;
class IUnlockable;
class UnlockableSO;

class UnlockableIndicator : public engine::Behaviour {
public:
    engine::Handle<IUnlockable> unlockableButton;
    bool multipleUnlockables = false;
    std::vector<engine::Handle<IUnlockable>> unlockableButtons;
    bool autoGatherButtons = false;
    engine::Handle<engine::Transform> buttonParent;
    engine::Handle<AlertIndicator> indicator;

    void CheckValid(UnlockableSO* unlockable);
    void RemoveIndicator(UnlockableSO* unlockable);
    const std::set<IUnlockable*>& CurrentUnlockables() const { return currentUnlockables; }

    void Awake() override;
    void Update() override;

private:
    std::set<IUnlockable*> currentUnlockables;
};

}  // namespace game
