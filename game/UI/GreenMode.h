#pragma once
// The green-mode overlay: shown while the setting is on.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"

namespace game {

class GreenMode : public engine::Behaviour {
public:
    engine::Handle<engine::CanvasGroup> canvasGroup;  // configured

    void OnEnable() override;
    void Apply();
};

}  // namespace game
