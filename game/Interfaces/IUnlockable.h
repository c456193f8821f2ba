#pragma once
// Anything that shows one unlockable: list buttons, key buttons.
namespace game {

class UnlockableSO;

class IUnlockable {
public:
    virtual ~IUnlockable() = default;
    virtual UnlockableSO* GetUnlockable() const = 0;
    virtual void Refresh() = 0;
};

}  // namespace game
