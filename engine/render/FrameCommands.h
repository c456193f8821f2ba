#pragma once
// One frame's drawing as a list of commands, recorded once on the main thread
// and then played into any horizontal band of the surface. Recording does
// everything that does not depend on the band (culling, clip resolution,
// sprite and text lookups); each command keeps its own clip, so playing the
// list into a band needs no state from the bands above it, and every row
// comes out the same however the frame is cut.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/Surface.h"

namespace engine {

struct TextMask;

class FrameCommands {
public:
    // A lit tile of a bilinear light map: the band samples the light itself
    // (a pure function of the tile and the map), so the per-tile work spreads
    // over the bands too.
    struct LightSampler {
        virtual ~LightSampler() = default;
        // The 3 x 3 light grid over the tile whose lower corner is (wx, wz),
        // in screen rows and columns.
        virtual void Grid(float wx, float wz, Color32 grid[3][3]) const = 0;
    };

    // Starts a frame of this size: no commands, no clips.
    void Begin(int width, int height);
    int width() const { return w; }
    int height() const { return h; }

    // Masks, as on a Surface: commands stay inside the innermost clip.
    void PushClip(IntRect r);
    void PopClip();
    IntRect Clip() const { return clips.empty() ? IntRect{0, 0, w, h} : clips.back(); }

    // The Surface's drawing, recorded. Bitmaps and masks must outlive the frame.
    void Clear(Color32 c);
    void FillRect(IntRect r, Color32 c);
    // A filled, alpha-blended triangle (pixels from the top left).
    void FillTriangle(Vector2 a, Vector2 b, Vector2 c, Color32 color);
    void DrawFrame(IntRect r, Color32 c, int thickness);
    void Blit(const Bitmap& bmp, IntRect dst, Color32 tint, bool flipX = false, bool flipY = false);
    void BlitLit(const Bitmap& bmp, IntRect dst, Color32 tint, IntRect region, const Color32 corners[4]);
    void BlitMask(const TextMask& mask, int x, int y, Color32 c);
    // A tile lit by `light` (which must outlive the frame).
    void LitTile(const Bitmap& bmp, IntRect dst, Color32 tint, float wx, float wz, const LightSampler& light);
    // A bitmap made for this frame only (kept until the next Begin).
    Bitmap& Scratch();

    // Plays every command into the rows of `band` (the whole surface when
    // empty). Several threads may play into disjoint bands at once.
    void Play(Surface& target, IntRect band) const;
    size_t Size() const { return commands.size(); }

    // The lit-tile drawing itself: the quarters of `dst` lit from a 3 x 3 grid.
    static void DrawLitQuarters(Surface& target, IntRect clip, const Bitmap& bmp, IntRect dst, Color32 tint, const Color32 grid[3][3]);

private:
    enum class Kind : uint8_t { Clear, Fill, Blit, BlitLit, Mask, LitTile, Triangle };
    struct Command {
        Kind kind = Kind::Fill;
        bool flipX = false, flipY = false;
        Color32 color;
        IntRect dst, clip, region;
        const void* source = nullptr;  // Bitmap or TextMask
        Color32 corners[4];
        float wx = 0, wz = 0;
        const LightSampler* light = nullptr;
        Vector2 tri[3];
    };
    // Rows a command touches (its clip), kept apart so a band's scan stays small.
    struct Rows {
        int y0, y1;
    };
    void Add(const Command& c);

    int w = 0, h = 0;
    std::vector<IntRect> clips;
    std::vector<Command> commands;
    std::vector<Rows> rows;
    std::deque<Bitmap> scratch;
    size_t scratchUsed = 0;
};

}  // namespace engine
