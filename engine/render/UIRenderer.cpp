/*
 * Turns interface items into drawing commands, in list order. Each item's rectangle, y up, is
 * rounded to pixel rows that count down, its clip is pushed if it has one, and it goes to the
 * image or the text path. Partial fills that are not linear, and anything turned, are first built
 * in a scratch bitmap of the FrameCommands, because single pixels have to be changed before the
 * blit. Text is split into words, gathered into lines and then placed, with widths and heights
 * taken from Fonts.
 */
#include "engine/render/UIRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Fonts.h"
#include "engine/render/SpriteSet.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265f;

// Angle-based fills, clockwise from the origin side.
bool InRadial(int method, int origin, float f, float u, float v) {
    // u, v in 0..1, v up.
    float cx = 0.5f, cy = 0.5f, span = 2 * kPi, start = kPi / 2;  // 360: from the top
    if (method == static_cast<int>(Image::FillMethod::Radial180)) {
        cx = 0.5f;
        cy = 0;
        span = kPi;
        start = kPi;  // from the left, over the top
    } else if (method == static_cast<int>(Image::FillMethod::Radial90)) {
        cx = 0;
        cy = 0;
        span = kPi / 2;
        start = kPi / 2;  // from the top edge down to the right
    } else {
        // Origins: 0 bottom, 1 left, 2 top, 3 right.
        start = origin == 0 ? -kPi / 2 : origin == 1 ? kPi : origin == 2 ? kPi / 2 : 0;
    }
    // atan2 counts counter-clockwise from the right, so subtracting it from start gives a
    // clockwise angle. For a full circle from the top, a point to the right has a = 0 and is a
    // quarter of the way round, so it shows once f reaches 0.25.
    float a = std::atan2(v - cy, u - cx);
    float swept = start - a;  // clockwise distance from the start
    while (swept < 0) swept += 2 * kPi;
    while (swept >= 2 * kPi) swept -= 2 * kPi;
    return swept <= span * f;
}

// The smallest unit that line breaking moves. run points into the item's runs, so a piece must not
// outlive the item.
struct Piece {
    const RichRun* run;
    std::string text;  // one word or space; empty for a sprite
    int px;            // pixel size
    int width;
    Color color;
};

}  // namespace

// Rounds each edge, not the size, so rectangles that share an edge still meet after scaling. Rows
// are counted from the top: with h = 100 and no scaling, y = 10 and height 20 become rows 70 to
// 90.
IntRect UIRenderer::ToPixels(const Rect& in, int h, Vector2 sc) {
    Rect r{in.x * sc.x, in.y * sc.y, in.width * sc.x, in.height * sc.y};
    return {static_cast<int>(std::floor(r.x + 0.5f)), static_cast<int>(std::floor(static_cast<float>(h) - r.yMax() + 0.5f)),
            static_cast<int>(std::floor(r.xMax() + 0.5f)), static_cast<int>(std::floor(static_cast<float>(h) - r.y + 0.5f))};
}

// Clears the pixels of `b` that a fill of `f` (0..1) leaves out, by the
// image's fill method and origin.
static void MaskFill(Bitmap& b, int method, int origin, float f) {
    const int w = b.width, h = b.height;
    const int cutX = static_cast<int>(std::lround(static_cast<float>(w) * f));
    const int cutY = static_cast<int>(std::lround(static_cast<float>(h) * f));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool keep;
            // Origin 1 means the right edge here and the top edge for vertical fills. A bitmap 50
            // wide at f = 0.3 has cutX = 15, so from the right x >= 35 is kept.
            if (method == static_cast<int>(Image::FillMethod::Horizontal)) keep = origin == 1 ? x >= w - cutX : x < cutX;
            else if (method == static_cast<int>(Image::FillMethod::Vertical)) keep = origin == 1 ? y < cutY : y >= h - cutY;
            else
                keep = InRadial(method, origin, f, (static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                                1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
            if (!keep) b.pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)].a = 0;
        }
    // Needed now that some alphas may be 0: a bitmap marked opaque can be copied without looking
    // at alpha.
    b.opaque = false;
}

