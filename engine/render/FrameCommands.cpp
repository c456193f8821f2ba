/*
 * Turns drawing calls into a flat list of commands whose clip is already resolved, and later
 * replays that list into a surface, whole or one horizontal band at a time. Begin comes first,
 * because it sets the size the default clip uses. The recording methods cut their rectangle to the
 * current clip, drop a draw that would show nothing and pass the rest to Add. Play only reads the
 * recorded lists, so disjoint bands can share them once recording has stopped. Commands hold plain
 * pointers to bitmaps, masks and lights, which must stay put until the last Play.
 */
#include "engine/render/FrameCommands.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Fonts.h"

namespace engine {

void FrameCommands::Begin(int width, int height) {
    // A negative size becomes 0, which leaves the default clip empty, so draws are dropped at
    // recording.
    w = std::max(0, width);
    h = std::max(0, height);
    clips.clear();
    commands.clear();
    rows.clear();
    // Scratch bitmaps stay allocated and are handed out again from the first, so last frame's
    // references now name bitmaps that will be overwritten.
    scratchUsed = 0;
}

// A nested clip can only shrink the area: pushing {0, 0, 100, 100} inside {50, 50, 200, 200}
// leaves {50, 50, 100, 100}.
void FrameCommands::PushClip(IntRect r) { clips.push_back(r.Intersect(Clip())); }

void FrameCommands::PopClip() {
    if (!clips.empty()) clips.pop_back();
}

// Both lists grow together, so index i names the same command in each; Play depends on that.
void FrameCommands::Add(const Command& c) {
    commands.push_back(c);
    rows.push_back({c.clip.y0, c.clip.y1});
}

void FrameCommands::Clear(Color32 c) {
    Command cmd;
    cmd.kind = Kind::Clear;
    cmd.color = c;
    // Covers the whole frame and ignores the pushed clips, unlike the other draws.
    cmd.clip = IntRect{0, 0, w, h};
    if (!cmd.clip.Empty()) Add(cmd);
}

void FrameCommands::FillRect(IntRect r, Color32 c) {
    IntRect clip = r.Intersect(Clip());
    if (clip.Empty() || c.a == 0) return;
    Command cmd;
    cmd.kind = Kind::Fill;
    cmd.color = c;
    cmd.dst = r;
    cmd.clip = clip;
    Add(cmd);
}

void FrameCommands::FillTriangle(Vector2 a, Vector2 b, Vector2 c, Color32 color) {
    if (color.a == 0) return;
    // The high side gets ceil plus 1 because x1 and y1 are exclusive: x from 2.3 to 5.6 gives 2 to
    // 7, which is columns 2 to 6.
    IntRect box{static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))), static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))),
                static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))) + 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))) + 1};
    IntRect clip = box.Intersect(Clip());
    if (clip.Empty()) return;
    Command cmd;
    cmd.kind = Kind::Triangle;
    cmd.color = color;
    cmd.dst = box;
    cmd.clip = clip;
    cmd.tri[0] = a;
    cmd.tri[1] = b;
    cmd.tri[2] = c;
    Add(cmd);
}

void FrameCommands::DrawFrame(IntRect r, Color32 c, int t) {
    if (t <= 0) return;
    for (const IntRect& band : r.OutlineBands(t)) FillRect(band, c);
}

void FrameCommands::Blit(const Bitmap& bmp, IntRect dst, Color32 tint, bool flipX, bool flipY) {
    IntRect clip = dst.Intersect(Clip());
    if (bmp.width <= 0 || bmp.height <= 0 || clip.Empty() || tint.a == 0) return;
    Command cmd;
    cmd.kind = Kind::Blit;
    cmd.flipX = flipX;
    cmd.flipY = flipY;
    cmd.color = tint;
    // The full rectangle places the picture, and the clip only limits which pixels are written.
    cmd.dst = dst;
    cmd.clip = clip;
    cmd.source = &bmp;
    Add(cmd);
}

void FrameCommands::BlitLit(const Bitmap& bmp, IntRect dst, Color32 tint, IntRect region, const Color32 corners[4]) {
    IntRect clip = dst.Intersect(region).Intersect(Clip());
    if (bmp.width <= 0 || bmp.height <= 0 || clip.Empty() || region.Empty() || tint.a == 0) return;
    Command cmd;
    cmd.kind = Kind::BlitLit;
    cmd.color = tint;
    cmd.dst = dst;
    cmd.clip = clip;
    cmd.region = region;
    cmd.source = &bmp;
    // Copied into the command, since the caller's array may be gone by the time of Play.
    std::copy(corners, corners + 4, cmd.corners);
    Add(cmd);
}

