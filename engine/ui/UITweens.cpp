/*
 * Builds tweens from a getter, which reads the element's present value, and a setter, which writes
 * the interpolated one. The lambdas capture raw pointers, so each tween is also linked to the same
 * element it writes.
 */
#include "engine/ui/UITweens.h"

namespace engine::UITweens {

Tween Fade(CanvasGroup* g, float endAlpha, float duration) {
    return Tweens::To<float>([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, endAlpha, duration).SetLink(g);
}
Tween Fade(Graphic* g, float endAlpha, float duration) {
    // Writes alpha alone, so the red, green and blue set by other code survive. ColorTo writes all
    // four channels and would compete with this on the same graphic.
    return Tweens::To<float>([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, endAlpha, duration).SetLink(g);
}
Tween ColorTo(Graphic* g, Color end, float duration) {
    return Tweens::To<Color>([g] { return g->color; }, [g](Color c) { g->color = c; }, end, duration).SetLink(g);
}
Tween AnchorPos(RectTransform* r, Vector2 end, float duration) {
    return Tweens::To<Vector2>([r] { return r->anchoredPosition(); }, [r](Vector2 p) { r->SetAnchoredPosition(p); }, end, duration).SetLink(r);
}
Tween AnchorPosX(RectTransform* r, float end, float duration) {
    return Tweens::To<float>([r] { return r->anchoredPosition().x; },
                             [r](float x) { r->SetAnchoredPosition({x, r->anchoredPosition().y}); }, end, duration)
        .SetLink(r);
}
Tween AnchorPosY(RectTransform* r, float end, float duration) {
    return Tweens::To<float>([r] { return r->anchoredPosition().y; },
                             [r](float y) { r->SetAnchoredPosition({r->anchoredPosition().x, y}); }, end, duration)
        .SetLink(r);
}
Tween SizeDelta(RectTransform* r, Vector2 end, float duration) {
    return Tweens::To<Vector2>([r] { return r->sizeDelta; }, [r](Vector2 s) { r->sizeDelta = s; }, end, duration).SetLink(r);
}
Tween NormalizedPos(ScrollRect* s, Vector2 end, float duration) {
    return Tweens::To<Vector2>([s] { return s->normalizedPosition(); }, [s](Vector2 p) { s->SetNormalizedPosition(p); }, end, duration).SetLink(s);
}
Tween FillAmount(Image* i, float end, float duration) {
    return Tweens::To<float>([i] { return i->fillAmount; }, [i](float f) { i->fillAmount = f; }, end, duration).SetLink(i);
}

}  // namespace engine::UITweens
