/*
 * Draws a frame on the CPU: RenderFrame records the world and then the interface as command lists
 * and plays each into the target surface. RecordWorld sorts the listed renderers, projects them
 * from the ground plane to pixels, culls what is off screen, and picks a tint and a bitmap for the
 * rest. Play cuts the surface into horizontal bands that the worker pool draws while the calling
 * thread goes on recording. The commands point into the sprite and text caches, so both are held
 * for the whole frame. Overlays run last, straight on the drawn surface.
 */
#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/StaticReset.h"
#include "engine/core/WorkerPool.h"
#include "engine/particles/ParticleCore.h"
#include "engine/render/Fonts.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSet.h"
#include "engine/render/Tilemap.h"
#include "engine/render/UIRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Names a draw falls back to, kept so a draw takes them by reference.
const std::string kWhiteSprite = "White";
const std::string kCircleSprite = "Circle";

// A vector keeps the order of adding, which is the order the overlays are run in.
std::vector<std::pair<std::string, SoftwareRenderer::Overlay>>& Overlays() {
    static std::vector<std::pair<std::string, SoftwareRenderer::Overlay>> o;
    return o;
}

// Multiplies with 255 standing for 1 and rounds to nearest: 255 and 200 give 200, and 100 and 100
// give (10000 + 127) / 255 = 39.
inline uint8_t Mul(uint8_t a, uint8_t b) { return static_cast<uint8_t>((static_cast<uint32_t>(a) * b + 127) / 255); }
inline Color32 Mul(Color32 a, Color32 b) { return {Mul(a.r, b.r), Mul(a.g, b.g), Mul(a.b, b.b), Mul(a.a, b.a)}; }

// Walls and void (alpha 0 in the light map) keep a dim look instead of black.
constexpr uint8_t kUnlitAmbient = 70;

// Takes the published light map and room size once, at construction, and answers light queries by
// world position. Without a usable map tex stays null and Filtered and At both give white, so lit
// things keep their own colours.
struct LightLookup {
    const Texture2D* tex = nullptr;
    int roomX = 1, roomY = 1, halfX = 0, halfY = 0;
    explicit LightLookup() {
        auto t = ShaderGlobals::GetTexture("_LightMap");
        if (!t || t->width() <= 0 || t->height() <= 0) return;
        tex = t.get();
        // Holds a share in the texture, so the raw pointer in tex stays good even if another light
        // map is published meanwhile.
        keep = std::move(t);
        Vector4 size = ShaderGlobals::GetVector("_RoomSize");
        roomX = std::max(1, static_cast<int>(size.x));
        roomY = std::max(1, static_cast<int>(size.y));
        // Whole-number halves: a room 15 wide gives 7. They shift world positions, which are
        // centred on the room, to map cells counted from 0.
        halfX = roomX / 2;
        halfY = roomY / 2;
    }
    bool Smooth() const { return tex && tex->filterMode == Texture2D::FilterMode::Bilinear; }
    // Positions outside the map repeat its edge cells, so a sample beside the border needs no
    // special case.
    static Color32 Texel(const Texture2D* t, int x, int y) {
        Color32 p = t->GetPixel(std::clamp(x, 0, t->width() - 1), std::clamp(y, 0, t->height() - 1));
        // Each channel is raised to the ambient floor separately: an alpha-0 texel of {100, 20, 0}
        // becomes {100, 70, 70}.
        if (p.a == 0) return {std::max(p.r, kUnlitAmbient), std::max(p.g, kUnlitAmbient), std::max(p.b, kUnlitAmbient), 255};
        return {p.r, p.g, p.b, 255};
    }
    // Bilinear between cell centres, like the cave's shaders sample it.
    Color32 Filtered(float wx, float wz) const {
        if (!tex) return {255, 255, 255, 255};
        // Whole world coordinates fall exactly on a texel. With halfX 10, wx = 3.25 gives u =
        // 12.25, so x0 is 12 and fx 0.25: three quarters of texel 12 and one quarter of texel 13.
        float u = wx - 1.0f + static_cast<float>(halfX), v = wz - 1.0f + static_cast<float>(halfY);
        int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
        float fx = u - static_cast<float>(x0), fy = v - static_cast<float>(y0);
        Color32 a = Texel(tex, x0, y0), b = Texel(tex, x0 + 1, y0), c = Texel(tex, x0, y0 + 1), d = Texel(tex, x0 + 1, y0 + 1);
        auto mix = [&](uint8_t p, uint8_t q, uint8_t r, uint8_t s2) {
            float top = static_cast<float>(p) + (static_cast<float>(q) - static_cast<float>(p)) * fx;
            float bottom = static_cast<float>(r) + (static_cast<float>(s2) - static_cast<float>(r)) * fx;
            // Adding 0.5 before the cast rounds to nearest, and the clamp keeps the cast inside a
            // byte.
            return static_cast<uint8_t>(std::clamp(top + (bottom - top) * fy + 0.5f, 0.0f, 255.0f));
        };
        return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), 255};
    }
    // Without bilinear filtering, the light of one cell is taken. With halfX 10, wx = 3.4 gives
    // floor(3.899) - 1 + 10 = 12 and wx = 3.6 gives 13. An exact half goes down, so the centre of
    // the tile at 3, which is 3.5, still reads cell 12.
    Color32 At(float wx, float wz) const {
        if (!tex) return {255, 255, 255, 255};
        if (Smooth()) return Filtered(wx, wz);
        // The grid's own world-to-cell rule, clamped to the map like a texture.
        int gx = static_cast<int>(std::floor(wx + 0.499f)) - 1 + halfX;
        int gy = static_cast<int>(std::floor(wz + 0.499f)) - 1 + halfY;
        gx = std::clamp(gx, 0, tex->width() - 1);
        gy = std::clamp(gy, 0, tex->height() - 1);
        Color32 p = tex->GetPixel(gx, gy);
        if (p.a == 0) return {std::max(p.r, kUnlitAmbient), std::max(p.g, kUnlitAmbient), std::max(p.b, kUnlitAmbient), 255};
        return {p.r, p.g, p.b, 255};
    }
    std::shared_ptr<Texture2D> keep;
};

