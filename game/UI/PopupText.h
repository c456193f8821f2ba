#pragma once
// A small tooltip-like text panel that pops in with a scale (real time). At
// most one is shown at a time; closing any Popup closes it.
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace game {

class PopupText : public engine::Behaviour {
public:
    engine::Handle<engine::Transform> panelTransform;
    engine::Handle<engine::CanvasGroup> canvasGroup;
    engine::Handle<engine::LayoutGroup> layoutGroup;
    engine::Handle<engine::Image> frame;
    engine::Handle<engine::Text> text;
    bool closeOnRetoggle = true;
    float fadeInTime = 0.25f;
    float fadeOutTime = 0.25f;
    float scaleInTime = 0.5f;
    float scaleOutTime = 0.25f;
    engine::Ease scaleInEase = engine::Ease::OutBack;
    engine::Ease scaleOutEase = engine::Ease::InBack;
    bool useMask = false;
    engine::Vector3 startingScale{1, 1, 1};

    static PopupText* CurrentPopupText();

    void Display();
    void Hide();
    bool IsDisplaying() const { return canvasGroup && canvasGroup->alpha > 0; }

    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine RefreshLayout();
    void CompleteAll();
};

}  // namespace game
