/*
 * Reads the input actions once per frame into shared variables and publishes device changes. Awake
 * must win the singleton and look up the maps and actions before Update has anything to read. A
 * device change passes through a one-frame wait into Publish, which raises the event and then asks
 * for the cursor state; while a scene change settles, it is parked and published afterwards.
 * Switches for the close and settings actions are worked out from lists of holders, which are
 * applied again whenever the UI map is enabled as a whole.
 */
#include "game/Input/InputManager.h"
#include "engine/scene/PersistentSingleton.h"

#include <algorithm>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/scene/DeferAwakeScope.h"
#include "game/Input/BindingOverridesStore.h"
#include "engine/scene/GameObject.h"

namespace game {

namespace {

// Shared by all managers and independent of their lifetime: destroying the manager clears only the
// instance, while the device and the event subscribers stay until the static reset.
struct Statics {
    engine::Handle<InputManager> instance;
    engine::InputDevice currentDevice;
    engine::Event<> newInputDevice;
    engine::Event<bool> forceDisableCursor;
};
// Built on first use, so the static accessors work before any manager exists.
Statics& St() {
    static Statics s;
    return s;
}

void SetBool(BoolVariable* v, bool value) {
    if (v) v->SetValue(value);
}
// True in every frame the control is down, whereas PressedNow is true only in the frame it goes
// down.
bool Held(const engine::InputAction* a) { return a && a->IsPressed(); }
bool PressedNow(const engine::InputAction* a) { return a && a->WasPressedThisFrame(); }

void Switch(engine::InputAction* a, bool on) {
    if (!a) return;
    on ? a->Enable() : a->Disable();
}

// Adds the holder for off and removes it for on. It looks the holder up first, so a second request
// to switch off adds no second entry, and one release is enough.
void Hold(std::vector<engine::Handle<engine::Object>>& set, const engine::Object* holder, bool off) {
    if (!holder) {
        engine::Log::Warning("An input switch was asked for without a holder and was ignored");
        return;
    }
    auto it = std::find_if(set.begin(), set.end(), [&](auto& h) { return h.Get() == holder; });
    if (off && it == set.end()) set.emplace_back(const_cast<engine::Object*>(holder));
    if (!off && it != set.end()) set.erase(it);
}

}  // namespace

InputManager* InputManager::CreateDefault(engine::GameObject* host) {
    if (!host) return nullptr;
    // Configured before Awake, as a scene builder would.
    engine::DeferAwakeScope deferAwake;
    auto& reg = engine::AssetRegistry::Get();
    auto* pi = host->GetComponent<engine::PlayerInput>();
    if (!pi) pi = host->AddComponent<engine::PlayerInput>();
    // A player input already on the host keeps the asset it has.
    if (!pi->actions) pi->actions = reg.Find<engine::InputActionAsset>("PlayerControls");
    // Awake reads playerInput and uiNavigate, so both must be assigned while the scope still holds
    // it back.
    auto* m = host->AddComponent<InputManager>();
    m->playerInput = pi;
    m->uiNavigate = reg.Find<engine::InputActionAsset>("UINavigation");
    auto b = [&](const char* n) { return reg.Find<BoolVariable>(n); };
    m->MoveInput = reg.Find<Vector3Variable>("MoveInput");
    m->AttackInput = b("AttackInput");
    m->MineInput = b("MineInput");
    m->ZoomInput = b("ZoomInput");
    m->BlastInput = b("BlastInput");
    m->EnergiseInput = b("EnergiseInput");
    m->DashInput = b("DashInput");
    m->SettingsInput = b("SettingsInput");
    m->InventoryInput = b("InventoryInput");
    m->UIForwardInput = b("UIForwardInput");
    m->UIBackInput = b("UIBackInput");
    m->UICloseInput = b("UICloseInput");
    m->UIAcceptInput = b("UIAcceptInput");
    m->UIAcceptHoldInput = b("UIAcceptHoldInput");
    m->UIDialogueAcceptInput = b("UIDialogueAcceptInput");
    m->UISubmitInput = b("UISubmitInput");
    return m;
}

InputManager* InputManager::Instance() { return St().instance.Get(); }
engine::InputDevice InputManager::CurrentInputDevice() { return St().currentDevice; }
engine::Event<>& InputManager::NewInputDevice() { return St().newInputDevice; }
engine::Event<bool>& InputManager::OnForceDisableCursor() { return St().forceDisableCursor; }

// Returns null after logging, also when there is no player input or asset, so callers must test
// the result.
engine::InputActionMap* InputManager::Map(const char* mapName) {
    engine::InputActionMap* m = playerInput && playerInput->actions ? playerInput->actions->FindActionMap(mapName) : nullptr;
    if (!m) engine::Log::Error(std::string("Input map ") + mapName + " not found; its actions are skipped");
    return m;
}

engine::InputAction* InputManager::Find(const char* actionName) {
    engine::InputAction* a = playerInput && playerInput->actions ? playerInput->actions->FindAction(actionName) : nullptr;
    if (!a) engine::Log::Error(std::string("Input action ") + actionName + " not found; it is skipped");
    return a;
}

void InputManager::Awake() {
    if (!engine::ClaimPersistentSingleton(this, St().instance)) {
        // Read by OnEnable, which then subscribes to nothing, so a second manager does not answer
        // device or scene changes.
        isDuplicate = true;
        return;
    }
    if (!playerInput) playerInput = GetComponent<engine::PlayerInput>();
    if (!playerInput || !playerInput->actions)
        engine::Log::Error("InputManager has no player input with an action asset; input is off");
    // The player's rebinds from earlier runs.
    if (playerInput) BindingOverridesStore::Restore(playerInput->actions);
    // The navigation asset has its own saved text. Both assets are restored before their maps are
    // enabled, so the first input read already follows the player's bindings.
    BindingOverridesStore::Restore(uiNavigate);
    // Each missing map or action is reported once here and skipped afterwards.
    ingameMap = Map("Ingame");
    uiMap = Map("UI");
    dialogueMap = Map("Dialogue");
    for (auto* m : {ingameMap, uiMap, dialogueMap})
        if (m) m->Enable();
    moveAction = Find("Move");
    attackAction = Find("Attack");
    mineAction = Find("Mine");
    zoomAction = Find("Zoom");
    blastAction = Find("Blast");
    energiseAction = Find("Energise");
    dashAction = Find("Dash");
    settingsAction = Find("Settings");
    inventoryAction = Find("Inventory");
    uiForwardAction = Find("GamepadForward");
    uiBackAction = Find("GamepadBack");
    uiCloseAction = Find("GamepadClose");
    uiAcceptAction = Find("GamepadAccept");
    uiDialogueAcceptAction = Find("DialogueAccept");
    // Submit belongs to the navigation asset, not the player's, so Find cannot look it up and the
    // error is logged separately.
    uiSubmitAction = uiNavigate ? uiNavigate->FindAction("UI/Submit") : nullptr;
    if (!uiSubmitAction) engine::Log::Error("Input action UI/Submit of the navigation asset not found; it is skipped");
    if (uiNavigate) uiNavigate->Enable();
}

void InputManager::OnEnable() {
    if (isDuplicate) return;
    enabledSubscriptions += engine::PlayerInput::onUserChange().Subscribe(
        [this](engine::PlayerInput& user, engine::InputUserChange, const engine::InputDevice& device) {
            // The event is shared by all player inputs; only changes of this manager's own user
            // count.
            if (&user != playerInput) return;
            if (!gameObject()->activeInHierarchy()) return;
            // Overwritten by each report, so the last one before the routine resumes wins:
            // keyboard then gamepad in one frame start one routine, which publishes the gamepad.
            waitingDevice = device;
            if (!deviceRoutineWaiting) {
                deviceRoutineWaiting = true;
                StartRoutine(DeviceChange());
            }
        });
    enabledSubscriptions += engine::World::Get().activeSceneChanged.Subscribe([this](engine::Scene, engine::Scene) {
        // A second scene change restarts the wait. With changes at 0 s and 0.3 s, settling ends at
        // 0.8 s; the first routine, left running, would end it at 0.5 s.
        if (settling) StopRoutine(settling);
        settling = StartRoutine(SceneSettling(), "SceneSettling");
        // The first step has run: every holder from the old scene is gone.
        closeOffHolders.clear();
        settingsOffHolders.clear();
    });
}

void InputManager::OnDisable() {
    // Routines stop with the behaviour.
    deviceRoutineWaiting = false;
    settling = {};
    if (changingScene) {
        changingScene = false;
        if (playerInput) playerInput->neverAutoSwitchControlSchemes = false;
    }
}

void InputManager::OnDestroy() {
    // A duplicate being destroyed must not clear the handle of the manager in charge.
    if (St().instance.Get() == this) St().instance.Reset();
}

engine::Routine InputManager::DeviceChange() {
    co_await engine::NextFrame{};
    // Cleared before the device is handled, so a change reported from here on starts a routine of
    // its own.
    deviceRoutineWaiting = false;
    engine::InputDevice device = waitingDevice;
    if (changingScene) {
        // Kept, and published once settling ends.
        pendingDevice = device;
        hasPendingDevice = true;
        co_return;
    }
    Publish(device);
}

void InputManager::Publish(const engine::InputDevice& device) {
    // Stored before the event is raised, because the event carries no device and subscribers have
    // to ask CurrentInputDevice.
    St().currentDevice = device;
    if (St().newInputDevice.HasSubscribers()) St().newInputDevice.Invoke();
    // A subscriber may have deactivated this object during the event, so the state is checked
    // again before a routine is started.
    if (!gameObject()->activeInHierarchy()) return;
    bool gamepad = playerInput && playerInput->currentControlScheme() == "Gamepad";
    StartRoutine(CursorRoutine(gamepad));
}

engine::Routine InputManager::CursorRoutine(bool lockCursor) {
    // Automatic scheme switching is off from before the cursor request until the next frame, so
    // input arriving in between cannot change the scheme.
    if (playerInput) playerInput->neverAutoSwitchControlSchemes = true;
    St().forceDisableCursor.Invoke(lockCursor);
    co_await engine::NextFrame{};
    // During a scene change SceneSettling holds the same flag and releases it itself; clearing it
    // here would end its hold early.
    if (playerInput && !changingScene) playerInput->neverAutoSwitchControlSchemes = false;
}

engine::Routine InputManager::SceneSettling() {
    if (playerInput) playerInput->neverAutoSwitchControlSchemes = true;
    changingScene = true;
    // Turns the gameplay map back on, whatever the old scene had switched off.
    ToggleInputs(true);
    ToggleAllInputs(true, true);
    co_await engine::WaitSeconds{0.5f};
    // Must be cleared before Publish below, since the cursor routine started there releases scheme
    // switching only when no scene change is running.
    changingScene = false;
    if (playerInput) playerInput->neverAutoSwitchControlSchemes = false;
    settling = {};
    if (hasPendingDevice) {
        hasPendingDevice = false;
        Publish(pendingDevice);
    }
}

void InputManager::Update() {
    // Holders destroyed without letting go release their switch here, before anyone reads input.
    size_t before = closeOffHolders.size() + settingsOffHolders.size();
    Prune(closeOffHolders);
    Prune(settingsOffHolders);
    // Pruning only removes entries, so an equal total means neither list changed. The switches are
    // applied only on a change; doing it every frame would turn the actions back on after a caller
    // had switched the whole map off.
    if (closeOffHolders.size() + settingsOffHolders.size() != before) ApplyHolders();

    if (MoveInput) {
        // A missing move action writes zero, so the variable cannot keep an old direction.
        engine::Vector2 m = moveAction ? moveAction->ReadVector2() : engine::Vector2{};
        MoveInput->SetValue({m.x, m.y, 0});
    }
    SetBool(AttackInput, Held(attackAction));
    SetBool(MineInput, Held(mineAction));
    SetBool(ZoomInput, Held(zoomAction));
    SetBool(BlastInput, PressedNow(blastAction));
    SetBool(EnergiseInput, PressedNow(energiseAction));
    SetBool(DashInput, PressedNow(dashAction));
    SetBool(SettingsInput, PressedNow(settingsAction));
    SetBool(InventoryInput, PressedNow(inventoryAction));
    SetBool(UIForwardInput, PressedNow(uiForwardAction));
    SetBool(UIBackInput, PressedNow(uiBackAction));
    SetBool(UICloseInput, PressedNow(uiCloseAction));
    SetBool(UIAcceptInput, PressedNow(uiAcceptAction));
    // Fed by the same action as UIAcceptInput: on a long press that one is true for a single
    // frame, this one until release.
    SetBool(UIAcceptHoldInput, Held(uiAcceptAction));
    SetBool(UIDialogueAcceptInput, PressedNow(uiDialogueAcceptAction));
    SetBool(UISubmitInput, Held(uiSubmitAction));
}

void InputManager::ToggleInputs(bool value) {
    if (ingameMap) value ? ingameMap->Enable() : ingameMap->Disable();
}

void InputManager::ToggleUIInputs(bool value) {
    if (uiMap) value ? uiMap->Enable() : uiMap->Disable();
    if (uiNavigate) value ? uiNavigate->Enable() : uiNavigate->Disable();
    // Switching off needs no further work; the holder lists are kept and take effect at the next
    // enable.
    if (!value) return;
    // Held switches stay off: a rebind ending under a popup must not free them.
    Prune(closeOffHolders);
    Prune(settingsOffHolders);
    if (!closeOffHolders.empty()) Switch(uiCloseAction, false);
    if (!settingsOffHolders.empty()) Switch(settingsAction, false);
}

// Unlike ToggleUIInputs it leaves the navigation asset alone. The held actions are switched off
// after the map is enabled, because the reverse order would turn them on again.
void InputManager::ToggleAllInputs(bool value, bool forceSettings) {
    if (!uiMap) return;
    if (!value) {
        uiMap->Disable();
        return;
    }
    uiMap->Enable();
    Prune(closeOffHolders);
    Prune(settingsOffHolders);
    // Held switches stay off, so enabling the map cannot let them through.
    if (!closeOffHolders.empty()) Switch(uiCloseAction, false);
    // With forceSettings the action stays on although its holders remain listed; the next
    // ToggleSettingsInput call, or a holder being destroyed, applies the list again.
    if (!forceSettings && !settingsOffHolders.empty()) Switch(settingsAction, false);
}

// The action follows the whole list, not the last call: if A and B both pass false and A then
// passes true, it stays off until B lets go too. A null holder changes no entry.
void InputManager::ToggleCloseInputs(bool value, const engine::Object* holder) {
    Hold(closeOffHolders, holder, !value);
    Prune(closeOffHolders);
    Switch(uiCloseAction, closeOffHolders.empty());
}

void InputManager::ToggleSettingsInput(bool value, const engine::Object* holder) {
    Hold(settingsOffHolders, holder, !value);
    Prune(settingsOffHolders);
    Switch(settingsAction, settingsOffHolders.empty());
}

void InputManager::ApplyHolders() {
    Switch(uiCloseAction, closeOffHolders.empty());
    Switch(settingsAction, settingsOffHolders.empty());
}

// No holders here: the last call wins.
void InputManager::ToggleInventoryInput(bool value) { Switch(inventoryAction, value); }

void InputManager::SetDeadzone(float playerSettingsDeadzone) {
    // A static setting, so it reaches beyond this manager's own actions. The value is stored
    // without a range check.
    engine::InputSettings::defaultDeadzoneMin = playerSettingsDeadzone;
}

size_t InputManager::CloseOffHolderCount() const {
    // Counts live holders only, since a destroyed one stays listed until the next prune and a
    // const method cannot remove it.
    return static_cast<size_t>(std::count_if(closeOffHolders.begin(), closeOffHolders.end(), [](auto& h) { return static_cast<bool>(h); }));
}
size_t InputManager::SettingsOffHolderCount() const {
    return static_cast<size_t>(std::count_if(settingsOffHolders.begin(), settingsOffHolders.end(), [](auto& h) { return static_cast<bool>(h); }));
}

void InputManager::Prune(std::vector<engine::Handle<engine::Object>>& holders) {
    holders.erase(std::remove_if(holders.begin(), holders.end(), [](auto& h) { return !h; }), holders.end());
}

QUELMIRE_STATIC_RESET(InputManager) {
    // These values outlive the managers, so without the reset old subscribers would still be
    // called and the old device still reported.
    St().instance.Reset();
    St().currentDevice = {};
    St().newInputDevice.Clear();
    St().forceDisableCursor.Clear();
}

}  // namespace game
