/*
 * Polls the upgrades every frame, but touches the image and its shadow only when the answer
 * changes. Awake keeps the image's own material so that it can be put back.
 */
#include "game/UI/UnlockableMaxedIndicator.h"

#include "engine/ui/Graphic.h"
#include "game/Unlockables/UnlockableSO.h"

namespace game {

void UnlockableMaxedIndicator::Awake() {
    if (!image) return;
    defaultMaterial = image->material;
    engine::Transform* t = image->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (t->GetChild(i)->gameObject()->name == "Shadow") shadow = t->GetChild(i)->gameObject();
}

void UnlockableMaxedIndicator::Update() {
    bool now = true;
    // Null entries are skipped and count as maxed.
    for (UnlockableSO* u : unlockables)
        if (u && !u->UnlockMaxed()) {
            now = false;
            break;
        }
    // Starts false, so an empty list switches on the first frame.
    if (now == maxed) return;
    maxed = now;
    if (image) image->material = maxed ? maxedMaterial : defaultMaterial;
    // The shadow shows only with the default look.
    if (shadow) shadow->SetActive(!maxed);
}

}  // namespace game