// Where ground sample (i, j) of a 3 x 3 grid over a tile (i along +x, j
// along +z) lands on screen, as {row, column}, for the view's nearest quarter
// turn.
std::pair<int, int> Slot(const Camera::View& v, int i, int j) {
    // The larger part of the view's right vector tells whether ground x runs along columns or
    // rows. In an unturned view, right (1, 0) and up (0, 1), sample (0, 0) gives {2, 0}: the
    // bottom left, since rows count downwards.
    Vector2 r = v.right();
    if (std::fabs(r.x) >= std::fabs(r.y)) return {v.up.y > 0 ? 2 - j : j, r.x > 0 ? i : 2 - i};
    return {v.up.x > 0 ? 2 - i : i, r.y > 0 ? j : 2 - j};
}

// A frame's light for the bands: the light map as published when the frame
// was recorded, sampled over lit tiles.
struct FrameLight : FrameCommands::LightSampler {
    LightLookup lookup;
    Camera::View view;
    explicit FrameLight(const Camera::View& v) : view(v) {}
    // Bilinear light between cell centres is bilinear in each quarter of the
    // tile: sample a 3 x 3 grid (corners, edge middles, centre), slotted by
    // which way the view turns the tile (never by rounded pixel positions).
    void Grid(float wx, float wz, Color32 grid[3][3]) const override {
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // Samples sit at 0, 0.5 and 1 across the tile, so neighbouring tiles sample the
                // same points on their shared edge and show no seam.
                float px = wx + 0.5f * static_cast<float>(i), pz = wz + 0.5f * static_cast<float>(j);
                auto [row, col] = Slot(view, i, j);
                grid[row][col] = lookup.Filtered(px, pz);
            }
    }
};

