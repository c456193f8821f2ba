#pragma once
// Action assets: maps of named actions, each bound to device controls by
// paths, with binding groups naming the control schemes a binding serves.
//
// Content (content/input/*.json):
//   { "type": "InputActionAsset", "name": "PlayerControls",
//     "controlSchemes": [ { "name": "Keyboard", "bindingGroup": "Keyboard", "devices": ["Keyboard"] } ],
//     "maps": [ { "name": "Ingame", "actions": [
//         { "name": "Attack", "type": "Button", "bindings": [
//             { "path": "<Keyboard>/j", "groups": "Keyboard" } ] },
//         { "name": "Move", "type": "Value", "bindings": [
//             { "path": "2DVector", "composite": true },
//             { "name": "up", "path": "<Keyboard>/w", "groups": "Keyboard", "part": true }, ... ] } ] } ] }
//
// A composite ("2DVector") is a head binding followed by its parts named
// "up", "down", "left", "right"; it reads as a vector of at most length 1.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Event.h"
#include "engine/core/Vector.h"

namespace engine {

enum class InputActionType { Button, Value, PassThrough };

template <>
struct EnumNames<InputActionType> {
    static constexpr std::pair<InputActionType, const char*> values[] = {
        {InputActionType::Button, "Button"}, {InputActionType::Value, "Value"}, {InputActionType::PassThrough, "PassThrough"}};
};

struct InputBinding {
    std::string name;    // a composite part's name ("up"), else empty
    std::string path;    // the control, or the composite kind for a head
    std::string groups;  // ";"-separated control schemes, e.g. "Keyboard;Touchscreen"
    bool isComposite = false;
    bool isPartOfComposite = false;
    // Set by rebinding; empty when not rebound.
    std::string overridePath;
    // The binding's identifier: a GUID as text ("1f0c3e5a-...."), unique in
    // its asset, kept in lower case.
    std::string id{};

    const std::string& effectivePath() const { return overridePath.empty() ? path : overridePath; }
    // Reads a GUID's text form (8-4-4-4-12 hex digits, either case) into
    // lower case; false for anything else.
    static bool ParseId(const std::string& text, std::string& normalized);
    bool InGroup(const std::string& group) const;

    void Describe(FieldVisitor& v) {
        v.Field("id", id);
        v.Field("name", name);
        v.Field("path", path);
        v.Field("groups", groups);
        v.Field("composite", isComposite);
        v.Field("part", isPartOfComposite);
    }
};

class InputAction;
class InputActionMap;
class InputActionAsset;

// What an action-change notification is about: an action (with its map and
// asset), a whole map (with its asset) or a whole asset.
struct InputActionChange {
    enum class Kind { BoundControlsChanged };
    Kind kind = Kind::BoundControlsChanged;
    InputAction* action = nullptr;
    InputActionMap* map = nullptr;
    InputActionAsset* asset = nullptr;
};

// How a binding's display string is written.
enum DisplayStringOptions { DisplayStringDefault = 0, DisplayStringIgnoreOverrides = 1 };

// Listens for the next control pressed on the bound device and makes it the
// binding's override. Cancelled by the canceling control, by Cancel(), or
// when the action's asset goes away.
class RebindingOperation : public std::enable_shared_from_this<RebindingOperation> {
public:
    RebindingOperation(InputAction* action, int bindingIndex);
    ~RebindingOperation();

    // The control and everything under it are not taken: "<Mouse>" refuses
    // the mouse, "<Gamepad>/leftStick" the stick and its directions (but not
    // "<Gamepad>/leftStickPress").
    RebindingOperation& WithControlsExcluding(const std::string& path);
    RebindingOperation& WithCancelingThrough(const std::string& path);
    RebindingOperation& OnComplete(std::function<void(RebindingOperation&)> callback);
    RebindingOperation& OnCancel(std::function<void(RebindingOperation&)> callback);
    RebindingOperation& Start();
    void Cancel();

    bool started() const { return isStarted; }
    bool completed() const { return isCompleted; }
    bool canceled() const { return isCanceled; }
    const std::string& selectedPath() const { return selected; }
    InputAction* action() const { return target; }
    int bindingIndex() const { return index; }

    // Internal: offered every pressed control of a frame, in order.
    bool Offer(int deviceId, const std::string& path);

private:
    void Finish();
    InputAction* target;
    int index;
    std::vector<std::string> excluded;
    std::string cancelPath;
    std::function<void(RebindingOperation&)> onComplete, onCancel;
    std::string selected;
    bool isStarted = false, isCompleted = false, isCanceled = false;
};

class InputAction {
public:
    std::string name;
    InputActionType type = InputActionType::Button;
    std::vector<InputBinding> bindings;

