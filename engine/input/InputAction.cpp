/*
 * Turns bound control paths into action values by polling: a read walks the action's bindings and
 * keeps the strongest one. A composite is a head entry followed directly by its parts, so the
 * order of the bindings carries meaning. Overrides change which control a binding reads, and their
 * changes are announced through one event shared by all actions. Interactive rebinds wait in a
 * shared list, are offered each control that device activity reports, and end in an override or a
 * cancel. Assets link maps and actions to their owners on load and carry overrides to and from
 * JSON.
 */
#include "engine/input/InputAction.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/input/InputDevices.h"

namespace engine {

QUELMIRE_REGISTER_ASSET(InputActionAsset)

namespace {

// State shared by every action and asset. The list holds strong references, so a started rebind
// keeps listening even if its caller drops the returned pointer.
struct Rebinds {
    std::vector<std::shared_ptr<RebindingOperation>> running;
    Subscription activity;
    Event<const InputActionChange&> actionChange;
};
Rebinds& R() {
    static Rebinds r;
    return r;
}

void OfferActivity(const std::vector<InputSystem::Activity>& list) {
    // The copy also keeps each operation alive while its callback runs. A rebind started by a
    // callback joins only the live list, so it is first offered a control at the next activity and
    // not the press that ended its predecessor.
    auto running = R().running;  // callbacks may start or cancel rebinds
    for (auto& op : running) {
        // Checked per operation because the callback of an earlier one in this loop may have
        // canceled it.
        if (!op->started() || op->completed() || op->canceled()) continue;
        for (auto& a : list)
            if (op->Offer(a.deviceId, a.path)) break;
    }
    auto& r = R().running;
    // Offer marks an operation as ended but leaves it in the list, so ended ones are removed here,
    // after all callbacks have returned.
    r.erase(std::remove_if(r.begin(), r.end(), [](auto& op) { return op->completed() || op->canceled(); }), r.end());
}

bool IsVectorView(const std::string& path) {
    return path.ends_with("/leftStick") || path.ends_with("/rightStick") || path.ends_with("/dpad");
}

}  // namespace

// ---------------------------------------------------------------- bindings

bool InputBinding::ParseId(const std::string& text, std::string& normalized) {
    // Digits per group of a GUID, 36 characters with the four dashes. The result is lower case, so
    // ids that differ only in case compare equal, and the caller's string is written only on
    // success.
    static constexpr int kGroups[] = {8, 4, 4, 4, 12};
    std::string out;
    size_t pos = 0;
    for (int g = 0; g < 5; ++g) {
        if (g > 0) {
            if (pos >= text.size() || text[pos] != '-') return false;
            out += '-';
            ++pos;
        }
        for (int i = 0; i < kGroups[g]; ++i, ++pos) {
            if (pos >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[pos]))) return false;
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(text[pos])));
        }
    }
    if (pos != text.size()) return false;
    normalized = std::move(out);
    return true;
}

bool InputBinding::InGroup(const std::string& group) const {
    if (group.empty()) return false;
    size_t start = 0;
    // Matches whole entries of the semicolon list. For "Keyboard;Gamepad" the pieces are [0, 8)
    // and [9, 16), so "Gamepad" matches but "pad" does not. After the last piece start becomes 17,
    // past the size of 16, which ends the loop.
    while (start <= groups.size()) {
        size_t end = groups.find(';', start);
        if (end == std::string::npos) end = groups.size();
        if (groups.compare(start, end - start, group) == 0) return true;
        start = end + 1;
    }
    return false;
}

// ---------------------------------------------------------------- actions

Vector2 InputAction::CompositeValue(size_t head) const {
    float up = 0, down = 0, left = 0, right = 0;
    // The parts are the unbroken stretch of entries after the head; the first entry that is not a
    // part ends the composite. When several parts share a direction, the strongest wins.
    for (size_t i = head + 1; i < bindings.size() && bindings[i].isPartOfComposite; ++i) {
        const auto& b = bindings[i];
        float v = std::fabs(InputSystem::ReadFloat(b.effectivePath()));
        if (b.name == "up") up = std::max(up, v);
        else if (b.name == "down") down = std::max(down, v);
        else if (b.name == "left") left = std::max(left, v);
        else if (b.name == "right") right = std::max(right, v);
    }
    Vector2 r{right - left, up - down};
    // Opposite directions cancel out. Up and right at 1 give (1, 1), which is scaled to about
    // (0.71, 0.71) so a diagonal is no stronger than a straight push; shorter vectors such as
    // (0.5, 0) keep their length.
    return r.sqrMagnitude() > 1.0f ? r.normalized() : r;
}

