/*
 * Keeps each action asset's binding overrides in one preference keyed by the asset's name, so
 * renaming an asset leaves its saved overrides unread under the old key.
 */
#include "game/Input/BindingOverridesStore.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/input/InputAction.h"

namespace game {

std::string BindingOverridesStore::KeyFor(const engine::InputActionAsset& asset) { return "bindings/" + asset.name; }

void BindingOverridesStore::Save(const engine::InputActionAsset* asset) {
    if (!asset) return;
    engine::Prefs::SetStringInBackground(KeyFor(*asset), asset->SaveBindingOverridesAsJson());
}

bool BindingOverridesStore::Restore(engine::InputActionAsset* asset) {
    if (!asset) return false;
    std::string key = KeyFor(*asset);
    // An asset with nothing saved is an ordinary case, so it returns false without the warning
    // that unreadable text gets.
    if (!engine::Prefs::HasKey(key)) return false;
    std::string text = engine::Prefs::GetString(key);
    if (!asset->LoadBindingOverridesFromJson(text)) {
        engine::Log::Warning("The saved key bindings of " + asset->name + " were ignored; the defaults stay");
        return false;
    }
    return true;
}

}  // namespace game
