#pragma once
// The built-in procedural sprite set: every sprite name maps to a shape, two
// fill colours (top to bottom), an outline and a pattern, rasterised at the
// size it is drawn and cached. Names it does not know draw as a magenta and
// black checker, with one warning per name.
//
// Beyond the built-in names (SpriteSet::BuiltInNames()), content may spell a
// sprite out: "circle:#ff0000" or "star:#ffd700:#000000" (shape, fill,
// optional outline). A name with a trailing frame number ("Slime_2",
// "Walk3") or a "Name/Part" path falls back to its base name, shaded a
// little per frame, so animation frames need no entries of their own.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/Surface.h"

namespace engine {

enum class SpriteShape {
    Square, RoundedSquare, Circle, Ring, Diamond, Triangle, Hexagon, Star, Heart, Plus, Cross, Arrow, Drop,
    Speckled, Checker,
    Hole  // the square outside a circle: a round window in an overlay
};

struct SpriteStyle {
    SpriteShape shape = SpriteShape::Square;
    Color32 fill{255, 255, 255, 255};
    Color32 fill2{255, 255, 255, 255};   // bottom of the gradient
    Color32 outline{0, 0, 0, 0};         // alpha 0: none
    float outlineWidth = 0.08f;          // share of the smaller side
    float inset = 0;                     // empty margin, share of each side
    std::string label;                   // text drawn in the middle (key glyphs)
    Color32 labelColor{20, 20, 20, 255};
};

class SpriteSet {
public:
    // The style of a name; false (and the placeholder) when unknown.
    static bool Lookup(const std::string& name, SpriteStyle& out);
    static bool Knows(const std::string& name) {
        SpriteStyle s;
        return Lookup(name, s);
    }
    // Adds or replaces a name (game code may register its own at start).
    static void Define(const std::string& name, const SpriteStyle& style);
    static std::vector<std::string> BuiltInNames();

    // The sprite at a pixel size (cached). Unknown names give the
    // placeholder and log one warning per name.
    static const Bitmap& Get(const std::string& name, int width, int height);
    static Bitmap Rasterize(const SpriteStyle& style, int width, int height);
    static SpriteStyle Placeholder();

    static void Reset();

    // While one is held, the cache keeps every sprite it has handed out (a
    // recorded frame still points at them), even past its size limit.
    struct CacheHold {
        CacheHold();
        ~CacheHold();
        CacheHold(const CacheHold&) = delete;
        CacheHold& operator=(const CacheHold&) = delete;
    };
};

}  // namespace engine
