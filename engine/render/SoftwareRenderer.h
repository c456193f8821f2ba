#pragma once
// Draws one frame into a Surface: the world from above as the main camera
// sees it (tile maps, meshes, sprites, particles, in sorting order, lit ones
// tinted by the cave's "_LightMap"), then the interface's widget tree, then
// any overlays. The window backend shows the same surface, so screenshots headless
// and on screen match.
//
// A frame is recorded once (sorting, culling, the light map, text layout) and
// then drawn in horizontal bands, on worker threads when it has any (the
// interface is recorded while the workers draw the world). Bands
// never share a row and every row is drawn the same whatever band holds it,
// so the frame is byte for byte the one a single thread draws.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/FrameCommands.h"
#include "engine/render/Surface.h"

namespace engine {

class Camera;
class Renderer;
class WorkerPool;

class SoftwareRenderer {
public:
    struct Stats {
        int tiles = 0, sprites = 0, meshes = 0, particles = 0;
    };

    // Draws on the calling thread alone until SetThreads says otherwise
    // (headless runs never start workers).
    SoftwareRenderer();
    ~SoftwareRenderer();
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    // The world and every overlay. With no camera (and no main camera) the
    // frame is cleared to black and only the overlays draw.
    void RenderFrame(Surface& target, Camera* camera = nullptr);

    // Threads a frame is drawn on: the calling thread plus threads - 1
    // workers, started here and parked between frames. 1 draws alone.
    void SetThreads(int threads);
    int Threads() const;
    // The thread count the settings ask for: QUELMIRE_RENDER_THREADS, else
    // the preference "render-threads", else one per hardware thread (the
    // workers and the main thread). Bad values are reported and ignored.
    static int ConfiguredThreads();
    static constexpr int kMaxThreads = 256;

    // Drawn after the world, in order (the interface registers one).
    using Overlay = std::function<void(Surface&)>;
    static void AddOverlay(const std::string& overlayName, Overlay overlay);
    static void RemoveOverlay(const std::string& overlayName);

    // The light multiplier (0..255 per channel) of a world point, from
    // "_LightMap" and "_RoomSize"; white when no light map is published.
    static Color32 LightAt(float worldX, float worldZ);

    const Stats& LastStats() const { return stats; }

private:
    void RecordWorld(Camera& camera, int width, int height);
    // Plays `list` into the frame in bands, running `meanwhile` on this
    // thread while the workers draw.
    void Play(Surface& target, const FrameCommands& list, const std::function<void()>& meanwhile);

    struct TileBitmap {
        const void* tile;
        int w, h;
        const Bitmap* bmp;
    };

    Stats stats;
    std::vector<Renderer*> order;
    std::vector<TileBitmap> tileBitmaps;
    FrameCommands commands;    // the world
    FrameCommands uiCommands;  // the interface, drawn after it
    std::unique_ptr<FrameCommands::LightSampler> frameLight;
    std::unique_ptr<WorkerPool> pool;
};

}  // namespace engine
