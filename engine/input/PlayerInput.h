#pragma once
// The player's input user: an action asset, the control scheme in use and the
// device that selected it. The scheme follows the last used device unless
// automatic switching is off.
#include <string>

#include "engine/core/Event.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputDevices.h"
#include "engine/scene/Behaviour.h"

namespace engine {

enum class InputUserChange { DevicePaired, DeviceLost, DeviceRegained, ControlSchemeChanged };

class PlayerInput : public Behaviour {
public:
    // Configured.
    InputActionAsset* actions = nullptr;
    std::string defaultControlScheme = "Keyboard";
    bool neverAutoSwitchControlSchemes = false;

    // Empty until an asset with the scheme is set.
    const std::string& currentControlScheme() const;
    // The device that selected the current scheme (may be disconnected).
    const InputDevice& pairedDevice() const { return device; }
    // Switches and notifies; false when the asset has no such scheme.
    bool SwitchCurrentControlScheme(const std::string& schemeName, const InputDevice& byDevice);

    // Every change of any player input: (user, change, device).
    static Event<PlayerInput&, InputUserChange, const InputDevice&>& onUserChange();

    void Awake() override;
    void OnEnable() override;

private:
    void OnActivity(const std::vector<InputSystem::Activity>& list);
    void OnDeviceChange(const InputDevice& d, InputDeviceChange change);
    // The default scheme is taken once an asset is set (fields may be set after Awake).
    void EnsureScheme() const;
    mutable std::string scheme;
    mutable InputDevice device;
};

}  // namespace engine
