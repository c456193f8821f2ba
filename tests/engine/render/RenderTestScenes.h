#pragma once
// Scenes the renderer's screenshot tests draw, shared so the banded-frame
// tests draw exactly the same frames.
#include <string>

#include "engine/core/Vector.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Tilemap.h"

namespace render_scenes {

std::string ScreenshotDir();

// A 4 x 4 cave seen straight down at 20 pixels per unit on a 400 x 400
// screen: world (0, 0) is pixel (200, 200), +x is right and +z is up the
// screen. Lit, dark and wall cells, a coin, an unknown sprite, a particle and
// a panel of widgets (group alpha, rich text, a mask, a fill bar).
void BuildWorld(engine::Tile& ground, engine::Texture2D::FilterMode lightFilter = engine::Texture2D::FilterMode::Point);

// One ground tile kind, uniformly lit through a bilinear light map, covering
// the frame's central half and nothing else; an orthographic camera at
// `pixelsPerCell`, looking at `cameraAt`.
void BuildFloor(engine::Tile& ground, int frameW, int frameH, float pixelsPerCell, engine::Vector2 cameraAt);
// The floor's light; with a white tile, every floor pixel should be this.
constexpr uint8_t kFloorLight = 200;

}  // namespace render_scenes
