#pragma once
// Opens the station's purchase panel for the list button the player picks.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace game {

class UnlockPanel;
class UnlockableButton;

class UnlockableDisplayer : public engine::Behaviour {
public:
    engine::Handle<UnlockPanel> unlockPanel;
    bool changePanelMaterial = false;
    bool blockRepeat = false;
    engine::Handle<UnlockableButton> currentUnlockable;

    void OnSelectPart(UnlockableButton* button);
    void Deselect();
};

}  // namespace game
