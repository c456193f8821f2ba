#pragma once
// What the interface draws this frame, in order (back to front), as plain
// data: the renderer turns it into pixels, tests read it directly.
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/text/RichText.h"

namespace engine {

class Graphic;
class Material;

struct UIDrawItem {
    enum class Kind { Image, Text } kind = Kind::Image;
    const Graphic* graphic = nullptr;
    Rect screenRect;       // pixels, y up
    Color color;           // colour, tint and canvas-group alpha applied
    bool clipped = false;
    Rect clipRect;
    // A turned element: screenRect is its unturned rectangle about the turned
    // centre, and what it draws turns about that centre.
    float rotation = 0;    // radians, counter-clockwise
    bool flipX = false, flipY = false;  // mirrored by a negative scale
    // Images
    std::string sprite;
    int imageType = 0;     // Image::Type
    int fillMethod = 0;    // Image::FillMethod
    float fillAmount = 1;
    const Material* material = nullptr;
    // Texts
    std::vector<RichRun> runs;
    float fontSize = 0;
    int alignment = 0;     // Text::Align
    float scale = 1;       // screen pixels per canvas unit
};

// Root canvases by sorting order, each subtree depth-first.
std::vector<UIDrawItem> BuildUIDrawList();

}  // namespace engine
