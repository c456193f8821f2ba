#pragma once
// Records the interface's draw list into a frame's commands: images (plain, sprites,
// horizontal/vertical/radial fills), canvas-group alpha (already in each
// item's colour), mask clipping, and rich text through the fonts: bold,
// italic, colour and size runs, inline sprites, word wrap and the nine
// alignments.
#include <vector>

#include "engine/render/FrameCommands.h"
#include "engine/ui/DrawList.h"

namespace engine {

class UIRenderer {
public:
    // Items are laid out in Screen pixels; `scale` maps them to the target
    // (the world may be drawn at a lower render scale than the window).
    // Text is laid out here, once per frame, not per band.
    static void Record(FrameCommands& target, const std::vector<UIDrawItem>& items, Vector2 scale = {1, 1});
    static void RecordItem(FrameCommands& target, const UIDrawItem& item, Vector2 scale = {1, 1});

    // Pixel rectangle (top-left origin) of a screen rectangle (y up).
    static IntRect ToPixels(const Rect& screen, int surfaceHeight, Vector2 scale = {1, 1});
};

}  // namespace engine
