// One frame of the software renderer: a lit 50 x 50 tile map, 200 sprites and
// a HUD of 50 widgets with text. At 1280 x 720 on one thread, and at screen
// sizes up to 4K on every thread the settings give (QUELMIRE_RENDER_THREADS=1
// measures one thread).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/StaticReset.h"
#include "engine/render/Camera.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// The tilemap is given pointers to the two tiles held here, so this object must outlive the map.
// The destructor body resets the world before the members are destroyed, which keeps that order.
struct BusyFloor {
    Tile ground, grass;
    explicit BusyFloor(int width = 1280, int height = 720) {
        World::Reset();
        // Starts from clean static state as well, since the scene below writes global shader
        // values and the screen size.
        ResetAllStatics();
        ground.name = "Ground";
        ground.sprite = "Ground";
        grass.name = "Grass";
        grass.sprite = "Grass";

        auto* camGo = GameObject::Create("Main Camera");
        camGo->tag = "MainCamera";
        auto* cam = camGo->AddComponent<Camera>();
        // The whole floor in view: every tile is drawn.
        cam->orthographic = true;
        // Half of the map's 50 rows.
        cam->orthographicSize = 25;
        camGo->transform()->SetPosition({0, 20, 0});
        // Looks straight down, with world forward pointing up the screen.
        camGo->transform()->SetRotation(Quaternion::LookRotation(Vector3::down(), Vector3::forward()));

        auto* map = GameObject::Create("Ground")->AddComponent<Tilemap>();
        map->lit = true;
        map->transform()->SetPosition({0.5f, 0, 0.5f});
        std::vector<Vector2Int> cells;
        std::vector<const Tile*> tiles;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x) {
                // Shifts the map to be centred on the origin: cells run from -25 to 24 on both
                // axes.
                cells.push_back({x - 25, y - 25});
                // A nonzero remainder picks ground and zero picks grass, so one tile in five is
                // grass: (0, 0) gives 0, grass; (1, 0) gives 7 % 5 = 2, ground.
                tiles.push_back((x * 7 + y * 3) % 5 ? &ground : &grass);
            }
        map->SetTiles(cells, tiles);
        auto light = std::make_shared<Texture2D>(50, 50);
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x) {
                // The remainder is at most 214, so v stays between 40 and 254 and fits a byte. At
                // x = 10, y = 5 the sum is 275, the remainder 60 and v 100, which makes blue 150.
                // Blue peaks at 227, so it fits too.
                auto v = static_cast<uint8_t>(40 + (x * 13 + y * 29) % 215);
                light->SetPixel(x, y, {v, v, static_cast<uint8_t>(v / 2 + 100), 255});
            }
        ShaderGlobals::SetTexture("_LightMap", light);
        // Has the same 50 x 50 size as the light texture and the tile map; change them together.
        ShaderGlobals::SetVector("_RoomSize", {50, 50, 0, 0});

        const char* kinds[] = {"Enemy", "Slime", "Coin", "Iron", "Gold", "Torch", "Chest", "Ruby"};
        for (int i = 0; i < 200; ++i) {
            auto* s = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
            // Cycles through the eight names, so each is used by 25 sprites.
            s->sprite = kinds[i % 8];
            s->lit = true;
            s->sortingOrder = 1;
            // Both coordinates stay within -24 to 23, inside the map. Sprite 10 lands at (10,
            // -22). The pattern repeats after 48 sprites, so several sprites share each position
            // and are drawn over one another.
            s->transform()->SetPosition({static_cast<float>((i * 37) % 48 - 24), 0, static_cast<float>((i * 53) % 48 - 24)});
        }

        // Must equal the size of the Surface the benchmark renders into. The default arguments
        // match the 1280 x 720 benchmark.
        Screen::SetSize(width, height);
        auto* canvasGo = GameObject::Create("HUD");
        canvasGo->AddComponent<Canvas>();
        for (int i = 0; i < 50; ++i) {
            GameObject* go = GameObject::Create("Widget", canvasGo->transform());
            auto* rt = RectTransform::Ensure(go);
            rt->sizeDelta = {220, 36};
            // Five columns 240 apart and ten rows 60 apart. Widget 7 is column 2, row 1, at (-40,
            // 260).
            rt->SetAnchoredPosition({-520.0f + static_cast<float>(i % 5) * 240, 320.0f - static_cast<float>(i / 5) * 60});
            if (i % 2 == 0) {
                go->AddComponent<Image>()->sprite = "Panel";
            } else {
                auto* t = go->AddComponent<Text>();
                // The number differs in each widget, so the 25 labels are 25 different strings.
                t->text = "<b>Floor</b> " + std::to_string(i) + " <color=#ffd040>" + std::to_string(i * 1234) + "</color>";
                t->fontSize = 22;
            }
        }
        // The world is stepped here and not in the timed loops, so each measured frame draws the
        // same scene.
        World::Get().Step(1.0f / 60.0f);
    }
    ~BusyFloor() {
        World::Reset();
        ResetAllStatics();
    }
};

}  // namespace

static void BM_SoftwareFrame1280x720(benchmark::State& state) {
    BusyFloor floor;
    SoftwareRenderer renderer;
    Surface frame(1280, 720);
    renderer.RenderFrame(frame);  // warm the sprite and text caches
    for (auto _ : state) {
        renderer.RenderFrame(frame);
        benchmark::DoNotOptimize(frame.Data());
    }
    // These figures describe the last frame, which stands for the rest because the scene does not
    // change.
    state.counters["tiles"] = renderer.LastStats().tiles;
    state.counters["sprites"] = renderer.LastStats().sprites;
}
BENCHMARK(BM_SoftwareFrame1280x720)->Unit(benchmark::kMillisecond);

static void BM_SoftwareFrameAt(benchmark::State& state) {
    // The two arguments are width and height. They size both the screen and the surface.
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    BusyFloor floor(w, h);
    SoftwareRenderer renderer;
    renderer.SetThreads(SoftwareRenderer::ConfiguredThreads());
    Surface frame(w, h);
    renderer.RenderFrame(frame);  // warm the sprite and text caches
    for (auto _ : state) {
        renderer.RenderFrame(frame);
        benchmark::DoNotOptimize(frame.Data());
    }
    state.counters["threads"] = renderer.Threads();
    state.counters["tiles"] = renderer.LastStats().tiles;
}
// Wall time is used because the main thread's CPU time would leave out work done on the other
// render threads.
BENCHMARK(BM_SoftwareFrameAt)->Args({1280, 720})->Args({1920, 1080})->Args({2560, 1440})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();
