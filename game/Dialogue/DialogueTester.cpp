/*
 * Raises the configured dialogue on its channel without an end callback, after showing the
 * optional popup; without a channel it only logs a warning.
 */
#include "game/Dialogue/DialogueTester.h"

#include <memory>

#include "engine/core/Log.h"
#include "game/Events/DialogueGameEvent.h"
#include "game/UI/Popup.h"

namespace game {

void DialogueTester::TriggerDialogue() {
    if (!triggerDialogue) {
        engine::Log::Warning("TriggerDialogue is not assigned in the inspector.");
        return;
    }
    if (popup) popup->Display();
    triggerDialogue->Raise(std::make_shared<DialogueEventData>(dialogue, nullptr));
}

}  // namespace game