// Maps ground positions, world x and z, to pixels for one view. The view's centre lands in the
// middle of the frame.
struct Projector {
    Camera::View v;
    float ppu, cx, cy;
    explicit Projector(const Camera::View& view) : v(view) {
        ppu = v.PixelsPerUnit();
        cx = static_cast<float>(v.width) * 0.5f;
        cy = static_cast<float>(v.height) * 0.5f;
    }
    // World ground point to pixels from the top left.
    Vector2 ToScreen(float wx, float wz) const {
        // Ground vectors keep world z in their y, so center.y is a z position.
        Vector2 d{wx - v.center.x, wz - v.center.y};
        // Up is subtracted because pixel rows grow downwards. In an unturned 800 x 600 view at 50
        // pixels per unit centred on the origin, ground point (2, 1) lands at (500, 250).
        return {cx + Vector2::Dot(d, v.right()) * ppu, cy - Vector2::Dot(d, v.up) * ppu};
    }
    // Screen rectangle of a ground rectangle (its bounding box when turned).
    IntRect GroundRect(float x0, float z0, float x1, float z1) const {
        // In a turned view any corner can be the outermost one, so all four are projected.
        Vector2 a = ToScreen(x0, z0), b = ToScreen(x1, z1), c = ToScreen(x0, z1), d = ToScreen(x1, z0);
        float minX = std::min({a.x, b.x, c.x, d.x}), maxX = std::max({a.x, b.x, c.x, d.x});
        float minY = std::min({a.y, b.y, c.y, d.y}), maxY = std::max({a.y, b.y, c.y, d.y});
        // Shared edges round the same way, so neighbouring tiles never gap.
        return {static_cast<int>(std::floor(minX + 0.5f)), static_cast<int>(std::floor(minY + 0.5f)),
                static_cast<int>(std::floor(maxX + 0.5f)), static_cast<int>(std::floor(maxY + 0.5f))};
    }
    // An upright sprite of a world size centred on a ground point.
    IntRect Billboard(float wx, float wz, float w, float h) const {
        Vector2 c = ToScreen(wx, wz);
        // Only the centre point follows the view's turn; width and height stay along the screen's
        // axes. A tiny size can round away: centre 100 with half width 0.2 gives 100 to 100, an
        // empty rectangle that callers must handle.
        float hw = w * ppu * 0.5f, hh = h * ppu * 0.5f;
        return {static_cast<int>(std::floor(c.x - hw + 0.5f)), static_cast<int>(std::floor(c.y - hh + 0.5f)),
                static_cast<int>(std::floor(c.x + hw + 0.5f)), static_cast<int>(std::floor(c.y + hh + 0.5f))};
    }
};

// Distance along the view's up direction: the larger it is, the higher on screen the renderer
// stands. The view's centre is left out, since it shifts all depths equally and only the order
// matters.
float Depth(Renderer* r, const Camera::View& v) {
    Vector3 p = r->transform()->position();
    return Vector2::Dot({p.x, p.z}, v.up);
}

}  // namespace

void SoftwareRenderer::AddOverlay(const std::string& overlayName, Overlay overlay) {
    // A name is held once; adding it again replaces the old overlay and moves it to the end of the
    // order.
    RemoveOverlay(overlayName);
    Overlays().emplace_back(overlayName, std::move(overlay));
}

void SoftwareRenderer::RemoveOverlay(const std::string& overlayName) {
    auto& o = Overlays();
    o.erase(std::remove_if(o.begin(), o.end(), [&](auto& p) { return p.first == overlayName; }), o.end());
}

QUELMIRE_STATIC_RESET(SoftwareRendererOverlays) { Overlays().clear(); }

// Builds a new lookup on each call, so it reads the light map as it is now, not as it was when the
// frame was recorded.
Color32 SoftwareRenderer::LightAt(float worldX, float worldZ) { return LightLookup().At(worldX, worldZ); }

SoftwareRenderer::SoftwareRenderer() = default;
SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::SetThreads(int threads) {
    // The calling thread counts as one, so 4 threads mean 3 workers, and 1 thread means no pool at
    // all.
    int workers = std::clamp(threads, 1, kMaxThreads) - 1;
    // An unchanged count keeps the running pool, so repeated calls do not restart its threads.
    if (workers == (pool ? pool->Workers() : 0)) return;
    pool.reset();
    if (workers > 0) pool = std::make_unique<WorkerPool>(workers);
}

int SoftwareRenderer::Threads() const { return 1 + (pool ? pool->Workers() : 0); }

