/*
 * Copies the joystick's state to the ring and handle in LateUpdate, converting screen pixels to UI
 * units on the way.
 */
#include "game/UI/JoystickVisual.h"

#include "engine/input/OnScreenJoystick.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

void JoystickVisual::LateUpdate() {
    if (!joystick || !ring) return;
    const bool held = joystick->IsHeld();
    // Only a dynamic stick toggles its ring, and only when the held state changes.
    if (joystick->dynamic && ring->gameObject()->activeSelf() != held) ring->gameObject()->SetActive(held);
    if (!ring->gameObject()->activeSelf()) return;
    if (engine::RectTransform* parent = ring->parentRect()) ring->SetAnchoredPosition(parent->ScreenToLocal(joystick->CenterPixels()));
    if (!handle) return;
    // The stick's range is in pixels; the handle moves in the ring's units.
    const engine::Vector2 scale = ring->ScreenScale();
    const engine::Vector2 push = joystick->Direction() * joystick->handleRange;
    // With a range of 100 pixels and a scale of 2, a full push moves the handle 50 units. A zero
    // scale gives 0 instead of a division by zero.
    handle->SetAnchoredPosition({scale.x != 0 ? push.x / scale.x : 0, scale.y != 0 ? push.y / scale.y : 0});
}

}  // namespace game
