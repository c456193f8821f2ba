/*
 * Draws one unlockable into an icon, a name and, for stat rewards, a level counter. SetUnlockable
 * and Refresh redraw everything, while a change of language redraws only the texts. SetSelected is
 * separate and touches just the material and alpha, so redrawing keeps the selected look.
 */
#include "game/Camp/Unlockables/UnlockableButton.h"

#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/Managers/LootManager.h"
#include "game/Unlockables/StatSO.h"
#include "game/Unlockables/UnlockableSO.h"

namespace game {

void UnlockableButton::Awake() {
    if (setOnAwake) Refresh();
}

void UnlockableButton::Start() { SetText(); }

void UnlockableButton::OnEnable() {
    localeChanged = engine::Localization::Get().SelectedLocaleChanged.Subscribe([this](const engine::LocaleInfo&) { SetText(); });
}

// The handler captures this button, so the subscription must not outlast its enabled time.
void UnlockableButton::OnDisable() { localeChanged.Reset(); }

void UnlockableButton::SetUnlockable(UnlockableSO* unlockable) {
    partUnlockable = unlockable;
    Refresh();
}

void UnlockableButton::Refresh() {
    if (unlockableImage && partUnlockable) unlockableImage->sprite = partUnlockable->unlockIcon;
    SetText();
}

void UnlockableButton::SetText() {
    if (!partUnlockable) return;
    if (unlockableName) unlockableName->text = partUnlockable->UnlockName();
    // Null for a reward that is not a stat, which leaves the progress text as it is.
    StatSO* stat = partUnlockable->isStatReward() ? partUnlockable->statReward : nullptr;
    if (unlockableProgress && stat) {
        // Both numbers are stored from zero and shown from one: index 0 with a maximum of 4 reads
        // "1/5".
        unlockableProgress->text = std::to_string(stat->StatIndex() + 1) + "/" + std::to_string(stat->MaxValue() + 1);
        if (LootManager* loot = LootManager::Instance())
            unlockableProgress->color = stat->IsMaxed() ? loot->yesColor : loot->noColor;
    }
}

void UnlockableButton::SetSelected(bool value) {
    selected = value;
    if (unlockableImage) unlockableImage->material = value ? selectedMaterial : unselectedMaterial;
    if (canvasGroup) canvasGroup->alpha = value ? selectedAlpha : unselectedAlpha;
}

}  // namespace game
