/*
 * Polls the "UI" action map each frame and passes pointer, navigation, submit and cancel to the
 * current event system, in that order. Typed text and backspaces take another path: they arrive as
 * display events and go to the focused input field, if there is one. The last pointer position and
 * the state of a held direction are kept between frames to tell changes from repeats.
 */
#include "game/Input/UIInputModule.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/InputAction.h"
#include "engine/platform/Display.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

namespace game {

namespace {
// The text field that has the keyboard: the selected one, while focused.
engine::InputField* FocusedField() {
    auto* es = engine::EventSystem::current();
    engine::GameObject* go = es ? es->currentSelectedGameObject() : nullptr;
    auto* field = go ? go->GetComponent<engine::InputField>() : nullptr;
    return field && field->isFocused() ? field : nullptr;
}
}  // namespace

void UIInputModule::OnEnable() {
    // The field is looked up at each event, so text follows the selection and is dropped when no
    // field is focused.
    enabledSubscriptions += engine::Display::OnTextInput().Subscribe([](const std::string& text) {
        if (auto* field = FocusedField()) field->TypeText(text);
    });
    enabledSubscriptions += engine::Display::OnTextBackspace().Subscribe([] {
        if (auto* field = FocusedField()) field->Backspace();
    });
}

void UIInputModule::Update() {
    auto* es = engine::EventSystem::current();
    if (!es || !actions) return;
    auto* map = actions->FindActionMap("UI");
    if (!map) return;
    if (auto* point = map->FindAction("Point"); point && point->enabled()) {
        engine::Vector2 p = point->ReadVector2();
        // A resting pointer sends no moves. Clicks below use the same position, after the event
        // system has been told of it.
        if (p.x != lastPointer.x || p.y != lastPointer.y) {
            lastPointer = p;
            es->PointerMove(p);
        }
        if (auto* click = map->FindAction("Click")) {
            if (click->WasPressedThisFrame()) es->PointerDown(p);
            if (click->WasReleasedThisFrame()) es->PointerUp(p);
        }
    }
    if (auto* nav = map->FindAction("Navigate")) {
        engine::Vector2 v = nav->ReadVector2();
        bool held = std::fabs(v.x) > 0.5f || std::fabs(v.y) > 0.5f;
        // Unscaled time keeps held directions repeating while the game's time scale is 0.
        moveCooldown -= engine::Time::unscaledDeltaTime;
        // A fresh press moves at once and a held one waits for the delay: at 0.35 the moves come
        // at about 0, 0.35 and 0.7 seconds. Letting go for one frame makes the next press fresh.
        if (held && (!moveHeld || moveCooldown <= 0)) {
            // The larger axis wins and a tie goes to the vertical: (-0.9, 0.4) is Left, (0.7, 0.7)
            // is Up.
            engine::MoveDirection dir = std::fabs(v.x) > std::fabs(v.y)
                                            ? (v.x > 0 ? engine::MoveDirection::Right : engine::MoveDirection::Left)
                                            : (v.y > 0 ? engine::MoveDirection::Up : engine::MoveDirection::Down);
            es->Move(dir);
            moveCooldown = repeatDelay;
        }
        moveHeld = held;
    }
    if (auto* submit = map->FindAction("Submit"); submit && submit->WasPressedThisFrame()) es->Submit();
    if (auto* cancel = map->FindAction("Cancel"); cancel && cancel->WasPressedThisFrame()) es->Cancel();
}

}  // namespace game
