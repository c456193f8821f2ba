/*
 * Starts the button in the page's unselected colour and passes clicks to ShowPanel; both need
 * mainScript set.
 */
#include "game/Camp/Blacksmith/BlacksmithKeysButton.h"

#include "engine/ui/Graphic.h"
#include "game/Camp/Blacksmith/BlacksmithKeys.h"

namespace game {

void BlacksmithKeysButton::Awake() {
    if (image && mainScript) image->color = mainScript->unselectedButtonColor;
}

void BlacksmithKeysButton::OnClick() {
    if (mainScript) mainScript->ShowPanel(this);
}

}  // namespace game
