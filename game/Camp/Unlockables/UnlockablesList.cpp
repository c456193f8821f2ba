/*
 * Empties the list's origin, or this object's own transform when none is set, and builds a button
 * for each unlockable in its place. The buttons are returned so the caller can connect them.
 */
#include "game/Camp/Unlockables/UnlockablesList.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/Camp/Unlockables/UnlockableButton.h"

namespace game {

std::vector<UnlockableButton*> UnlockablesList::SetList() {
    std::vector<UnlockableButton*> made;
    engine::Transform* origin = listOrigin ? listOrigin.Get() : transform();
    // Gone from the list at once, destroyed at the frame's end.
    for (int i = origin->childCount() - 1; i >= 0; --i) {
        // Children are taken from the end because detaching one shifts those after it.
        engine::GameObject* child = origin->GetChild(i)->gameObject();
        child->transform()->SetParent(nullptr);
        engine::World::Get().Destroy(child);
    }
    // Checked after the clearing, so a missing template gives an empty list, not the old buttons.
    if (!unlockableButtonTemplate) {
        engine::Log::Error("The unlockable list has no button template");
        return made;
    }
    for (UnlockableSO* u : unlockables) {
        engine::GameObject* go = engine::World::Get().Instantiate(*unlockableButtonTemplate, origin);
        auto* button = go->GetComponent<UnlockableButton>();
        if (!button) {
            engine::Log::Error("The unlockable list's template has no unlockable button");
            continue;
        }
        // A null entry still gets a button; SetUnlockable accepts null and leaves the template's
        // texts in place.
        button->SetUnlockable(u);
        made.push_back(button);
    }
    return made;
}

}  // namespace game
