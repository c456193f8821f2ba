#pragma once
// Draws one frame into a Surface: the world from above as the main camera
// sees it (tile maps, meshes, sprites, particles, in sorting order, lit ones
// tinted by the cave's "_LightMap"), then the interface's widget tree, then
// any overlays. The window backend shows the same surface, so screenshots headless
// and on screen match.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/Surface.h"

namespace engine {

class Camera;
class Renderer;

class SoftwareRenderer {
public:
    struct Stats {
        int tiles = 0, sprites = 0, meshes = 0, particles = 0;
    };

    // The world and every overlay. With no camera (and no main camera) the
    // frame is cleared to black and only the overlays draw.
    void RenderFrame(Surface& target, Camera* camera = nullptr);
    void DrawWorld(Surface& target, Camera& camera);

    // Drawn after the world, in order (the interface registers one).
    using Overlay = std::function<void(Surface&)>;
    static void AddOverlay(const std::string& overlayName, Overlay overlay);
    static void RemoveOverlay(const std::string& overlayName);

    // The light multiplier (0..255 per channel) of a world point, from
    // "_LightMap" and "_RoomSize"; white when no light map is published.
    static Color32 LightAt(float worldX, float worldZ);

    const Stats& LastStats() const { return stats; }

private:
    Stats stats;
    std::vector<Renderer*> order;
};

}  // namespace engine
