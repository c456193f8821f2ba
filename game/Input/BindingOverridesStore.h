#pragma once
// Where the player's rebinds live between runs: one preference per action
// asset ("bindings/<asset>") holding its overrides as text, bindings named by
// id. Saved after every rebind and reset, the file written off the main
// thread; restored by the input manager at start. Never in the save record,
// so a cloud copy from another device does not carry this one's keys.
#include <string>

namespace engine {
class InputActionAsset;
}

namespace game {

class BindingOverridesStore {
public:
    static std::string KeyFor(const engine::InputActionAsset& asset);
    static void Save(const engine::InputActionAsset* asset);
    // Applies the saved overrides; saved text that cannot be read is logged
    // and leaves the bindings as they are. False when nothing was applied.
    static bool Restore(engine::InputActionAsset* asset);
};

}  // namespace game
