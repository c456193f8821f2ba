#pragma once
// Drawn widgets: images and texts, and masks that clip their subtree. State
// is plain data for the renderer and for tests.
#include <memory>
#include <string>

#include "engine/core/Vector.h"
#include "engine/material/Material.h"
#include "engine/scene/Behaviour.h"
#include "engine/text/RichText.h"
#include "engine/text/Typewriter.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    // Set by a selectable's colour transition; multiplies `color` when drawn.
    Color tintColor = Color::white();
    bool raycastTarget = true;
    bool maskable = true;
    // Shared with other graphics unless ownMaterial() made this one a copy.
    // Drawn values: "_Alpha" multiplies the alpha, "_FadeAmount" dissolves
    // the graphic (whole at -0.1, gone at 1) and "_HsvShift" turns the hue of
    // a particle system's particles by that many degrees.
    std::shared_ptr<Material> material;
    // This graphic's own material: on first use a copy of the shared one (or
    // a fresh "UI" material) that replaces it for this graphic only.
    Material& ownMaterial();
    bool OwnsMaterial() const { return ownsMaterial; }
    // The alpha factor the material's values give (1 without a material).
    float MaterialAlpha() const;
    static float DissolveAlpha(float fadeAmount);
    // The hue turn the material gives, in degrees (0 without a material).
    float HueShift() const;
    // `c` with its hue turned by `degrees`; saturation, value and alpha kept.
    static Color ShiftHue(Color c, float degrees);

    void Awake() override;
    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // color × tint × the canvas groups' alpha.
    Color EffectiveColor() const;
    // The same with the canvas groups' alpha already known.
    Color EffectiveColor(float groupAlpha) const;
    // Drawn this frame: active, enabled, under an enabled canvas, alpha > 0.
    bool IsVisible() const;
    // Whether a pointer at `screen` (pixels, y up) hits this graphic.
    bool Raycast(Vector2 screen) const;
    // The clip rectangle of the masks above (screen pixels); false: no mask.
    bool ClipRect(Rect& out) const;
    // Under an enabled canvas, every canvas on the way enabled.
    bool CanvasEnabled() const;

private:
    bool ownsMaterial = false;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    std::string sprite;  // a name from the procedural sprite set ("" = plain rectangle)
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool preserveAspect = false;
};

class Text : public Graphic, public ITypewriterTarget {
public:
    enum class Align { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
    std::string text;  // rich-text markup
    float fontSize = 36;
    Align alignment = Align::TopLeft;
    bool richText = true;
    bool wordWrap = true;
    bool autoSize = false;
    // -1: all. The typewriter writes truncated markup instead.
    int maxVisibleCharacters = -1;
    const StyleSheet* styleSheet = nullptr;

    void SetText(const std::string& value) { text = value; }
    void SetTypewriterText(const std::string& markup) override { text = markup; }
    std::string PlainText() const;
    std::vector<RichRun> Runs() const;
    // A rough preferred size for layout (no font metrics headless).
    Vector2 PreferredSize() const;
};

// Clips descendants to this element's rectangle (and, unless
// showMaskGraphic, hides its own graphic).
class Mask : public Behaviour {
public:
    bool showMaskGraphic = true;
};
class RectMask2D : public Behaviour {};

}  // namespace engine
