/*
 * Works out how a graphic looks and whether the pointer hits it, and supplies text content and
 * size estimates. The final colour multiplies the graphic's colour, its tint, the material's alpha
 * and the alpha of the canvas groups above. Visibility and hit testing both need an enabled chain
 * of canvases, but Raycast ignores alpha, so a fully transparent graphic can still be hit.
 * Clipping intersects the rectangles of the masks above the graphic.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() { RectTransform::Ensure(gameObject()); }

RectTransform* Graphic::rectTransform() const { return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr; }

Canvas* Graphic::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

Material& Graphic::ownMaterial() {
    // The first call swaps a shared material for a clone, so changes made through the result do
    // not show on other graphics using the original.
    if (!ownsMaterial || !material) {
        material = material ? material->Clone() : Material::Create("UI");
        ownsMaterial = true;
    }
    return *material;
}

float Graphic::DissolveAlpha(float fadeAmount) {
    if (!(fadeAmount > -0.1f)) return 1.0f;  // also NaN
    // Falls linearly from 1 at -0.1 to 0 at 1: a fade of 0.45 gives 0.55 / 1.1 = 0.5.
    return std::clamp((1.0f - fadeAmount) / 1.1f, 0.0f, 1.0f);
}

float Graphic::MaterialAlpha() const {
    if (!material) return 1.0f;
    float a = 1.0f;
    if (material->HasFloat("_Alpha")) {
        float v = material->GetFloat("_Alpha");
        // The comparison also sends NaN to 0, and values above 1 cannot brighten the graphic.
        a *= v > 0 ? std::min(v, 1.0f) : 0.0f;
    }
    if (material->HasFloat("_FadeAmount")) a *= DissolveAlpha(material->GetFloat("_FadeAmount"));
    return a;
}

float Graphic::HueShift() const {
    if (!material || !material->HasFloat("_HsvShift")) return 0.0f;
    const float v = material->GetFloat("_HsvShift");
    return std::isfinite(v) ? v : 0.0f;
}

// Rotates the hue while keeping the largest and smallest channel values and the alpha. For (0.8,
// 0.2, 0.2) turned by 60, chroma is 0.6 and sector is 1, so red and green both get 0.6; adding
// back the minimum gives (0.8, 0.8, 0.2).
Color Graphic::ShiftHue(Color c, float degrees) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    const float chroma = mx - mn;
    if (!(chroma > 0) || !std::isfinite(degrees)) return c;  // grey has no hue to turn
    float h;
    if (mx == c.r) h = std::fmod((c.g - c.b) / chroma, 6.0f);
    else if (mx == c.g) h = (c.b - c.r) / chroma + 2.0f;
    else h = (c.r - c.g) / chroma + 4.0f;
    h = std::fmod(h * 60.0f + degrees, 360.0f);
    // fmod keeps the sign of its input, so red turned by -90 arrives as -90 and becomes 270.
    if (h < 0) h += 360.0f;
    const float sector = h / 60.0f;
    const float x = chroma * (1.0f - std::fabs(std::fmod(sector, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    // The modulo catches a tiny negative hue that rounds to exactly 360 after the addition, which
    // would make the sector 6.
    switch (static_cast<int>(sector) % 6) {
        case 0: r = chroma, g = x; break;
        case 1: r = x, g = chroma; break;
        case 2: g = chroma, b = x; break;
        case 3: g = x, b = chroma; break;
        case 4: r = x, b = chroma; break;
        default: r = chroma, b = x; break;
    }
    return {r + mn, g + mn, b + mn, c.a};
}

Color Graphic::EffectiveColor() const { return EffectiveColor(CanvasGroup::EffectiveAlpha(gameObject())); }

// Taking the group alpha as a parameter lets the draw list pass a value it has already combined,
// without another climb.
Color Graphic::EffectiveColor(float groupAlpha) const {
    float a = groupAlpha * MaterialAlpha();
    return {color.r * tintColor.r, color.g * tintColor.g, color.b * tintColor.b, color.a * tintColor.a * a};
}

// One disabled canvas anywhere above hides the graphic, and so does having no canvas at all.
bool Graphic::CanvasEnabled() const {
    bool any = false;
    for (Transform* t = transform(); t; t = t->parent())
        for (auto* c : t->gameObject()->GetComponents<Canvas>()) {
            any = true;
            if (!c->enabled()) return false;
        }
    return any;
}

bool Graphic::IsVisible() const {
    if (!isActiveAndEnabled() || !CanvasEnabled()) return false;
    if (auto* m = GetComponent<Mask>(); m && m->enabled() && !m->showMaskGraphic) return false;
    return EffectiveColor().a > 0;
}

bool Graphic::ClipRect(Rect& out) const {
    bool clipped = false;
    // Starts at the parent, so a mask does not clip the graphic on its own object. When no mask
    // applies, out is left untouched.
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        auto* m = go->GetComponent<Mask>();
        auto* m2 = go->GetComponent<RectMask2D>();
        bool on = (m && m->enabled()) || (m2 && m2->enabled());
        if (!on) continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;
        Rect r = rt->ScreenRect();
        if (!clipped) {
            out = r;
            clipped = true;
        } else {
            out = out.Overlap(r);
        }
    }
    return clipped;
}

bool Graphic::Raycast(Vector2 screen) const {
    if (!raycastTarget || !isActiveAndEnabled() || !CanvasEnabled()) return false;
    if (!CanvasGroup::EffectiveBlocksRaycasts(gameObject())) return false;
    auto* rt = rectTransform();
    if (!rt) return false;
    Rect r = rt->ScreenRect();
    // Edges count as inside; the negated form also rejects NaN coordinates.
    if (!(screen.x >= r.x && screen.x <= r.xMax() && screen.y >= r.y && screen.y <= r.yMax())) return false;
    Rect clip;
    if (maskable && ClipRect(clip))
        if (!(screen.x >= clip.x && screen.x <= clip.xMax() && screen.y >= clip.y && screen.y <= clip.yMax())) return false;
    return true;
}

std::string Text::PlainText() const { return richText ? RichText::PlainText(text, styleSheet) : text; }

std::vector<RichRun> Text::Runs() const {
    if (!richText) {
        RichRun r;
        r.text = text;
        return {r};
    }
    return RichText::Parse(text, styleSheet);
}

// Estimates the size from character counts, without font metrics or wrapping: "ab\ncde" at size 20
// has 2 lines and a longest of 3, giving 33 x 48. Empty text is still one line high.
Vector2 Text::PreferredSize() const {
    std::string plain = PlainText();
    int lines = 1, longest = 0, cur = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(plain[i]);
        if (c == '\n') {
            ++lines;
            longest = std::max(longest, cur);
            cur = 0;
        } else if ((c & 0xC0) != 0x80) {
            // UTF-8 continuation bytes are skipped, so a two-byte letter such as é counts once.
            ++cur;
        }
    }
    // The last line has no newline to trigger the comparison in the loop.
    longest = std::max(longest, cur);
    return {static_cast<float>(longest) * fontSize * 0.55f, static_cast<float>(lines) * fontSize * 1.2f};
}

}  // namespace engine