    void Describe(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("type", type);
        v.Field("bindings", bindings);
    }

    bool enabled() const { return isEnabled; }
    void Enable() { isEnabled = true; }
    void Disable() { isEnabled = false; }

    // Disabled actions read as released and zero.
    bool IsPressed() const;
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;
    float ReadFloat() const;
    Vector2 ReadVector2() const;

    // "Space", "W/A/S/D"; -1: every binding, joined by " | ".
    std::string GetBindingDisplayString(int bindingIndex = -1) const;
    // One binding's display string, with the device layout its control comes
    // from ("Keyboard", "DualShockGamepad") and the control's path under it
    // ("downArrow", "buttonSouth"); empty for a composite head.
    std::string GetBindingDisplayString(int bindingIndex, int options, std::string& deviceLayout,
                                        std::string& controlPath) const;
    // The binding with this identifier; -1 when there is none or the text is
    // not an identifier.
    int FindBindingIndex(const std::string& bindingId) const;
    // The first binding (index) whose groups contain `group` as a substring; -1 when none.
    int FindBindingForGroup(const std::string& group) const;

    void ApplyBindingOverride(int bindingIndex, const std::string& path);
    void RemoveBindingOverride(int bindingIndex);
    void RemoveAllBindingOverrides();
    // Removes the overrides of the bindings in a binding group ("Keyboard").
    void RemoveBindingOverridesInGroup(const std::string& group);
    std::shared_ptr<RebindingOperation> PerformInteractiveRebinding(int bindingIndex);

    // The map holding the action (none for an action outside an asset).
    InputActionMap* actionMap() const { return owner; }
    // Raised after the bound controls of an action, map or asset changed
    // (overrides applied or removed).
    static Event<const InputActionChange&>& OnActionChange();
    void NotifyBoundControlsChanged();

private:
    friend class InputActionAsset;
    InputActionMap* owner = nullptr;
    Vector2 CompositeValue(size_t head) const;
    bool AnyPressFrame(bool release) const;
    bool isEnabled = false;
};

class InputActionMap {
public:
    std::string name;
    std::vector<InputAction> actions;
    void Describe(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("actions", actions);
    }
    void Enable();
    void Disable();
    // True while any of its actions is enabled.
    bool enabled() const;
    InputAction* FindAction(const std::string& actionName);
    InputActionAsset* asset() const { return owner; }

private:
    friend class InputActionAsset;
    InputActionAsset* owner = nullptr;
};

struct InputControlScheme {
    std::string name;
    std::string bindingGroup;
    std::vector<std::string> devices;  // layouts that select this scheme when used
    void Describe(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("bindingGroup", bindingGroup);
        v.Field("devices", devices);
    }
};

class InputActionAsset : public DataAsset {
    QUELMIRE_ASSET(InputActionAsset)
public:
    std::vector<InputControlScheme> controlSchemes;
    std::vector<InputActionMap> maps;

    void Describe(FieldVisitor& v) override {
        v.Field("controlSchemes", controlSchemes);
        v.Field("maps", maps);
    }
    void Validate(ContentErrors& errors) const override;
    void OnLoad() override;
    void OnUnload() override;
    // Points every action at its map and every map at this asset (after the
    // maps were filled by code).
    void LinkOwners();

    InputActionMap* FindActionMap(const std::string& mapName);
    // "Action" (searching every map) or "Map/Action".
    InputAction* FindAction(const std::string& actionName);
    const InputControlScheme* FindControlScheme(const std::string& schemeName) const;
    // The first scheme that lists the layout among its devices.
    const InputControlScheme* SchemeForLayout(const std::string& layout) const;
    void Enable();
    void Disable();

    // Overrides as text, for the preferences, bindings by identifier:
    //   {"bindings":[{"action":"Ingame/Attack","id":"1f0c...","path":"<Keyboard>/k"}]}
    // (an entry with "index" instead of "id" is read too).
    std::string SaveBindingOverridesAsJson() const;
    // Replaces every override with those in `text`. Bad text is logged and
    // changes nothing (false); a bad entry is logged and skipped.
    bool LoadBindingOverridesFromJson(const std::string& text);
    void RemoveAllBindingOverrides();
};

// Running rebinds, cancelled when their asset is unloaded or statics reset.
void CancelAllRebinds();

}  // namespace engine
