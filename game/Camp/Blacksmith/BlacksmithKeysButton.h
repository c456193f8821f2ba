/*
 * Links a key's unlockable to the page that shows it, and reports it through IUnlockable.
 */
#pragma once
// One key on the blacksmith's key page.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/Interfaces/IUnlockable.h"

namespace engine {
class Image;
}

namespace game {

class BlacksmithKeys;

class BlacksmithKeysButton : public engine::Behaviour, public IUnlockable {
public:
    engine::Handle<BlacksmithKeys> mainScript;
    UnlockableSO* unlockable = nullptr;
    engine::Handle<engine::Image> image;

    UnlockableSO* GetUnlockable() const override { return unlockable; }
    // Nothing to redraw: BlacksmithKeys::ShowPanel changes the button's look.
    void Refresh() override {}
    void OnClick();

    void Awake() override;
};

}  // namespace game
