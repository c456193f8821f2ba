#pragma once
// A flat sprite in the world, drawn from above at its transform's (x, z),
// `size` world units scaled by the transform's x and y scale.
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    // Small fields first, in the renderer's tail.
    bool flipX = false;
    bool flipY = false;
    Vector2 size{1, 1};
    Color color = Color::white();
    Sprite sprite;

    // The colour drawn: `color` times the material's "_Color".
    Color FinalColor() const;
    // World footprint on the ground plane: centre (x, z) and size.
    Vector2 WorldCenter() const;
    Vector2 WorldSize() const;
};

// A mesh drawn from above as its footprint: walls, torch bodies, props.
// The colour is the material's "_Color" (grey when the material has none).
class MeshRenderer : public Renderer {
public:
    // Mesh: the triangles of a sibling MeshFilter, translucent.
    enum class Shape { Box, Disc, Mesh };
    Shape shape = Shape::Box;
    Vector2 size{1, 1};
    // Optional sprite name drawn over the footprint (walls use one).
    Sprite sprite;

    Color FinalColor() const;
};

}  // namespace engine