// The environment variable comes first, then the preference, then the hardware's thread count. A
// value out of range is logged and the next source is tried, so a bad setting never stops
// rendering.
int SoftwareRenderer::ConfiguredThreads() {
    auto valid = [](long long n) { return n >= 1 && n <= kMaxThreads; };
    if (const char* env = std::getenv("QUELMIRE_RENDER_THREADS"); env && *env) {
        long long n = 0;
        const char* end = env + std::strlen(env);
        auto [ptr, ec] = std::from_chars(env, end, n);
        // The whole text must be a number: "4x" parses as 4 but stops before the end, so it is
        // refused.
        if (ec == std::errc() && ptr == end && valid(n)) return static_cast<int>(n);
        Log::Warning(std::string("QUELMIRE_RENDER_THREADS='") + env + "' is not a thread count from 1 to " +
                     std::to_string(kMaxThreads) + "; ignoring it");
    }
    if (Prefs::HasKey("render-threads")) {
        int n = Prefs::GetInt("render-threads", 0);
        if (valid(n)) return n;
        Log::Warning("The preference render-threads (" + std::to_string(n) + ") is not a thread count from 1 to " +
                     std::to_string(kMaxThreads) + "; ignoring it");
    }
    return std::min(WorkerPool::HardwareThreads(), kMaxThreads);
}

void SoftwareRenderer::RenderFrame(Surface& target, Camera* camera) {
    stats = {};
    // The recorded frame points into the sprite and text caches until it is drawn.
    SpriteSet::CacheHold spriteHold;
    // Both holds last until this function returns, which covers the two Play calls below.
    Fonts::CacheHold textHold;
    commands.Begin(target.width(), target.height());
    // A null camera means the main one; with none at all the frame is cleared to opaque black, so
    // the interface still has a background.
    if (!camera) camera = Camera::main();
    if (camera) RecordWorld(*camera, target.width(), target.height());
    else commands.Clear({0, 0, 0, 255});
    // The interface is laid out on the Screen (the window); fit it to the frame.
    Vector2 uiScale{Screen::width > 0 ? static_cast<float>(target.width()) / static_cast<float>(Screen::width) : 1.0f,
                    Screen::height > 0 ? static_cast<float>(target.height()) / static_cast<float>(Screen::height) : 1.0f};
    // The world's bands start drawing while the interface is recorded; its
    // commands follow the world's in every band, so each row is drawn in
    // the same order as on one thread.
    uiCommands.Begin(target.width(), target.height());
    // The interface has its own list because the workers are reading the world's list at that
    // moment, and adding to it could move its commands.
    Play(target, commands, [&] { UIRenderer::Record(uiCommands, BuildUIDrawList(), uiScale); });
    Play(target, uiCommands, [] {});
    // Runs over a copy, so an overlay may add or remove overlays while it is called; the change
    // shows in the next frame.
    for (auto& [n, overlay] : std::vector<std::pair<std::string, Overlay>>(Overlays())) overlay(target);
}

void SoftwareRenderer::Play(Surface& target, const FrameCommands& list, const std::function<void()>& meanwhile) {
    const int h = target.height();
    // Without workers the two jobs run one after the other, with the same result as the banded
    // path.
    if (!pool || h <= 1) {
        meanwhile();
        list.Play(target, target.Bounds());
        return;
    }
    // More bands than threads, so a band full of sprites does not hold up the rest.
    const int threads = Threads();
    // Both divisions round up. 1080 rows on 4 threads give bands of (1080 + 15) / 16 = 68 rows and
    // (1080 + 67) / 68 = 16 bands, the last one cut to rows 1020 to 1080.
    const int bandHeight = std::max(1, (h + threads * 4 - 1) / (threads * 4));
    const int bands = (h + bandHeight - 1) / bandHeight;
    const std::function<void(int)> band = [&](int b) {
        list.Play(target, {0, b * bandHeight, target.width(), std::min(h, (b + 1) * bandHeight)});
    };
    pool->Start(bands, band);
    // Runs while the bands are drawn, so it must not touch this list or the target's pixels.
    meanwhile();
    // The band function refers to locals of this call, so no worker may still be running it when
    // Play returns.
    pool->Wait();
}

