/*
 * Each function returns its Tween by value, so the caller can go on configuring it. End values are
 * absolute targets, not offsets from the present state.
 */
#pragma once
// Tween shortcuts for interface elements (target and link: the element).
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine::UITweens {

Tween Fade(CanvasGroup* group, float endAlpha, float duration);
// The pointer type selects the overload: this one changes the alpha in the graphic's own colour,
// the other the group's alpha.
Tween Fade(Graphic* graphic, float endAlpha, float duration);
Tween ColorTo(Graphic* graphic, Color end, float duration);
Tween AnchorPos(RectTransform* rect, Vector2 end, float duration);
Tween AnchorPosX(RectTransform* rect, float end, float duration);
Tween AnchorPosY(RectTransform* rect, float end, float duration);
Tween SizeDelta(RectTransform* rect, Vector2 end, float duration);
Tween NormalizedPos(ScrollRect* scroll, Vector2 end, float duration);
Tween FillAmount(Image* image, float end, float duration);

}  // namespace engine::UITweens