// `src` turned about the centre of `px` (its unturned place), nearest pixel.
static void BlitTurned(FrameCommands& s, const Bitmap& src, IntRect px, float rotation, bool flipX, bool flipY, Color32 tint) {
    // Fills the box around the turned image by looking up, for each target pixel, the source pixel
    // it came from. Going backwards leaves no holes, which moving source pixels forwards could.
    const int w = src.width, h = src.height;
    if (w <= 0 || h <= 0) return;
    // Counter-clockwise on a y-up screen is clockwise in pixel rows.
    float c = std::cos(rotation), sn = std::sin(rotation);
    // The cosine of a quarter turn is not quite 0 in floats; without this the leftover could push
    // a box edge or a lookup across a pixel border.
    if (std::fabs(c) < 1e-6f) c = 0;
    if (std::fabs(sn) < 1e-6f) sn = 0;
    float cx = static_cast<float>(px.x0 + px.x1) / 2, cy = static_cast<float>(px.y0 + px.y1) / 2;
    // Half the size of the box that holds the turned image: 40 by 20 at a quarter turn gives hw =
    // 10 and hh = 20.
    float hw = (std::fabs(static_cast<float>(w) * c) + std::fabs(static_cast<float>(h) * sn)) / 2;
    float hh = (std::fabs(static_cast<float>(w) * sn) + std::fabs(static_cast<float>(h) * c)) / 2;
    IntRect box{static_cast<int>(std::lround(cx - hw)), static_cast<int>(std::lround(cy - hh)), static_cast<int>(std::lround(cx + hw)),
                static_cast<int>(std::lround(cy + hh))};
    if (box.Empty() || box.Intersect(s.Clip()).Empty()) return;
    Bitmap& out = s.Scratch();
    out.width = box.x1 - box.x0;
    out.height = box.y1 - box.y0;
    out.opaque = false;
    out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), Color32{0, 0, 0, 0});
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // From the pixel's centre back into the unturned image (y up).
            float ux = static_cast<float>(box.x0 + x) + 0.5f - cx, uy = cy - (static_cast<float>(box.y0 + y) + 0.5f);
            // The inverse turn. At a quarter turn the point 10 above the centre comes from 10 to
            // the right of it in the source.
            float sx = ux * c + uy * sn, sy = -ux * sn + uy * c;
            int ix = static_cast<int>(std::floor(sx + static_cast<float>(w) / 2));
            int iy = static_cast<int>(std::floor(static_cast<float>(h) / 2 - sy));
            if (ix < 0 || iy < 0 || ix >= w || iy >= h) continue;
            // Mirrored in source coordinates, so the flip happens before the turn.
            if (flipX) ix = w - 1 - ix;
            if (flipY) iy = h - 1 - iy;
            out.pixels[static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)] =
                src.pixels[static_cast<size_t>(iy) * static_cast<size_t>(w) + static_cast<size_t>(ix)];
        }
    s.Blit(out, box, tint);
}

// A turned image: drawn unturned into a bitmap of its own (fills and
// mirroring included), then turned about its centre, nearest pixel.
// `f`: the fill amount when the image is filled, else 1.
static void DrawTurnedImage(FrameCommands& s, const UIDrawItem& it, IntRect px, Color32 tint, float f) {
    int w = px.x1 - px.x0, h = px.y1 - px.y0;
    const auto* img = dynamic_cast<const Image*>(it.graphic);
    if (img && img->preserveAspect && !it.sprite.empty()) w = h = std::min(w, h);
    Bitmap& src = s.Scratch();
    src = it.sprite.empty() ? SpriteSet::Rasterize(SpriteStyle{}, w, h) : SpriteSet::Get(it.sprite, w, h);
    // Works on the scratch copy, leaving the bitmap from SpriteSet::Get as it was. The cut comes
    // before the mirroring, so a flipped image has its fill flipped as well.
    if (f < 1) MaskFill(src, it.fillMethod, img ? img->fillOrigin : 0, f);
    BlitTurned(s, src, px, it.rotation, it.flipX, it.flipY, tint);
}

