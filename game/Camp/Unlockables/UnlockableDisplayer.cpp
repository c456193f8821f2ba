/*
 * Moves the selected look from the previous button to the picked one and hands the new button's
 * unlockable to the panel. The panel is filled before it is told that it opened, since its opening
 * step may read what ShowUnlock set, as the potion panel does with its shown tier.
 */
#include "game/Camp/Unlockables/UnlockableDisplayer.h"

#include "engine/material/Material.h"
#include "game/Camp/Blacksmith/UnlockPanel.h"
#include "game/Camp/Unlockables/UnlockableButton.h"

namespace game {

void UnlockableDisplayer::OnSelectPart(UnlockableButton* button) {
    if (!button) return;
    if (blockRepeat && currentUnlockable == button) return;
    // The old button is cleared before the new one is lit, so picking the same button again leaves
    // it selected.
    if (currentUnlockable) currentUnlockable->SetSelected(false);
    button->SetSelected(true);
    currentUnlockable = button;
    if (!unlockPanel) return;
    std::string material = changePanelMaterial && button->selectedMaterial ? button->selectedMaterial->name : std::string();
    unlockPanel->ShowUnlock(button->GetUnlockable(), true, material);
    unlockPanel->OnOpenUnlock();
}

void UnlockableDisplayer::Deselect() {
    if (currentUnlockable) currentUnlockable->SetSelected(false);
    if (unlockPanel) unlockPanel->HideUnlock();
}

}  // namespace game
