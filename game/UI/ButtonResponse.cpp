/*
 * Attaches a response to a button's own object and, when enabled, subscribes a lambda to the
 * button's click that calls it.
 */
#include "game/UI/ButtonResponse.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"

namespace game {

ButtonResponse* ButtonResponse::On(engine::Button* button, std::function<void()> response) {
    if (!button) return nullptr;
    auto* r = button->gameObject()->AddComponent<ButtonResponse>();
    r->response = std::move(response);
    return r;
}

void ButtonResponse::OnEnable() {
    auto* button = GetComponent<engine::Button>();
    if (!button) return;
    enabledSubscriptions += button->onClick.Subscribe([this] {
        // Reads the member at click time, so a response assigned after subscribing still takes
        // effect.
        if (response) response();
    });
}

}  // namespace game