// The order of cases matters: a turned image leaves first and handles its own fill, then come
// linear fills, then the other partial fills, and what remains is drawn whole.
static void DrawImage(FrameCommands& s, const UIDrawItem& it, IntRect px) {
    Color32 tint = ToColor32(it.color);
    if (tint.a == 0 || px.Empty()) return;
    bool filled = it.imageType == static_cast<int>(Image::Type::Filled);
    float f = std::clamp(it.fillAmount, 0.0f, 1.0f);
    if (filled && f <= 0) return;
    if (it.rotation != 0) {
        DrawTurnedImage(s, it, px, tint, filled ? f : 1.0f);
        return;
    }
    int w = px.x1 - px.x0, h = px.y1 - px.y0;
    if (filled && (it.fillMethod == static_cast<int>(Image::FillMethod::Horizontal) ||
                   it.fillMethod == static_cast<int>(Image::FillMethod::Vertical))) {
        // Linear fills clip the full image.
        IntRect clip = px;
        int origin = 0;
        if (auto* img = dynamic_cast<const Image*>(it.graphic)) origin = img->fillOrigin;
        if (it.fillMethod == static_cast<int>(Image::FillMethod::Horizontal)) {
            int cut = static_cast<int>(std::lround(static_cast<float>(w) * f));
            if (origin == 1) clip.x0 = px.x1 - cut;
            else clip.x1 = px.x0 + cut;
        } else {
            int cut = static_cast<int>(std::lround(static_cast<float>(h) * f));
            if (origin == 1) clip.y1 = px.y0 + cut;  // from the top
            else clip.y0 = px.y1 - cut;             // from the bottom
        }
        // The whole image is drawn and the clip hides the rest, so the art is uncovered, not
        // squeezed. At w = 200 and f = 0.25 a horizontal fill shows 50 columns.
        s.PushClip(clip);
        if (it.sprite.empty()) s.FillRect(px, tint);
        else s.Blit(SpriteSet::Get(it.sprite, w, h), px, tint);
        s.PopClip();
        return;
    }
    if (filled && f < 1) {
        int origin = 0;
        if (auto* img = dynamic_cast<const Image*>(it.graphic)) origin = img->fillOrigin;
        Bitmap& b = s.Scratch();
        b = it.sprite.empty() ? SpriteSet::Rasterize(SpriteStyle{}, w, h) : SpriteSet::Get(it.sprite, w, h);
        MaskFill(b, it.fillMethod, origin, f);
        s.Blit(b, px, tint);
        return;
    }
    if (it.sprite.empty()) {
        s.FillRect(px, tint);
        return;
    }
    IntRect dst = px;
    if (auto* img = dynamic_cast<const Image*>(it.graphic); img && img->preserveAspect) {
        int side = std::min(w, h);
        dst = {px.x0 + (w - side) / 2, px.y0 + (h - side) / 2, px.x0 + (w - side) / 2 + side, px.y0 + (h - side) / 2 + side};
    }
    s.Blit(SpriteSet::Get(it.sprite, dst.x1 - dst.x0, dst.y1 - dst.y0), dst, tint, it.flipX, it.flipY);
}

