/*
 * Hides a prompt through alpha and a layout flag, leaving its object active.
 */
#include "game/UI/OnscreenPrompt.h"

namespace game {

void OnscreenPrompt::TogglePrompt(bool on) {
    if (layoutElement) layoutElement->ignoreLayout = !on;
    if (canvasGroup) canvasGroup->alpha = on ? 1.0f : 0.0f;
}

}  // namespace game
