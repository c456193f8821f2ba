#pragma once
// Rich text: <b>, <i>, <color=#RRGGBB[AA]|name>, <size=N|N%>, <style=Name>
// (from style sheets), <sprite name="x"> / <sprite="sheet" name="x"> /
// <sprite=N>, <br>, and <noparse>...</noparse> for literal text. Unknown tags
// stay as literal text, as a player would expect to see them.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

struct RichRun {
    std::string text;             // empty for a sprite
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;   // none: the element's own colour
    std::optional<float> size;    // absolute size in points
    std::optional<float> sizeScale;  // relative size (1.2 for "120%")
    // Sprite runs: the sheet (may be empty: the default sheet) and glyph.
    bool isSprite = false;
    std::string spriteSheet;
    std::string spriteName;
    int spriteIndex = -1;
};

// Named styles: <style=Name> inserts the opening tags, </style> the closing.
class StyleSheet {
public:
    struct Style {
        std::string opening;
        std::string closing;
    };
    void Set(const std::string& name, std::string opening, std::string closing);
    const Style* Find(const std::string& name) const;
    void Clear() { styles.clear(); }
    // The sheet used by every text unless one is given.
    static StyleSheet& Default();

private:
    std::map<std::string, Style> styles;
};

class RichText {
public:
    static std::vector<RichRun> Parse(const std::string& text, const StyleSheet* sheet = nullptr);
    // The visible characters only (a sprite counts as one U+FFFC character).
    static std::string PlainText(const std::string& text, const StyleSheet* sheet = nullptr);
    // Number of visible characters (UTF-8 code points, sprites count one).
    static int VisibleLength(const std::string& text, const StyleSheet* sheet = nullptr);
    // The markup of `text` cut after `visible` visible characters; tags stay.
    static std::string Truncate(const std::string& text, int visible, const StyleSheet* sheet = nullptr);
    // Makes outside text (a player name, a binding's display text) literal.
    static std::string Escape(const std::string& text);
    // Parses "#RGB", "#RRGGBB", "#RRGGBBAA" and a few colour names.
    static std::optional<Color> ParseColor(const std::string& value);
    static int CodePointCount(const std::string& utf8);
};

}  // namespace engine