// Works in three passes: runs to pieces, pieces to lines, lines to pixels. Vertical placement
// needs the total height, so nothing is drawn before all lines are known.
static void DrawText(FrameCommands& s, const UIDrawItem& it, IntRect px, float targetScale) {
    float scale = (it.scale > 0 ? it.scale : 1) * targetScale;
    int base = std::max(4, static_cast<int>(std::lround(it.fontSize * scale)));
    bool wrap = true;
    if (auto* t = dynamic_cast<const Text*>(it.graphic)) wrap = t->wordWrap;
    // Break the runs into words and spaces, each with its look.
    std::vector<Piece> pieces;
    std::vector<size_t> breaks;  // piece indices that start a new line (hard breaks)
    for (auto& run : it.runs) {
        int size = base;
        // A run's own size replaces the base and is scaled like it; sizeScale is a factor on the
        // base. Neither goes below 4 pixels.
        if (run.size) size = std::max(4, static_cast<int>(std::lround(*run.size * scale)));
        else if (run.sizeScale) size = std::max(4, static_cast<int>(std::lround(static_cast<float>(base) * *run.sizeScale)));
        // The item's alpha still applies to a run with its own colour, so fading the item fades
        // all its text.
        Color c = run.color ? Color{run.color->r, run.color->g, run.color->b, run.color->a * it.color.a} : it.color;
        if (run.isSprite) {
            pieces.push_back({&run, {}, size, size, c});
            continue;
        }
        std::string word;
        // Ends the current word. It also runs at the end of a run, so a word that changes style
        // midway becomes two pieces and a line may break between them.
        auto flush = [&] {
            if (word.empty()) return;
            pieces.push_back({&run, word, size, Fonts::MeasureWidth(word, size, run.bold, run.italic), c});
            word.clear();
        };
        for (char ch : run.text) {
            if (ch == '\n') {
                flush();
                breaks.push_back(pieces.size());
            } else if (ch == ' ') {
                flush();
                pieces.push_back({&run, " ", size, Fonts::MeasureWidth(" ", size, run.bold, run.italic), c});
            } else {
                word += ch;
            }
        }
        flush();
    }
    // Lines.
    struct Line {
        size_t begin, end;
        int width = 0, height = 0;
    };
    std::vector<Line> lines;
    int boxW = px.x1 - px.x0;
    Line cur{0, 0};
    size_t nextBreak = 0;
    for (size_t i = 0; i <= pieces.size(); ++i) {
        bool hard = nextBreak < breaks.size() && breaks[nextBreak] == i;
        // A line must hold something before it can overflow, so a word wider than the box gets a
        // line of its own. A space never triggers a wrap and may hang over the edge.
        bool overflow = i < pieces.size() && wrap && cur.end > cur.begin && cur.width + pieces[i].width > boxW && pieces[i].text != " ";
        if (i == pieces.size() || hard || overflow) {
            lines.push_back(cur);
            cur = Line{i, i};
            // Each further newline at the same index adds a blank line: a, newline, newline, b
            // stores breaks 1 and 1 and gives three lines.
            while (hard && nextBreak < breaks.size() && breaks[nextBreak] == i) {
                ++nextBreak;
                if (nextBreak < breaks.size() && breaks[nextBreak] == i) lines.push_back(Line{i, i, 0, Fonts::LineHeight(base)});
            }
            if (i == pieces.size()) break;
            if (pieces[i].text == " " && overflow) continue;  // no leading space after a wrap
        }
        cur.width += pieces[i].width;
        cur.height = std::max(cur.height, Fonts::LineHeight(pieces[i].px));
        cur.end = i + 1;
    }
    int total = 0;
    for (auto& l : lines) {
        if (l.height == 0) l.height = Fonts::LineHeight(base);
        total += l.height;
    }
    int a = it.alignment;  // Text::Align: rows of three, top to bottom
    // Alignment 5 gives col 2 and row 1: right, middle.
    int col = a % 3, row = a / 3;
    int y = row == 0 ? px.y0 : row == 1 ? px.y0 + (px.y1 - px.y0 - total) / 2 : px.y1 - total;
    for (auto& l : lines) {
        int x = col == 0 ? px.x0 : col == 1 ? px.x0 + (boxW - l.width) / 2 : px.x1 - l.width;
        for (size_t i = l.begin; i < l.end; ++i) {
            const Piece& p = pieces[i];
            int lh = Fonts::LineHeight(p.px);
            int top = y + (l.height - lh);  // bottoms of mixed sizes line up
            if (p.run->isSprite) {
                std::string name = p.run->spriteName;
                // The name wins over the index; index 3 without a sheet becomes Glyph_3, and with
                // neither the name falls back to Icon.
                if (name.empty() && p.run->spriteIndex >= 0)
                    name = (p.run->spriteSheet.empty() ? std::string("Glyph") : p.run->spriteSheet) + "_" + std::to_string(p.run->spriteIndex);
                int side = p.px;
                IntRect r{x, top + (lh - side) / 2, x + side, top + (lh - side) / 2 + side};
                // Sprites in text take only the alpha, not the text colour.
                Color32 tint = ToColor32(Color{1, 1, 1, p.color.a});
                s.Blit(SpriteSet::Get(name.empty() ? std::string("Icon") : name, side, side), r, tint);
            } else if (p.text != " ") {
                const TextMask& m = Fonts::Render(p.text, p.px, p.run->bold, p.run->italic);
                s.BlitMask(m, x, top, ToColor32(p.color));
            }
            x += p.width;
        }
        y += l.height;
    }
}

