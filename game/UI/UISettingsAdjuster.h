#pragma once
// Scales a HUD panel by the interface-scale setting and fades it by the
// interface-opacity setting, when enabled and on every settings change.
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

class UISettingsAdjuster : public engine::Behaviour {
public:
    engine::Vector2 scaleRange{0.75f, 1.25f};

    void Awake() override;
    void OnEnable() override;
    void Apply();

private:
    engine::Handle<engine::RectTransform> rectTransform;
    engine::Handle<engine::CanvasGroup> canvasGroup;
};

}  // namespace game
