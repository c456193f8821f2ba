/*
 * Removes the overrides of one binding group from every action in the asset and saves the result;
 * onResetAll runs even without an asset.
 */
#include "game/UI/ResetDeviceBindings.h"

#include "engine/input/InputAction.h"
#include "game/Input/BindingOverridesStore.h"

namespace game {

void ResetDeviceBindings::ResetControlSchemeBindings() {
    if (inputActions) {
        for (auto& map : inputActions->maps)
            for (auto& action : map.actions) action.RemoveBindingOverridesInGroup(targetControlScheme);
        BindingOverridesStore::Save(inputActions);
    }
    if (onResetAll) onResetAll();
}

}  // namespace game