// Turned text: laid out unturned on a clear page the size of its box, then
// turned like an image.
static void DrawTurnedText(FrameCommands& s, const UIDrawItem& it, IntRect px, float targetScale) {
    const int w = px.x1 - px.x0, h = px.y1 - px.y0;
    if (w <= 0 || h <= 0) return;
    // A recorder of its own, since the text must land on the page and not in s; Play then draws it
    // there.
    FrameCommands local;
    local.Begin(w, h);
    DrawText(local, it, IntRect{0, 0, w, h}, targetScale);
    Surface page(w, h);
    // A new Surface is opaque black, which would show as a box around the text.
    page.Clear({0, 0, 0, 0});
    local.Play(page, {});
    Bitmap& src = s.Scratch();
    src.width = w;
    src.height = h;
    src.opaque = false;
    src.pixels.assign(page.Data(), page.Data() + static_cast<size_t>(w) * static_cast<size_t>(h));
    // Blended onto a clear page, edges come out darkened by their coverage.
    for (Color32& p : src.pixels)
        if (p.a > 0 && p.a < 255) {
            // Undoes that scaling: white at alpha 128 lands as 128, and 128 * 255 / 128 is 255
            // again.
            p.r = static_cast<uint8_t>(std::min(255, p.r * 255 / p.a));
            p.g = static_cast<uint8_t>(std::min(255, p.g * 255 / p.a));
            p.b = static_cast<uint8_t>(std::min(255, p.b * 255 / p.a));
        }
    BlitTurned(s, src, px, it.rotation, false, false, Color32{255, 255, 255, 255});
}

void UIRenderer::RecordItem(FrameCommands& s, const UIDrawItem& it, Vector2 scale) {
    IntRect px = ToPixels(it.screenRect, s.height(), scale);
    if (it.clipped) {
        IntRect clip = ToPixels(it.clipRect, s.height(), scale);
        if (clip.Empty()) return;
        s.PushClip(clip);
    }
    // Images take both scales through px; text has one size and follows the vertical scale.
    if (it.kind == UIDrawItem::Kind::Image) DrawImage(s, it, px);
    else if (it.rotation != 0) DrawTurnedText(s, it, px, scale.y);
    else DrawText(s, it, px, scale.y);
    if (it.clipped) s.PopClip();
}

void UIRenderer::Record(FrameCommands& target, const std::vector<UIDrawItem>& items, Vector2 scale) {
    for (auto& it : items) RecordItem(target, it, scale);
}

}  // namespace engine