Vector2 InputAction::ReadVector2() const {
    if (!isEnabled) return {};
    Vector2 best;
    for (size_t i = 0; i < bindings.size(); ++i) {
        const auto& b = bindings[i];
        // Parts count only through their head; read alone, each would compete as a binding of its
        // own.
        if (b.isPartOfComposite) continue;
        Vector2 v = b.isComposite ? CompositeValue(i) : InputSystem::ReadVector2(b.effectivePath());
        if (v.sqrMagnitude() > best.sqrMagnitude()) best = v;
    }
    return best;
}

float InputAction::ReadFloat() const {
    if (!isEnabled) return 0;
    float best = 0;
    for (size_t i = 0; i < bindings.size(); ++i) {
        const auto& b = bindings[i];
        if (b.isPartOfComposite) continue;
        float v = b.isComposite ? CompositeValue(i).magnitude() : InputSystem::ReadFloat(b.effectivePath());
        // Compares by size but keeps the sign: -0.8 beats 0.5 and is returned as -0.8. On a tie
        // the earlier binding stays. A composite contributes its length, so it is never negative
        // here.
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

bool InputAction::IsPressed() const {
    return isEnabled && std::fabs(ReadFloat()) >= InputSettings::defaultButtonPressPoint;
}

bool InputAction::AnyPressFrame(bool release) const {
    if (!isEnabled) return false;
    for (auto& b : bindings) {
        // The reverse of the value reads: the head names no control, so the parts are asked for
        // their press and release frames one by one.
        if (b.isComposite) continue;
        const std::string& p = b.effectivePath();
        int64_t f = release ? InputSystem::ReleaseFrame(p) : InputSystem::PressFrame(p);
        if (f == Time::frameCount) return true;
    }
    return false;
}

bool InputAction::WasPressedThisFrame() const { return AnyPressFrame(false); }
bool InputAction::WasReleasedThisFrame() const { return AnyPressFrame(true); }

std::string InputAction::GetBindingDisplayString(int bindingIndex) const {
    auto one = [&](size_t i) -> std::string {
        const auto& b = bindings[i];
        if (!b.isComposite) return InputSystem::DisplayName(b.effectivePath());
        std::string out;
        for (size_t j = i + 1; j < bindings.size() && bindings[j].isPartOfComposite; ++j) {
            if (!out.empty()) out += "/";
            out += InputSystem::DisplayName(bindings[j].effectivePath());
        }
        return out;
    };
    // A negative index asks for the whole action. A composite whose parts display as W and S,
    // followed by a binding displayed as X, gives "W/S | X".
    if (bindingIndex >= 0) {
        if (static_cast<size_t>(bindingIndex) >= bindings.size()) return {};
        return one(static_cast<size_t>(bindingIndex));
    }
    std::string out;
    for (size_t i = 0; i < bindings.size(); ++i) {
        if (bindings[i].isPartOfComposite) continue;
        if (!out.empty()) out += " | ";
        out += one(i);
    }
    return out;
}

std::string InputAction::GetBindingDisplayString(int bindingIndex, int options, std::string& deviceLayout,
                                                 std::string& controlPath) const {
    // Cleared first so that a bad index or a composite, which has no single control to report,
    // leaves both outputs empty.
    deviceLayout.clear();
    controlPath.clear();
    if (bindingIndex < 0 || static_cast<size_t>(bindingIndex) >= bindings.size()) return {};
    const auto& b = bindings[static_cast<size_t>(bindingIndex)];
    if (b.isComposite) return GetBindingDisplayString(bindingIndex);
    const std::string& path = (options & DisplayStringIgnoreOverrides) ? b.path : b.effectivePath();
    deviceLayout = InputSystem::DeviceLayoutFor(path);
    controlPath = InputSystem::ControlOf(path);
    return InputSystem::DisplayName(path);
}

int InputAction::FindBindingIndex(const std::string& bindingId) const {
    std::string id;
    // Only the requested id is normalized here. The comparison relies on OnLoad having done the
    // same to the stored ids.
    if (!InputBinding::ParseId(bindingId, id)) return -1;
    for (size_t i = 0; i < bindings.size(); ++i)
        if (bindings[i].id == id) return static_cast<int>(i);
    return -1;
}

Event<const InputActionChange&>& InputAction::OnActionChange() { return R().actionChange; }

void InputAction::NotifyBoundControlsChanged() {
    InputActionChange c;
    c.action = this;
    c.map = owner;
    // An action that belongs to no map reports a null map and a null asset.
    c.asset = owner ? owner->asset() : nullptr;
    R().actionChange.Invoke(c);
}

void InputAction::RemoveBindingOverridesInGroup(const std::string& group) {
    bool changed = false;
    for (auto& b : bindings)
        if (b.InGroup(group) && !b.overridePath.empty()) {
            b.overridePath.clear();
            changed = true;
        }
    if (changed) NotifyBoundControlsChanged();
}

int InputAction::FindBindingForGroup(const std::string& group) const {
    if (group.empty()) return -1;
    for (size_t i = 0; i < bindings.size(); ++i)
        if (!bindings[i].groups.empty() && bindings[i].groups.find(group) != std::string::npos) return static_cast<int>(i);
    return -1;
}

void InputAction::ApplyBindingOverride(int bindingIndex, const std::string& path) {
    if (bindingIndex < 0 || static_cast<size_t>(bindingIndex) >= bindings.size()) return;
    std::string& current = bindings[static_cast<size_t>(bindingIndex)].overridePath;
    // Setting the path already in place raises no event. An empty path means no override, which is
    // how RemoveBindingOverride works, so removing one that is not there is silent too.
    if (current == path) return;
    current = path;
    NotifyBoundControlsChanged();
}

void InputAction::RemoveBindingOverride(int bindingIndex) { ApplyBindingOverride(bindingIndex, {}); }

void InputAction::RemoveAllBindingOverrides() {
    bool changed = false;
    for (auto& b : bindings) {
        changed = changed || !b.overridePath.empty();
        b.overridePath.clear();
    }
    if (changed) NotifyBoundControlsChanged();
}

std::shared_ptr<RebindingOperation> InputAction::PerformInteractiveRebinding(int bindingIndex) {
    // The operation does nothing until Start is called. It must be owned by a shared_ptr, because
    // Start and Cancel use shared_from_this, and it keeps a plain pointer to this action.
    return std::make_shared<RebindingOperation>(this, bindingIndex);
}

// ---------------------------------------------------------------- rebinding

RebindingOperation::RebindingOperation(InputAction* action, int bindingIndex) : target(action), index(bindingIndex) {}
RebindingOperation::~RebindingOperation() = default;

RebindingOperation& RebindingOperation::WithControlsExcluding(const std::string& path) {
    excluded.push_back(path);
    return *this;
}
RebindingOperation& RebindingOperation::WithCancelingThrough(const std::string& path) {
    cancelPath = path;
    return *this;
}
RebindingOperation& RebindingOperation::OnComplete(std::function<void(RebindingOperation&)> callback) {
    onComplete = std::move(callback);
    return *this;
}
RebindingOperation& RebindingOperation::OnCancel(std::function<void(RebindingOperation&)> callback) {
    onCancel = std::move(callback);
    return *this;
}

RebindingOperation& RebindingOperation::Start() {
    if (isStarted) return *this;
    // A composite head is refused because it has no control to replace; its parts are rebound
    // individually. The refusal calls onCancel from inside Start, so callbacks have to be set
    // before starting.
    if (!target || index < 0 || static_cast<size_t>(index) >= target->bindings.size() ||
        target->bindings[static_cast<size_t>(index)].isComposite) {
        Log::Warning("Cannot rebind: no such binding");
        isStarted = true;
        isCanceled = true;
        if (onCancel) onCancel(*this);
        return *this;
    }
    isStarted = true;
    auto& r = R();
    // One subscription serves all rebinds and is made when the first one starts.
    if (!r.activity.Active()) r.activity = InputSystem::onActivity().Subscribe(&OfferActivity);
    r.running.push_back(shared_from_this());
    return *this;
}

void RebindingOperation::Cancel() {
    if (!isStarted || isCompleted || isCanceled) return;
    isCanceled = true;
    // Erasing from the list may drop the last other reference, so this one keeps the object alive
    // through the callback. The list is updated before the callback, which may therefore start
    // another rebind.
    auto keep = shared_from_this();
    auto& r = R().running;
    r.erase(std::remove(r.begin(), r.end(), keep), r.end());
    if (onCancel) onCancel(*this);
}

bool RebindingOperation::Offer(int /*deviceId*/, const std::string& path) {
    // Tested before the exclusions and the device check, so the cancel control works even if it is
    // excluded or sits on another kind of device. Returning true means the operation has ended;
    // false lets the next reported control be tried.
    if (!cancelPath.empty() && path == cancelPath) {
        // The press that ends a listen reaches no action.
        InputSystem::ConsumePress(path);
        isCanceled = true;
        if (onCancel) onCancel(*this);
        return true;
    }
    if (IsVectorView(path)) return false;
    for (auto& e : excluded) {
        // An exclusion covers the control and whatever lies beneath it: "<Gamepad>/leftStick" also
        // rules out "<Gamepad>/leftStick/up", but not "<Gamepad>/leftStickPress", where the next
        // character is no slash.
        bool under = path.size() > e.size() && path.compare(0, e.size(), e) == 0 && (e.back() == '>' || path[e.size()] == '/');
        if (path == e || under) return false;
    }
    const auto& b = target->bindings[static_cast<size_t>(index)];
    // The layout comes from the binding's own path, not its override, so a binding stays on its
    // original kind of device however often it is rebound.
    std::string layout = InputSystem::LayoutOf(b.path);
    if (!layout.empty() && InputSystem::LayoutOf(path) != layout) return false;
    selected = path;
    InputSystem::ConsumePress(path);
    // The override goes in before Finish, so listeners of the change event run first and
    // onComplete already sees the new binding.
    target->ApplyBindingOverride(index, path);
    Finish();
    return true;
}

void RebindingOperation::Finish() {
    isCompleted = true;
    if (onComplete) onComplete(*this);
}

void CancelAllRebinds() {
    // With the list taken out first, the erase inside Cancel cannot disturb this loop. A rebind
    // started from an onCancel callback lands in the emptied list and stays active.
    auto running = std::move(R().running);
    R().running.clear();
    for (auto& op : running) op->Cancel();
}

// ---------------------------------------------------------------- maps and assets

void InputActionMap::Enable() {
    for (auto& a : actions) a.Enable();
}
void InputActionMap::Disable() {
    for (auto& a : actions) a.Disable();
}
bool InputActionMap::enabled() const {
    // One enabled action is enough, so a partly enabled map also reports true.
    return std::any_of(actions.begin(), actions.end(), [](const InputAction& a) { return a.enabled(); });
}
InputAction* InputActionMap::FindAction(const std::string& actionName) {
    for (auto& a : actions)
        if (a.name == actionName) return &a;
    return nullptr;
}

InputActionMap* InputActionAsset::FindActionMap(const std::string& mapName) {
    for (auto& m : maps)
        if (m.name == mapName) return &m;
    return nullptr;
}

InputAction* InputActionAsset::FindAction(const std::string& actionName) {
    auto slash = actionName.find('/');
    // "Player/Jump" looks for Jump in the map Player only. A name without a slash takes the first
    // match in map order, so an action name used in several maps needs the prefix.
    if (slash != std::string::npos) {
        auto* m = FindActionMap(actionName.substr(0, slash));
        return m ? m->FindAction(actionName.substr(slash + 1)) : nullptr;
    }
    for (auto& m : maps)
        if (auto* a = m.FindAction(actionName)) return a;
    return nullptr;
}

const InputControlScheme* InputActionAsset::FindControlScheme(const std::string& schemeName) const {
    for (auto& s : controlSchemes)
        if (s.name == schemeName) return &s;
    return nullptr;
}

const InputControlScheme* InputActionAsset::SchemeForLayout(const std::string& layout) const {
    for (auto& s : controlSchemes)
        if (std::find(s.devices.begin(), s.devices.end(), layout) != s.devices.end()) return &s;
    return nullptr;
}

void InputActionAsset::Enable() {
    for (auto& m : maps) m.Enable();
}
void InputActionAsset::Disable() {
    for (auto& m : maps) m.Disable();
}

void InputActionAsset::OnLoad() {
    LinkOwners();
    for (auto& m : maps)
        for (auto& a : m.actions)
            for (auto& b : a.bindings) {
                std::string id;
                // An id that does not parse stays as written.
                if (InputBinding::ParseId(b.id, id)) b.id = id;
            }
}

void InputActionAsset::LinkOwners() {
    for (auto& m : maps) {
        // Owners are plain pointers to this asset and its maps, so they must be linked again if
        // either moves in memory.
        m.owner = this;
        for (auto& a : m.actions) a.owner = &m;
    }
}

void InputActionAsset::Validate(ContentErrors& errors) const {
    std::string file = name + ".json";
    std::set<std::string> ids;
    for (size_t mi = 0; mi < maps.size(); ++mi) {
        for (size_t ai = 0; ai < maps[mi].actions.size(); ++ai) {
            const auto& a = maps[mi].actions[ai];
            for (size_t bi = 0; bi < a.bindings.size(); ++bi) {
                const auto& b = a.bindings[bi];
                std::string field = "maps[" + std::to_string(mi) + "].actions[" + std::to_string(ai) + "].bindings[" +
                                    std::to_string(bi) + "]";
                std::string id;
                if (b.id.empty()) errors.Add(file, field + ".id", "every binding needs an id (a GUID)");
                else if (!InputBinding::ParseId(b.id, id)) errors.Add(file, field + ".id", "'" + b.id + "' is not a GUID");
                else if (!ids.insert(id).second) errors.Add(file, field + ".id", "the id '" + b.id + "' is used twice");
                if (b.isComposite) {
                    if (b.path != "2DVector") errors.Add(file, field + ".path", "unknown composite '" + b.path + "'");
                } else if (!InputSystem::IsValidPath(b.path)) {
                    errors.Add(file, field + ".path", "unknown control '" + b.path + "'");
                }
            }
        }
    }
}

void InputActionAsset::OnUnload() {
    // Operations point at this asset's actions, so they must end before those go away. Cancel
    // erases from the live list, hence the loop over a copy.
    auto running = R().running;
    for (auto& op : running)
        for (auto& m : maps)
            for (auto& a : m.actions)
                if (op->action() == &a) op->Cancel();
}

std::string InputActionAsset::SaveBindingOverridesAsJson() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (auto& m : maps)
        for (auto& a : m.actions)
            for (size_t i = 0; i < a.bindings.size(); ++i)
                if (!a.bindings[i].overridePath.empty())
                    list.push_back({{"action", m.name + "/" + a.name}, {"id", a.bindings[i].id}, {"path", a.bindings[i].overridePath}});
    nlohmann::ordered_json doc = {{"bindings", list}};
    return doc.dump();
}

bool InputActionAsset::LoadBindingOverridesFromJson(const std::string& text) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        Log::Error(std::string("Binding overrides are not valid JSON; keeping the current bindings (") + e.what() + ")");
        return false;
    }
    if (!doc.is_object() || !doc.contains("bindings") || !doc["bindings"].is_array()) {
        Log::Error("Binding overrides have no \"bindings\" list; keeping the current bindings");
        return false;
    }
    // Applied quietly, then one notification for the whole asset.
    std::vector<std::pair<InputAction*, std::pair<int, std::string>>> wanted;
    for (auto& e : doc["bindings"]) {
        bool byId = e.is_object() && e.contains("id") && e["id"].is_string();
        bool byIndex = e.is_object() && e.contains("index") && e["index"].is_number_integer();
        if (!e.is_object() || !e.contains("action") || !e["action"].is_string() || !(byId || byIndex) ||
            !e.contains("path") || !e["path"].is_string()) {
            Log::Warning("Skipped a malformed binding override");
            continue;
        }
        auto actionName = e["action"].get<std::string>();
        auto* a = FindAction(actionName);
        int64_t index = -1;
        std::string which;
        // When an entry has both an id and an index, the id decides, even if it matches no
        // binding. With an unknown action, the index only serves the warning text.
        if (a && byId) {
            which = e["id"].get<std::string>();
            index = a->FindBindingIndex(which);
        } else if (byIndex) {
            index = e["index"].get<int64_t>();
            which = "#" + std::to_string(index);
        }
        auto path = e["path"].get<std::string>();
        // The index stays 64 bits wide until this check has passed, so a huge number is not
        // narrowed into a valid one first.
        if (!a || index < 0 || static_cast<size_t>(index) >= a->bindings.size()) {
            Log::Warning("Skipped a binding override for unknown binding " + actionName + " " + which);
            continue;
        }
        if (!InputSystem::IsValidPath(path)) {
            Log::Warning("Skipped a binding override with unknown control '" + path + "'");
            continue;
        }
        wanted.push_back({a, {static_cast<int>(index), path}});
    }
    for (auto& m : maps)
        for (auto& a : m.actions)
            for (auto& b : a.bindings) b.overridePath.clear();
    // If two entries name the same binding, the later one wins.
    for (auto& [a, w] : wanted) a->bindings[static_cast<size_t>(w.first)].overridePath = w.second;
    InputActionChange c;
    c.asset = this;
    R().actionChange.Invoke(c);
    return true;
}

void InputActionAsset::RemoveAllBindingOverrides() {
    bool changed = false;
    for (auto& m : maps)
        for (auto& a : m.actions)
            for (auto& b : a.bindings) {
                changed = changed || !b.overridePath.empty();
                b.overridePath.clear();
            }
    if (!changed) return;
    InputActionChange c;
    c.asset = this;
    R().actionChange.Invoke(c);
}

// Callbacks of old tests' rebinds must not run: drop them quietly.
QUELMIRE_STATIC_RESET(InputRebinds) {
    R().running.clear();
    R().actionChange.Clear();
}

}  // namespace engine
