#pragma once
// One content area of a tab: a canvas group shown or hidden, optionally fading.
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"

namespace game {

struct TabContent {
    engine::Handle<engine::CanvasGroup> canvasGroup;
    // Filled when the tab is created: the canvas beside the canvas group.
    engine::Handle<engine::Canvas> canvas;
    float fadeTime = 0;  // 0 switches at once
    engine::Tween alphaTween;
    bool disableCanvas = false;
};

}  // namespace game
