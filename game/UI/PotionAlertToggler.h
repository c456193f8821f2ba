#pragma once
// Lights the hut's badge until the witch's potion dialogue has been seen.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace game {

class AlertIndicator;
class DialogueSO;

class PotionAlertToggler : public engine::Behaviour {
public:
    DialogueSO* potionDialogue = nullptr;
    engine::Handle<AlertIndicator> alert;

    void Start() override;
};

}  // namespace game
