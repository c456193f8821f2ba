#pragma once
// Raises one configured dialogue (debug and scene checks).
#include "engine/scene/Behaviour.h"

namespace game {

class DialogueGameEvent;
class DialogueSO;
class Popup;

class DialogueTester : public engine::Behaviour {
public:
    DialogueGameEvent* triggerDialogue = nullptr;
    DialogueSO* dialogue = nullptr;
    engine::Handle<Popup> popup;  // optional: shown first

    void TriggerDialogue();
};

}  // namespace game