void SoftwareRenderer::RecordWorld(Camera& camera, int width, int height) {
    // Set before the camera is asked for its view and ground points, so those can use this frame's
    // size.
    camera.pixelWidth = width;
    camera.pixelHeight = height;
    Color32 bg = ToColor32(camera.backgroundColor);
    // The background replaces the previous frame, so it is opaque whatever alpha the camera's
    // colour has.
    bg.a = 255;
    commands.Clear(bg);
    auto* sys = RenderSystem::Find();
    // The background is already recorded by now, so a world without renderers still gets a cleared
    // frame.
    if (!sys || width == 0 || height == 0) return;
    Camera::View view = camera.GetView();
    Projector proj(view);
    auto frameLightOwner = std::make_unique<FrameLight>(view);
    const LightLookup& light = frameLightOwner->lookup;
    // The move hands over ownership without moving the object, so the reference in light stays
    // valid. The member keeps it alive after this function, because lit-tile commands store its
    // address for Play.
    frameLight = std::move(frameLightOwner);
    const IntRect screen{0, 0, width, height};

    // The ground area on screen, for culling.
    Vector3 c0 = camera.ScreenToGroundPoint({0, 0}), c1 = camera.ScreenToGroundPoint({static_cast<float>(view.width), 0});
    Vector3 c2 = camera.ScreenToGroundPoint({0, static_cast<float>(view.height)});
    Vector3 c3 = camera.ScreenToGroundPoint({static_cast<float>(view.width), static_cast<float>(view.height)});
    // The box around the four corners. In a turned view it is larger than what is visible, so each
    // tile is tested again by its screen rectangle.
    float gx0 = std::min({c0.x, c1.x, c2.x, c3.x}), gx1 = std::max({c0.x, c1.x, c2.x, c3.x});
    float gz0 = std::min({c0.z, c1.z, c2.z, c3.z}), gz1 = std::max({c0.z, c1.z, c2.z, c3.z});

    order.clear();
    for (Renderer* r : sys->Renderers())
        if (r->isActiveAndEnabled()) order.push_back(r);
    // Sorts by sortingOrder, then render queue, then height, then depth. Renderers equal in all
    // four keep their listing order, so overlapping ones do not swap between frames. A renderer
    // without a material counts as queue 0.
    std::stable_sort(order.begin(), order.end(), [&](Renderer* a, Renderer* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        int qa = a->sharedMaterial ? a->sharedMaterial->renderQueue : 0, qb = b->sharedMaterial ? b->sharedMaterial->renderQueue : 0;
        if (qa != qb) return qa < qb;
        float ya = a->transform()->position().y, yb = b->transform()->position().y;
        if (ya != yb) return ya < yb;
        return Depth(a, view) > Depth(b, view);  // far (top of the screen) first
    });

    const OutlineSettings& outline = RenderPipeline::Outline();
    const uint32_t outlineBit = outline.LayerBit();
    // Only the first outline colour is used, and white stands in when there is none.
    const Color32 outlineColor = ToColor32(outline.entries.empty() ? Color::white() : outline.entries.front());
    auto drawOutline = [&](Renderer* r, IntRect rect) {
        if (!outlineBit || !(r->renderingLayerMask & outlineBit)) return;
        int t = std::max(1, outline.thicknessPixels);
        // Grown by the thickness so that the frame surrounds the sprite: {10, 10, 20, 20} with
        // thickness 2 becomes {8, 8, 22, 22}.
        commands.DrawFrame({rect.x0 - t, rect.y0 - t, rect.x1 + t, rect.y1 + t}, outlineColor, t);
    };
    // Tiles of one kind share a handful of drawn sizes: look each up once a frame.
    tileBitmaps.clear();
    auto tileBitmap = [&](const Tile* tile, int w, int h) -> const Bitmap& {
        for (auto& t : tileBitmaps)
            if (t.tile == tile && t.w == w && t.h == h) return *t.bmp;
        const std::string& sprite = tile->sprite.IsSet() ? tile->sprite.name.str() : kWhiteSprite;
        const Bitmap& bmp = SpriteSet::Get(sprite, w, h);
        // The cap keeps the scan above short. Further kinds or sizes still draw, each time through
        // SpriteSet. The kept pointers last because the sprite cache is held during the frame.
        if (tileBitmaps.size() < 64) tileBitmaps.push_back({tile, w, h, &bmp});
        return bmp;
    };

    for (Renderer* r : order) {
        Color32 matTint = r->sharedMaterial ? ToColor32(r->sharedMaterial->color()) : Color32{255, 255, 255, 255};
        if (auto* map = dynamic_cast<Tilemap*>(r)) {
            if (map->TileCount() == 0) continue;
            Vector3 origin = map->transform()->position();
            Vector2Int lo = map->origin(), size = map->size();
            // The visible cells, with one extra on each side, cut to the map: ground x from 3.4 to
            // 9.2 with the map at 0 gives cells 2 to 10. The upper end is inclusive, hence the - 1
            // below. A map out of view gives x0 > x1, and the loops do nothing.
            int x0 = std::max(lo.x, static_cast<int>(std::floor(gx0 - origin.x)) - 1);
            int x1 = std::min(lo.x + size.x - 1, static_cast<int>(std::floor(gx1 - origin.x)) + 1);
            int y0 = std::max(lo.y, static_cast<int>(std::floor(gz0 - origin.z)) - 1);
            int y1 = std::min(lo.y + size.y - 1, static_cast<int>(std::floor(gz1 - origin.z)) + 1);
            Color32 mapTint = Mul(ToColor32(map->color), matTint);
            for (int cy = y0; cy <= y1; ++cy)
                for (int cx = x0; cx <= x1; ++cx) {
                    const Tile* tile = map->GetTile({cx, cy});
                    if (!tile) continue;
                    float wx = origin.x + static_cast<float>(cx), wz = origin.z + static_cast<float>(cy);
                    IntRect rect = proj.GroundRect(wx, wz, wx + 1, wz + 1);
                    if (rect.Intersect(screen).Empty()) continue;
                    Color32 tint = Mul(ToColor32(tile->color), mapTint);
                    const Bitmap& bmp = tileBitmap(tile, rect.x1 - rect.x0, rect.y1 - rect.y0);
                    // With a smooth light map the light varies across the tile, so its sampling is
                    // left to the bands. Otherwise one sample at the tile's centre is multiplied
                    // into the tint.
                    if (map->lit && light.Smooth()) {
                        commands.LitTile(bmp, rect, tint, wx, wz, *frameLight);
                    } else {
                        if (map->lit) tint = Mul(tint, light.At(wx + 0.5f, wz + 0.5f));
                        commands.Blit(bmp, rect, tint);
                    }
                    ++stats.tiles;
                }
        } else if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
            if (!sr->sprite.IsSet()) continue;
            Vector2 c = sr->WorldCenter(), s = sr->WorldSize();
            IntRect rect = proj.Billboard(c.x, c.y, s.x, s.y);
            // A sprite too small for a single pixel rounds to an empty rectangle and is dropped,
            // unlike a particle.
            if (rect.Empty() || rect.Intersect(screen).Empty()) continue;
            Color fc = sr->FinalColor();
            // "_Alpha" fades the sprite, "_HitEffectBlend" blends it toward white.
            float blend = 0;
            if (sr->sharedMaterial) {
                if (sr->sharedMaterial->HasFloat("_Alpha")) fc.a *= std::clamp(sr->sharedMaterial->GetFloat("_Alpha"), 0.0f, 1.0f);
                blend = std::clamp(sr->sharedMaterial->GetFloat("_HitEffectBlend"), 0.0f, 1.0f);
            }
            Color32 tint = ToColor32(fc);
            // One light sample at the sprite's centre tints all of it.
            if (sr->lit) tint = Mul(tint, light.At(c.x, c.y));
            const Bitmap& bmp = SpriteSet::Get(sr->sprite.name, rect.x1 - rect.x0, rect.y1 - rect.y0);
            commands.Blit(bmp, rect, tint, sr->flipX, sr->flipY);
            if (blend > 0) {
                // The command keeps the bitmap's address until Play, so the white copy must be a
                // scratch bitmap and not a local.
                Bitmap& white = commands.Scratch();
                white = bmp;
                // Keeps the sprite's outline but paints it white, with alpha scaled by the blend:
                // alpha 255 at blend 0.5 becomes 127. Drawn on top, it whitens the sprite by that
                // share.
                for (auto& px : white.pixels) px = {255, 255, 255, static_cast<uint8_t>(static_cast<float>(px.a) * blend)};
                // The copy took over the source's flag, which no longer holds once the alpha is
                // scaled down.
                white.opaque = false;
                commands.Blit(white, rect, {255, 255, 255, tint.a}, sr->flipX, sr->flipY);
            }
            drawOutline(sr, rect);
            ++stats.sprites;
        } else if (auto* mr = dynamic_cast<MeshRenderer*>(r); mr && mr->shape == MeshRenderer::Shape::Mesh) {
            // A run-time mesh seen from above, translucent by "_Alpha".
            auto* filter = mr->gameObject()->GetComponent<MeshFilter>();
            const Mesh* mesh = filter ? filter->mesh.get() : nullptr;
            if (!mesh || mesh->triangles.size() < 3) continue;
            Color fc = mr->FinalColor();
            if (mr->sharedMaterial && mr->sharedMaterial->HasFloat("_Alpha"))
                fc.a *= std::clamp(mr->sharedMaterial->GetFloat("_Alpha"), 0.0f, 1.0f);
            Color32 tint = ToColor32(fc);
            Transform* t = mr->transform();
            const size_t n = mesh->vertices.size();
            for (size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
                Vector2 s3[3];
                bool ok = true;
                for (int k = 0; k < 3; ++k) {
                    int idx = mesh->triangles[i + static_cast<size_t>(k)];
                    // A bad index drops this triangle only; the rest of the mesh is still drawn.
                    if (idx < 0 || static_cast<size_t>(idx) >= n) { ok = false; break; }
                    Vector3 w = t->TransformPoint(mesh->vertices[static_cast<size_t>(idx)]);
                    // The world height is left out, as the mesh is projected straight down onto
                    // the ground.
                    s3[k] = proj.ToScreen(w.x, w.z);
                }
                if (ok) commands.FillTriangle(s3[0], s3[1], s3[2], tint);
            }
            ++stats.meshes;
        } else if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
            Vector3 p = mr->transform()->position(), sc = mr->transform()->lossyScale();
            // These shapes lie flat on the ground, so their second side scales with z, where a
            // sprite's uses y.
            float w = mr->size.x * std::fabs(sc.x), h = mr->size.y * std::fabs(sc.z);
            IntRect rect = proj.GroundRect(p.x - w * 0.5f, p.z - h * 0.5f, p.x + w * 0.5f, p.z + h * 0.5f);
            if (rect.Empty() || rect.Intersect(screen).Empty()) continue;
            Color32 tint = ToColor32(mr->FinalColor());
            if (mr->lit) tint = Mul(tint, light.At(p.x, p.z));
            // The mesh's own sprite comes first; without one, a disc uses the circle and other
            // shapes the white square.
            const std::string& sprite = mr->sprite.IsSet() ? mr->sprite.name.str()
                                        : (mr->shape == MeshRenderer::Shape::Disc ? kCircleSprite : kWhiteSprite);
            commands.Blit(SpriteSet::Get(sprite, rect.x1 - rect.x0, rect.y1 - rect.y0), rect, tint);
            drawOutline(mr, rect);
            ++stats.meshes;
        } else if (auto* ps = dynamic_cast<ParticleSystem*>(r)) {
            Color32 tint = matTint;
            for (auto& p : ps->Particles()) {
                IntRect rect = proj.Billboard(p.position.x, p.position.z, p.size, p.size);
                // Widened to at least one pixel each way, so a shrinking particle stays visible
                // until it fades.
                if (rect.x1 <= rect.x0) rect.x1 = rect.x0 + 1;
                if (rect.y1 <= rect.y0) rect.y1 = rect.y0 + 1;
                if (rect.Intersect(screen).Empty()) continue;
                Color c = p.color;
                // Fades the alpha while it is still a float, so it is rounded to a byte only once.
                c.a *= ParticleCore::Fade(p.age, p.lifetime);
                Color32 col = Mul(ToColor32(c), tint);
                if (ps->lit) col = Mul(col, light.At(p.position.x, p.position.z));
                if (ps->sprite.IsSet()) commands.Blit(SpriteSet::Get(ps->sprite.name, rect.x1 - rect.x0, rect.y1 - rect.y0), rect, col);
                else commands.FillRect(rect, col);
                ++stats.particles;
            }
        }
    }
}

}  // namespace engine
