/*
 * Lets a row replace one input binding interactively. StartInteractiveRebind resolves the stored
 * action name and binding id, PerformInteractiveRebind holds other input back and listens, and
 * OnComplete or OnCancel gives it back. A control already in use is rolled back and listened for
 * again; an accepted one is saved, and a composite then moves on to its next part. The held flags
 * record what this row has switched off, so repeated listens do not take the same hold twice.
 * Enabled rows share a static list and one action-change subscription that refreshes their
 * displays.
 */
#include "game/UI/RebindActionUI.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/EventSystem.h"
#include "game/Input/BindingOverridesStore.h"
#include "game/Input/InputManager.h"
#include "game/UI/PopupInputs.h"

namespace game {

namespace {
struct Rows {
    std::unique_ptr<std::vector<RebindActionUI*>> list;
    engine::Subscription actionChange;
};
Rows& R() {
    static Rows r;
    return r;
}

void Select(engine::GameObject* go) {
    if (auto* es = engine::EventSystem::current()) es->SetSelectedGameObject(go);
}
}  // namespace

QUELMIRE_STATIC_RESET(RebindActionUI) { RebindActionUI::ResetStatics(); }

void RebindActionUI::ResetStatics() {
    R().list.reset();
    R().actionChange.Reset();
}

const std::vector<RebindActionUI*>* RebindActionUI::s_RebindActionUIs() { return R().list.get(); }

engine::InputAction* RebindActionUI::action() const {
    return m_ActionAsset && !m_ActionName.empty() ? m_ActionAsset->FindAction(m_ActionName) : nullptr;
}

void RebindActionUI::SetActionReference(engine::InputActionAsset* asset, const std::string& actionName) {
    m_ActionAsset = asset;
    m_ActionName = actionName;
    UpdateActionLabel();
    UpdateBindingDisplay();
}

void RebindActionUI::SetBindingId(const std::string& id) {
    m_BindingId = id;
    UpdateBindingDisplay();
}

void RebindActionUI::SetDisplayStringOptions(int options) {
    m_DisplayStringOptions = options;
    UpdateBindingDisplay();
}

void RebindActionUI::SetActionLabel(engine::Text* label) {
    m_ActionLabel = label;
    UpdateActionLabel();
}

void RebindActionUI::SetBindingText(engine::Text* text) {
    m_BindingText = text;
    UpdateBindingDisplay();
}

RebindActionUI::UpdateBindingUIEvent& RebindActionUI::updateBindingUIEvent() {
    // The three events are created on first access, so a null one means nobody has asked for it.
    // PerformInteractiveRebind relies on that for the start event when it decides whether to show
    // its waiting text.
    if (!m_UpdateBindingUIEvent) m_UpdateBindingUIEvent = std::make_unique<UpdateBindingUIEvent>();
    return *m_UpdateBindingUIEvent;
}
RebindActionUI::InteractiveRebindEvent& RebindActionUI::startRebindEvent() {
    if (!m_RebindStartEvent) m_RebindStartEvent = std::make_unique<InteractiveRebindEvent>();
    return *m_RebindStartEvent;
}
RebindActionUI::InteractiveRebindEvent& RebindActionUI::stopRebindEvent() {
    if (!m_RebindStopEvent) m_RebindStopEvent = std::make_unique<InteractiveRebindEvent>();
    return *m_RebindStopEvent;
}

void RebindActionUI::UpdateActionLabel() {
    if (!m_ActionLabel) return;
    engine::InputAction* a = action();
    m_ActionLabel->text = a ? a->name : std::string();
}

void RebindActionUI::UpdateBindingDisplay() {
    std::string display, layout, path;
    if (engine::InputAction* a = action()) {
        int index = a->FindBindingIndex(m_BindingId);
        if (index >= 0) display = a->GetBindingDisplayString(index, m_DisplayStringOptions, layout, path);
    }
    if (m_BindingText) m_BindingText->text = display;
    // Invoked even when the action or binding was not found; listeners then get three empty
    // strings.
    if (m_UpdateBindingUIEvent) m_UpdateBindingUIEvent->Invoke(this, display, layout, path);
}

bool RebindActionUI::ResolveActionAndBinding(engine::InputAction*& outAction, int& bindingIndex) {
    bindingIndex = -1;
    outAction = action();
    // A row without an action or id fails silently, while an id that is set but not found is
    // logged. The index is negative in either case.
    if (!outAction || m_BindingId.empty()) return false;
    // An id that is not a GUID is not found either.
    bindingIndex = outAction->FindBindingIndex(m_BindingId);
    if (bindingIndex < 0) {
        engine::Log::Error(engine::Localization::Format("Cannot find binding with ID '{0}' on '{1}'", {m_BindingId, m_ActionName}) +
                           " (" + gameObject()->name + ")");
        return false;
    }
    return true;
}

void RebindActionUI::StartInteractiveRebind() {
    engine::InputAction* a = nullptr;
    int index = -1;
    if (!ResolveActionAndBinding(a, index)) return;
    bool composite = a->bindings[static_cast<size_t>(index)].isComposite;
    size_t first = static_cast<size_t>(index) + 1;
    // The parts of a composite follow it directly in the binding list: a composite at index 3
    // starts listening at 4. If no part follows, nothing starts.
    if (composite && (first >= a->bindings.size() || !a->bindings[first].isPartOfComposite)) return;
    // Starting a listen clears the selection, so a second start during one must not overwrite
    // lastSelected with the cleared value.
    if (!IsListening()) {
        auto* es = engine::EventSystem::current();
        lastSelected = es ? es->currentSelectedGameObject() : nullptr;
        Select(nullptr);
    }
    if (composite) PerformInteractiveRebind(a, static_cast<int>(first), true);
    else PerformInteractiveRebind(a, index, false);
}

void RebindActionUI::HoldInputs(bool hold) {
    // Repeated calls with the same state do nothing, which keeps each hold paired with one
    // release.
    if (hold == inputsHeld) return;
    inputsHeld = hold;
    PopupInputs::SetIngame(!hold, this);
    if (InputManager* im = InputManager::Instance()) im->ToggleUIInputs(!hold);
}

void RebindActionUI::SetDuplicateNotice(bool shown) {
    if (duplicateCanvas) duplicateCanvas->alpha = shown ? 1.0f : 0.0f;
}

void RebindActionUI::PerformInteractiveRebind(engine::InputAction* a, int bindingIndex, bool allCompositeParts) {
    EndListening();
    // The close action stays off until listening ends.
    StopRoutine("ReenableClose");
    if (!closeHeld) {
        closeHeld = true;
        if (InputManager* im = InputManager::Instance()) im->ToggleCloseInputs(false, this);
    }
    // After a refused control the inputs are still held, and the value read at the first listen is
    // kept. It is read before HoldInputs and Disable, which could change the answer.
    if (!inputsHeld) actionWasEnabled = a->enabled();
    HoldInputs(true);
    a->Disable();
    // Kept so that OnComplete can put it back if the new control is refused.
    previousOverride = a->bindings[static_cast<size_t>(bindingIndex)].overridePath;

    // One control cancels a listen: Escape, or buttonEast when useControlCancel is set and the
    // player is on the Gamepad scheme.
    std::string cancel = "<Keyboard>/escape";
    InputManager* im = InputManager::Instance();
    if (useControlCancel && im && im->playerInput && im->playerInput->currentControlScheme() == "Gamepad")
        cancel = "<Gamepad>/buttonEast";
    auto op = a->PerformInteractiveRebinding(bindingIndex);
    op->WithCancelingThrough(cancel)
        .WithControlsExcluding("<Gamepad>/leftStick")
        .WithControlsExcluding("<Gamepad>/rightStick")
        .OnCancel([this, a](engine::RebindingOperation&) { OnCancel(a, true); })
        .OnComplete([this, a, bindingIndex, allCompositeParts](engine::RebindingOperation&) {
            OnComplete(a, bindingIndex, allCompositeParts);
        });
    m_RebindOperation = op;
    if (m_RebindOverlay) m_RebindOverlay->SetActive(true);
    // The row's own text announces the listen only when no overlay, rebind text or start event
    // could do so. UpdateBindingDisplay replaces it afterwards.
    if (!m_RebindOverlay && !m_RebindText && !m_RebindStartEvent && m_BindingText) m_BindingText->text = "<Waiting...>";
    if (m_RebindStartEvent) m_RebindStartEvent->Invoke(this, *op);
    op->Start();
}

void RebindActionUI::EndListening() {
    // Moving the operation out makes IsListening false before anything else runs, and the local
    // pointer keeps it alive through Cancel. The handlers are cleared first so that Cancel does
    // not lead back into OnCancel.
    auto op = std::move(m_RebindOperation);
    // Still listening (a row switched off): stop it quietly. A finished one
    // is left alone; its handler may be the caller.
    if (op && !op->completed() && !op->canceled()) {
        op->OnCancel({}).OnComplete({});
        op->Cancel();
    }
}

// Serves both a cancelled listen and OnDisable. The latter passes false for restartClose because
// it releases the close action itself, without the delay.
void RebindActionUI::OnCancel(engine::InputAction* a, bool restartClose) {
    auto keep = m_RebindOperation;  // alive through the stop event
    if (actionWasEnabled) a->Enable();
    Select(lastSelected.Get());
    if (m_RebindStopEvent && keep) m_RebindStopEvent->Invoke(this, *keep);
    if (restartClose) StartRoutine(ReenableClose(), "ReenableClose");
    if (m_RebindOverlay) m_RebindOverlay->SetActive(false);
    UpdateBindingDisplay();
    EndListening();
    SetDuplicateNotice(false);
    HoldInputs(false);
}

void RebindActionUI::OnComplete(engine::InputAction* a, int bindingIndex, bool allCompositeParts) {
    auto keep = m_RebindOperation;
    if (actionWasEnabled) a->Enable();
    Select(lastSelected.Get());
    if (m_RebindOverlay) m_RebindOverlay->SetActive(false);
    if (m_RebindStopEvent && keep) m_RebindStopEvent->Invoke(this, *keep);
    if (CheckDuplicateBindings(a, bindingIndex, allCompositeParts)) {
        // Refused: the binding keeps what it had, and the same binding listens again.
        a->ApplyBindingOverride(bindingIndex, previousOverride);
        EndListening();
        // This path returns before HoldInputs(false) and ReenableClose, so menu input, gameplay
        // input and the close action stay held through the new listen.
        PerformInteractiveRebind(a, bindingIndex, allCompositeParts);
        SetDuplicateNotice(true);
        return;
    }
    StartRoutine(ReenableClose(), "ReenableClose");
    UpdateBindingDisplay();
    EndListening();
    SetDuplicateNotice(false);
    HoldInputs(false);
    BindingOverridesStore::Save(m_ActionAsset);
    // With a composite at 0 and parts at 1 to 4, finishing 2 starts 3, and after 4 the chain ends.
    // Each part is saved as it is accepted, so cancelling a later one keeps the earlier ones. The
    // next listen also stops the ReenableClose routine started above.
    size_t next = static_cast<size_t>(bindingIndex) + 1;
    if (allCompositeParts && next < a->bindings.size() && a->bindings[next].isPartOfComposite)
        PerformInteractiveRebind(a, static_cast<int>(next), true);
}

engine::Routine RebindActionUI::ReenableClose() {
    co_await engine::WaitRealtime{0.1f};
    // Checked after the wait because OnDisable may have released the close action in the meantime.
    if (closeHeld) {
        closeHeld = false;
        if (InputManager* im = InputManager::Instance()) im->ToggleCloseInputs(true, this);
    }
}

// Compares the new control with the bindings of the map's other actions, told apart by name;
// composites are skipped there because their controls sit in their parts. Only a composite listen
// also looks within the same action: at bindingIndex 3 it checks bindings 1 and 2. The new
// override must already be applied when this runs.
bool RebindActionUI::CheckDuplicateBindings(engine::InputAction* a, int bindingIndex, bool allCompositeParts) {
    const engine::InputBinding& added = a->bindings[static_cast<size_t>(bindingIndex)];
    const std::string& path = added.effectivePath();
    if (engine::InputActionMap* map = a->actionMap())
        for (auto& other : map->actions) {
            if (other.name == a->name) continue;
            for (auto& b : other.bindings)
                if (!b.isComposite && b.effectivePath() == path) return true;
        }
    if (allCompositeParts && bindingIndex >= 2)
        for (int i = 1; i < bindingIndex; ++i)
            if (a->bindings[static_cast<size_t>(i)].effectivePath() == added.overridePath) return true;
    return false;
}

void RebindActionUI::ResetToDefault() {
    engine::InputAction* a = nullptr;
    int index = -1;
    if (!ResolveActionAndBinding(a, index)) return;
    ResetBinding(a, index);
    UpdateBindingDisplay();
    BindingOverridesStore::Save(m_ActionAsset);
}

void RebindActionUI::ResetBinding(engine::InputAction* a, int bindingIndex) {
    const engine::InputBinding& b = a->bindings[static_cast<size_t>(bindingIndex)];
    // Copied because b refers to the live binding, whose override is removed next. If the default
    // is A and the override B, another action overridden to A is given B below.
    std::string defaultPath = b.path;
    std::string overridePath = b.overridePath;
    a->RemoveBindingOverride(bindingIndex);
    // For a composite this clears the overrides on all of the action's bindings, not just on its
    // parts.
    if (b.isComposite) a->RemoveAllBindingOverrides();
    // Undo a swap an earlier rebind made: whoever took our default gets our old control.
    engine::InputActionMap* map = a->actionMap();
    if (!map) return;
    for (auto& other : map->actions) {
        if (&other == a) continue;
        for (size_t i = 0; i < other.bindings.size(); ++i)
            if (other.bindings[i].overridePath == defaultPath) other.ApplyBindingOverride(static_cast<int>(i), overridePath);
    }
}

void RebindActionUI::OnActionChange(const engine::InputActionChange& change) {
    if (change.kind != engine::InputActionChange::Kind::BoundControlsChanged || !R().list) return;
    auto rows = *R().list;  // a refresh may enable or disable rows
    for (RebindActionUI* row : rows) {
        engine::InputAction* a = row->action();
        // A change may carry an action, a map or an asset. The null tests keep a row whose action
        // does not resolve from matching a change that has no action.
        bool match = (change.action && a == change.action) || (change.map && a && a->actionMap() == change.map) ||
                     (change.asset && row->m_ActionAsset == change.asset);
        if (match) row->UpdateBindingDisplay();
    }
}

void RebindActionUI::OnEnable() {
    auto& r = R();
    if (!r.list) r.list = std::make_unique<std::vector<RebindActionUI*>>();
    r.list->push_back(this);
    // The first enabled row subscribes for all of them, and the last one to be disabled drops the
    // subscription with the list.
    if (r.list->size() == 1) r.actionChange = engine::InputAction::OnActionChange().Subscribe(&RebindActionUI::OnActionChange);
    UpdateActionLabel();
    UpdateBindingDisplay();
}

void RebindActionUI::OnDisable() {
    // A row switched off mid-listen ends it as a cancel would.
    if (m_RebindOperation)
        if (engine::InputAction* a = m_RebindOperation->action()) OnCancel(a, false);
    // Still needed when the operation had no action, since OnCancel was then skipped.
    EndListening();
    // Released here at once, because the delayed routine may not get to run on a disabled row.
    if (closeHeld) {
        closeHeld = false;
        if (InputManager* im = InputManager::Instance()) im->ToggleCloseInputs(true, this);
    }
    auto& r = R();
    if (r.list) {
        r.list->erase(std::remove(r.list->begin(), r.list->end(), this), r.list->end());
        if (r.list->empty()) {
            r.list.reset();
            r.actionChange.Reset();
        }
    }
}

void RebindActionUI::OnDestroy() { EndListening(); }

}  // namespace game