void FrameCommands::BlitMask(const TextMask& mask, int x, int y, Color32 c) {
    IntRect dst{x, y, x + mask.width, y + mask.height};
    IntRect clip = dst.Intersect(Clip());
    if (mask.alpha.empty() || clip.Empty() || c.a == 0) return;
    Command cmd;
    cmd.kind = Kind::Mask;
    cmd.color = c;
    cmd.dst = dst;
    cmd.clip = clip;
    cmd.source = &mask;
    Add(cmd);
}

// Stores only the tile's corner and the light's address. Play asks for the grid, so a tile that
// crosses two bands is sampled in both.
void FrameCommands::LitTile(const Bitmap& bmp, IntRect dst, Color32 tint, float wx, float wz, const LightSampler& light) {
    IntRect clip = dst.Intersect(Clip());
    if (bmp.width <= 0 || bmp.height <= 0 || clip.Empty() || tint.a == 0) return;
    Command cmd;
    cmd.kind = Kind::LitTile;
    cmd.color = tint;
    cmd.dst = dst;
    cmd.clip = clip;
    cmd.source = &bmp;
    cmd.wx = wx;
    cmd.wz = wz;
    cmd.light = &light;
    Add(cmd);
}

// A deque keeps references to its elements valid when it grows at the end, so bitmaps already
// recorded in commands do not move.
Bitmap& FrameCommands::Scratch() {
    if (scratchUsed == scratch.size()) scratch.emplace_back();
    return scratch[scratchUsed++];
}

void FrameCommands::DrawLitQuarters(Surface& target, IntRect clip, const Bitmap& bmp, IntRect dst, Color32 tint, const Color32 grid[3][3]) {
    // The quarters share one middle, so they neither gap nor overlap: x from 10 to 15 splits at 12
    // into widths 2 and 3.
    int mx = (dst.x0 + dst.x1) / 2, my = (dst.y0 + dst.y1) / 2;
    const IntRect quarters[4] = {{dst.x0, dst.y0, mx, my}, {mx, dst.y0, dst.x1, my}, {dst.x0, my, mx, dst.y1}, {mx, my, dst.x1, dst.y1}};
    for (int q = 0; q < 4; ++q) {
        // Bit 0 of q picks the column and bit 1 the row: q = 2 is the bottom left, using grid rows
        // 1 and 2 and columns 0 and 1.
        int c0 = q & 1, r0 = q >> 1;
        const Color32 corners[4] = {grid[r0][c0], grid[r0][c0 + 1], grid[r0 + 1][c0], grid[r0 + 1][c0 + 1]};
        target.BlitLitIn(clip, bmp, dst, tint, quarters[q], corners);
    }
}

void FrameCommands::Play(Surface& target, IntRect band) const {
    if (band.Empty()) band = target.Bounds();
    for (size_t i = 0; i < commands.size(); ++i) {
        // Row ranges are half open, so a command on rows 0 to 10 is skipped by a band that starts
        // at 10.
        if (rows[i].y1 <= band.y0 || rows[i].y0 >= band.y1) continue;
        const Command& c = commands[i];
        IntRect clip = c.clip.Intersect(band);
        switch (c.kind) {
            case Kind::Clear:
                target.ClearIn(clip, c.color);
                break;
            case Kind::Fill:
                target.FillRectIn(clip, c.dst, c.color);
                break;
            case Kind::Blit:
                target.BlitIn(clip, *static_cast<const Bitmap*>(c.source), c.dst, c.color, c.flipX, c.flipY);
                break;
            case Kind::BlitLit:
                target.BlitLitIn(clip, *static_cast<const Bitmap*>(c.source), c.dst, c.color, c.region, c.corners);
                break;
            case Kind::Mask: {
                const auto& m = *static_cast<const TextMask*>(c.source);
                target.BlitMaskIn(clip, m.alpha.data(), m.width, m.height, m.width, c.dst.x0, c.dst.y0, c.color);
                break;
            }
            case Kind::Triangle:
                target.FillTriangleIn(clip, c.tri[0].x, c.tri[0].y, c.tri[1].x, c.tri[1].y, c.tri[2].x, c.tri[2].y, c.color);
                break;
            case Kind::LitTile: {
                Color32 grid[3][3];
                c.light->Grid(c.wx, c.wz, grid);
                DrawLitQuarters(target, clip, *static_cast<const Bitmap*>(c.source), c.dst, c.color, grid);
                break;
            }
        }
    }
}

}  // namespace engine
