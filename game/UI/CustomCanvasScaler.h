#pragma once
// Canvas scale from the screen width: width / reference width, with the part
// above 1 damped (960 px gives 0.5, 1920 gives 1, 3840 gives 1.5).
#include "engine/scene/Behaviour.h"
#include "engine/ui/Canvas.h"

namespace game {

class CustomCanvasScaler : public engine::Behaviour {
public:
    engine::Vector2 referenceResolution{1920, 1080};
    float highResDampening = 0.5f;
    engine::Handle<engine::CanvasScaler> canvasScaler;
    int lastScreenWidth = 0;
    int lastScreenHeight = 0;

    void CalculateAndApplyScale();
    void Awake() override;
    void Update() override;
};

}  // namespace game
