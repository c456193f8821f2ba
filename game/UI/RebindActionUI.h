#pragma once
// One row of the controls page: an action's name and one binding's control,
// listening for a new control when clicked, refusing a control another
// action of the same map already uses, and resetting the binding (an action
// that had taken the default gets this binding's former control back).
//
// While listening, gameplay ("Ingame") and menu input are off, the row's
// action is disabled and the close action is held off; the close action
// comes back 0.1 s (real time) after listening ends.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/InputAction.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace game {

class RebindActionUI : public engine::Behaviour {
public:
    // Widget, display string, device layout, control path.
    using UpdateBindingUIEvent = engine::Event<RebindActionUI*, const std::string&, const std::string&, const std::string&>;
    using InteractiveRebindEvent = engine::Event<RebindActionUI*, engine::RebindingOperation&>;

    // Configured.
    bool useControlCancel = true;
    engine::Handle<engine::CanvasGroup> duplicateCanvas;
    engine::Handle<engine::GameObject> lastSelected;
    engine::InputActionAsset* m_ActionAsset = nullptr;  // the action reference: asset and "Map/Action"
    std::string m_ActionName;
    std::string m_BindingId;
    int m_DisplayStringOptions = engine::DisplayStringDefault;
    engine::Handle<engine::Text> m_ActionLabel;
    engine::Handle<engine::Text> m_BindingText;
    engine::Handle<engine::GameObject> m_RebindOverlay;
    engine::Handle<engine::Text> m_RebindText;

    // Properties; each setter refreshes what shows it.
    engine::InputAction* action() const;
    void SetActionReference(engine::InputActionAsset* asset, const std::string& actionName);
    const std::string& bindingId() const { return m_BindingId; }
    void SetBindingId(const std::string& id);
    void SetDisplayStringOptions(int options);
    void SetActionLabel(engine::Text* label);
    void SetBindingText(engine::Text* text);
    UpdateBindingUIEvent& updateBindingUIEvent();
    InteractiveRebindEvent& startRebindEvent();
    InteractiveRebindEvent& stopRebindEvent();
    engine::RebindingOperation* ongoingRebind() const { return m_RebindOperation.get(); }
    bool IsListening() const { return static_cast<bool>(m_RebindOperation); }

    // The row's click and reset responses.
    void StartInteractiveRebind();
    void ResetToDefault();
    void UpdateBindingDisplay();
    void UpdateActionLabel();
    bool ResolveActionAndBinding(engine::InputAction*& outAction, int& bindingIndex);
    void PerformInteractiveRebind(engine::InputAction* action, int bindingIndex, bool allCompositeParts);
    void ResetBinding(engine::InputAction* action, int bindingIndex);
    bool CheckDuplicateBindings(engine::InputAction* action, int bindingIndex, bool allCompositeParts);
    static void OnActionChange(const engine::InputActionChange& change);

    // The enabled rows (none while no row is enabled).
    static const std::vector<RebindActionUI*>* s_RebindActionUIs();
    static void ResetStatics();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnCancel(engine::InputAction* action, bool restartClose);
    void OnComplete(engine::InputAction* action, int bindingIndex, bool allCompositeParts);
    void EndListening();
    void HoldInputs(bool hold);
    engine::Routine ReenableClose();
    void SetDuplicateNotice(bool shown);

    std::shared_ptr<engine::RebindingOperation> m_RebindOperation;
    std::unique_ptr<UpdateBindingUIEvent> m_UpdateBindingUIEvent;
    std::unique_ptr<InteractiveRebindEvent> m_RebindStartEvent, m_RebindStopEvent;
    bool inputsHeld = false;
    bool closeHeld = false;
    bool actionWasEnabled = false;
    std::string previousOverride;
};

}  // namespace game
