#pragma once
// Fits its rectangle into the screen's safe area, again whenever the safe
// area or the screen size changes.
#include "engine/scene/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace game {

class SafeAreaFitter : public engine::Behaviour {
public:
    engine::Handle<engine::RectTransform> rectTransform;
    engine::Rect lastSafeArea;
    engine::Vector2Int lastScreenSize;

    void ApplySafeArea();
    void Awake() override;
    void Update() override;
};

}  // namespace game
