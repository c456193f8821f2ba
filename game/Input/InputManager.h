#pragma once
// The game's input layer: owns the player's actions, keeps the maps "Ingame",
// "UI" and "Dialogue" switched, and every frame (first of all behaviours)
// copies each action into its variable asset, so gameplay, dialogue and the
// interface read input only through shared variables. It follows device and
// control-scheme changes and re-arms input after every active-scene change.
//
// The close and settings actions are switched off by holders: every popup or
// screen that needs them off adds itself and removes itself again; adding or
// removing twice changes nothing, a destroyed holder lets go by itself, and
// the action is on exactly while no holder holds it.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputDevices.h"
#include "engine/input/PlayerInput.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/Vector3Variable.h"

namespace game {

class InputManager : public engine::Behaviour {
public:
    InputManager() { executionOrder = -10000; }

    static InputManager* Instance();
    // The device named by the last device change, one frame after it.
    static engine::InputDevice CurrentInputDevice();
    // Raised one frame after the active device or control scheme changes
    // (after settling, when it changed during a scene change).
    static engine::Event<>& NewInputDevice();
    // Asks the game to hide and confine the cursor (true) or give it back
    // (false); the game manager answers it.
    static engine::Event<bool>& OnForceDisableCursor();

    // Configured.
    engine::InputActionAsset* uiNavigate = nullptr;  // map "UI" with "Submit"
    // Taken from the same scene object at creation.
    engine::PlayerInput* playerInput = nullptr;

    Vector3Variable* MoveInput = nullptr;
    BoolVariable* AttackInput = nullptr;
    BoolVariable* MineInput = nullptr;
    BoolVariable* ZoomInput = nullptr;
    BoolVariable* BlastInput = nullptr;
    BoolVariable* EnergiseInput = nullptr;
    BoolVariable* DashInput = nullptr;
    BoolVariable* SettingsInput = nullptr;
    BoolVariable* InventoryInput = nullptr;
    BoolVariable* UIForwardInput = nullptr;
    BoolVariable* UIBackInput = nullptr;
    BoolVariable* UICloseInput = nullptr;
    BoolVariable* UIAcceptInput = nullptr;
    BoolVariable* UIAcceptHoldInput = nullptr;
    BoolVariable* UIDialogueAcceptInput = nullptr;
    BoolVariable* UISubmitInput = nullptr;

    bool isChangingScene() const { return changingScene; }

    // Whole map "Ingame" on or off (the last call wins).
    void ToggleInputs(bool value);
    // Map "UI" and the navigation asset.
    void ToggleUIInputs(bool value);
    // false: map "UI" off. true: on, then the held close action off again,
    // and the settings action too unless `forceSettings`.
    void ToggleAllInputs(bool value, bool forceSettings);
    // false: `holder` wants the close action off; true: it lets go.
    void ToggleCloseInputs(bool value, const engine::Object* holder);
    void ToggleSettingsInput(bool value, const engine::Object* holder);
    void ToggleInventoryInput(bool value);
    void SetDeadzone(float playerSettingsDeadzone);

    size_t CloseOffHolderCount() const;
    size_t SettingsOffHolderCount() const;
    // The actions looked up at creation (nullptr when missing).
    engine::InputAction* closeAction() const { return uiCloseAction; }
    engine::InputAction* settingsActionPtr() const { return settingsAction; }

    // A player input with "PlayerControls" and the manager with
    // "UINavigation" and the sixteen input variables of content/input, on
    // `host` (persistent scenes call this).
    static InputManager* CreateDefault(engine::GameObject* host);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine DeviceChange();
    engine::Routine SceneSettling();
    engine::Routine CursorRoutine(bool lockCursor);
    void Publish(const engine::InputDevice& device);
    engine::InputActionMap* Map(const char* mapName);
    engine::InputAction* Find(const char* actionName);
    void ApplyHolders();
    static void Prune(std::vector<engine::Handle<engine::Object>>& holders);

    bool isDuplicate = false;
    bool changingScene = false;
    bool hasPendingDevice = false;
    // One publication per frame: a scheme switch reports pairing and scheme together.
    bool deviceRoutineWaiting = false;
    engine::InputDevice waitingDevice;
    engine::InputDevice pendingDevice;
    engine::RoutineHandle settling;
    std::vector<engine::Handle<engine::Object>> closeOffHolders, settingsOffHolders;
    engine::InputActionMap *ingameMap = nullptr, *uiMap = nullptr, *dialogueMap = nullptr;
    engine::InputAction *moveAction = nullptr, *attackAction = nullptr, *mineAction = nullptr, *zoomAction = nullptr,
                        *blastAction = nullptr, *energiseAction = nullptr, *dashAction = nullptr,
                        *settingsAction = nullptr, *inventoryAction = nullptr, *uiForwardAction = nullptr,
                        *uiBackAction = nullptr, *uiCloseAction = nullptr, *uiAcceptAction = nullptr,
                        *uiDialogueAcceptAction = nullptr, *uiSubmitAction = nullptr;
};

}  // namespace game
