/*
 * Keeps a player's control scheme and paired device in step with the devices in use. OnEnable
 * subscribes to InputSystem's activity and device changes; activity leads through the asset's
 * SchemeForLayout to SwitchCurrentControlScheme, and losing the paired device leads back to the
 * keyboard. Changes are announced on one static event shared by the player inputs, whose first
 * argument tells them apart.
 */
#include "engine/input/PlayerInput.h"

#include <algorithm>

#include "engine/core/StaticReset.h"
#include "engine/input/InputWorldSystem.h"

namespace engine {

namespace {
Event<PlayerInput&, InputUserChange, const InputDevice&>& UserChange() {
    static Event<PlayerInput&, InputUserChange, const InputDevice&> e;
    return e;
}
}  // namespace

Event<PlayerInput&, InputUserChange, const InputDevice&>& PlayerInput::onUserChange() { return UserChange(); }

void PlayerInput::Awake() {
    InputWorldSystem::Ensure();
    EnsureScheme();
}

// Const because the getter calls it, which is why scheme and device are mutable. It does nothing
// once a scheme is set and tries again on later calls until the asset has the default one. This
// first choice raises no event.
void PlayerInput::EnsureScheme() const {
    if (!scheme.empty() || !actions || !actions->FindControlScheme(defaultControlScheme)) return;
    scheme = defaultControlScheme;
    const InputDevice* d = nullptr;
    // The loop runs on after a match, so the last connected pad in the list is taken.
    if (auto* s = actions->FindControlScheme(defaultControlScheme);
        s && std::find(s->devices.begin(), s->devices.end(), "Gamepad") != s->devices.end())
        for (auto* g : InputSystem::Gamepads())
            if (g->connected) d = g;
    device = d ? *d : InputSystem::Keyboard();
}

const std::string& PlayerInput::currentControlScheme() const {
    EnsureScheme();
    return scheme;
}

void PlayerInput::OnEnable() {
    enabledSubscriptions += InputSystem::onActivity().Subscribe([this](auto& list) { OnActivity(list); });
    enabledSubscriptions += InputSystem::onDeviceChange().Subscribe([this](auto& d, auto c) { OnDeviceChange(d, c); });
}

bool PlayerInput::SwitchCurrentControlScheme(const std::string& schemeName, const InputDevice& byDevice) {
    EnsureScheme();
    if (!actions || !actions->FindControlScheme(schemeName)) return false;
    bool schemeChanged = scheme != schemeName;
    bool deviceChanged = !(device == byDevice);
    // Both fields change before either event goes out, so handlers already read the new state.
    scheme = schemeName;
    device = byDevice;
    if (deviceChanged) UserChange().Invoke(*this, InputUserChange::DevicePaired, device);
    if (schemeChanged) UserChange().Invoke(*this, InputUserChange::ControlSchemeChanged, device);
    return true;
}

void PlayerInput::OnActivity(const std::vector<InputSystem::Activity>& list) {
    EnsureScheme();
    if (neverAutoSwitchControlSchemes || !actions) return;
    // The last used device wins.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const InputDevice* d = InputSystem::FindDevice(it->deviceId);
        if (!d) continue;
        const InputControlScheme* s = actions->SchemeForLayout(d->layout);
        // A device without a scheme in the asset is passed over, so the newest usable entry
        // decides.
        if (!s) continue;
        if (s->name != scheme || !(device == *d)) SwitchCurrentControlScheme(s->name, *d);
        return;
    }
}

void PlayerInput::OnDeviceChange(const InputDevice& d, InputDeviceChange change) {
    if (!(device == d)) return;
    if (change == InputDeviceChange::Removed) {
        // The member is a copy of the device, so its flag has to be updated here. DeviceLost goes
        // out before the fallback, so listeners hear of the loss first and of the new pairing
        // after it.
        device.connected = false;
        UserChange().Invoke(*this, InputUserChange::DeviceLost, d);
        // Fall back on the keyboard, which a desktop always has.
        if (actions)
            if (auto* s = actions->SchemeForLayout("Keyboard")) SwitchCurrentControlScheme(s->name, InputSystem::Keyboard());
    } else if (change == InputDeviceChange::Reconnected) {
        device.connected = true;
        UserChange().Invoke(*this, InputUserChange::DeviceRegained, d);
    }
}

QUELMIRE_STATIC_RESET(PlayerInput) { UserChange().Clear(); }

}  // namespace engine
