#include "game/UI/PotionAlertToggler.h"

#include "game/Dialogue/DialogueSO.h"
#include "game/UI/AlertIndicator.h"

namespace game {

// Lights the badge only; it never puts it out.
void PotionAlertToggler::Start() {
    if (potionDialogue && !potionDialogue->hasViewed && alert) alert->Activate();
}

}  // namespace game
