/*
 * Builds the scenes that render tests draw: a small world with lighting, sprites, a particle and a
 * HUD, and a plain evenly lit floor. Both builders put a camera straight above the ground, lay a
 * tilemap, and publish the light map and room size as shader globals. They create objects in the
 * current world and change global screen and shader state, so a test calls one of them first and
 * then steps and renders.
 */
#include "RenderTestScenes.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace render_scenes {

namespace {

Camera* TopDownCamera(Vector3 at) {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<Camera>();
    cam->backgroundColor = Color::black();
    camGo->transform()->SetPosition(at);
    // World up is parallel to a view straight down, so +z serves as the up direction and points up
    // the screen.
    camGo->transform()->SetRotation(Quaternion::LookRotation(Vector3::down(), Vector3::forward()));
    return cam;
}

// Fills the cells from the lower bounds up to, but not including, the upper ones. The two lists
// are matched by index, and each entry points to the one tile owned by the caller.
Tilemap* GroundMap(const Tile& ground, int fromX, int fromY, int toX, int toY) {
    auto* map = GameObject::Create("Ground")->AddComponent<Tilemap>();
    map->lit = true;
    map->transform()->SetPosition({0.5f, 0, 0.5f});
    std::vector<Vector2Int> cells;
    std::vector<const Tile*> tiles;
    for (int y = fromY; y < toY; ++y)
        for (int x = fromX; x < toX; ++x) {
            cells.push_back({x, y});
            tiles.push_back(&ground);
        }
    map->SetTiles(cells, tiles);
    return map;
}

}  // namespace

std::string ScreenshotDir() {
    const char* env = std::getenv("QUELMIRE_TEST_OUTPUT");
    std::string dir = std::string(env ? env : "test-output") + "/screenshots";
    // Creates missing parents too and accepts a directory that already exists; if creation fails,
    // this overload throws.
    std::filesystem::create_directories(dir);
    return dir;
}

void BuildWorld(Tile& ground, Texture2D::FilterMode lightFilter) {
    // At height 10 a 90 degree view spans 20 units, so in a 400 x 400 frame one unit is 20 pixels.
    // The coin below, 2 units wide at (-3, 2), is then 40 pixels wide and centred 60 left of and
    // 40 above the middle.
    TopDownCamera({0, 10, 0})->fieldOfView = 90;

    ground.name = "CaveGround";
    ground.sprite = "White";
    ground.color = {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1};
    // Cells -2 to 1 have their centres at world -1 to 2 on both axes, which matches the 4 x 4
    // light map below cell for cell.
    GroundMap(ground, -2, -2, 2, 2);

    // Grid cell (1, 1) is world (0, 0): lit; cell (2, 2) is world (1, 1): dark;
    // cell (0, 2) is world (-1, 1): a wall.
    auto lightMap = std::make_shared<Texture2D>(4, 4);
    lightMap->filterMode = lightFilter;
    for (auto& p : lightMap->Pixels()) p = {40, 40, 40, 255};
    lightMap->SetPixel(1, 1, {255, 255, 255, 255});
    lightMap->SetPixel(2, 2, {20, 20, 20, 255});
    // The wall differs from the dark cell in its alpha of 0, not just in its colour.
    lightMap->SetPixel(0, 2, {0, 0, 0, 0});
    ShaderGlobals::SetTexture("_LightMap", lightMap);
    ShaderGlobals::SetVector("_RoomSize", {4, 4, 0, 0});

    auto* coin = GameObject::Create("Coin")->AddComponent<SpriteRenderer>();
    coin->sprite = "Coin";
    coin->size = {2, 2};
    coin->sortingOrder = 1;
    coin->transform()->SetPosition({-3, 0, 2});

    auto* odd = GameObject::Create("Odd")->AddComponent<SpriteRenderer>();
    odd->sprite = "NoSuchSprite";
    odd->size = {2, 2};
    odd->sortingOrder = 1;
    odd->transform()->SetPosition({5, 0, -5});

    auto* sparks = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    sparks->playOnAwake = false;
    // Zero speed and radius keep the particle exactly on the emitter, and the long lifetime keeps
    // it alive while frames are drawn. With automatic play off, the single Emit decides what is
    // there.
    sparks->startSpeed = 0;
    sparks->shapeRadius = 0;
    sparks->startSize = 1;
    sparks->startLifetime = 100;
    sparks->startColor = Color{0, 1, 0, 1};
    sparks->sortingOrder = 2;
    sparks->transform()->SetPosition({6, 0, 6});
    sparks->Emit(1);

    // Fixed at 400 x 400 whatever size the caller renders at, unlike BuildFloor, which takes the
    // frame size.
    Screen::SetSize(400, 400);
    auto* canvasGo = GameObject::Create("HUD");
    canvasGo->AddComponent<Canvas>();
    auto element = [&](const char* n, Vector2 centre, Vector2 size, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(n, parent ? parent : canvasGo->transform());
        auto* rt = RectTransform::Ensure(go);
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(centre);
        return go;
    };
    auto* panel = element("Panel", {7, 0}, {6, 10});
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    panel->AddComponent<Image>()->color = Color::blue();
    auto* title = element("Title", {-90, -150}, {200, 50})->AddComponent<Text>();
    title->text = "<b>Quel</b><color=#ff4040>mire</color> <sprite name=\"Coin\">";
    title->fontSize = 32;
    auto* maskGo = element("Mask", {150, -150}, {40, 40});
    maskGo->AddComponent<Image>()->color = {0.2f, 0.2f, 0.2f, 1};
    maskGo->AddComponent<Mask>();
    // Much larger than its 40 x 40 parent, so the mask has something to cut away.
    element("Inside", {0, 0}, {200, 200}, maskGo->transform())->AddComponent<Image>()->color = Color::green();
    auto* bar = element("Bar", {-150, 150}, {100, 10})->AddComponent<Image>();
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillAmount = 0.25f;
}

void BuildFloor(Tile& ground, int frameW, int frameH, float pixelsPerCell, Vector2 cameraAt) {
    auto* cam = TopDownCamera({cameraAt.x, 10, cameraAt.y});
    cam->orthographic = true;
    // This is half the visible height in world units: 720 pixels at 10 per cell give 36, so 72
    // cells fill the height. pixelsPerCell must not be zero.
    cam->orthographicSize = static_cast<float>(frameH) / (2 * pixelsPerCell);

    ground.name = "CaveGround";
    ground.sprite = "White";
    ground.color = Color::white();
    // Map cell (x, y) covers world [x + 0.5, x + 1.5): cover the central half
    // around the camera with whole cells.
    float halfW = static_cast<float>(frameW) / (4 * pixelsPerCell), halfH = static_cast<float>(frameH) / (4 * pixelsPerCell);
    // The 0.5 undoes the map's offset, and rounding outward keeps the edge cells whole. With the
    // camera at x = 0.537, width 1280 and 10 pixels per cell, halfW is 32 and the cells run from
    // -32 up to, not including, 33.
    GroundMap(ground, static_cast<int>(std::floor(cameraAt.x - halfW - 0.5f)), static_cast<int>(std::floor(cameraAt.y - halfH - 0.5f)),
              static_cast<int>(std::ceil(cameraAt.x + halfW - 0.5f)), static_cast<int>(std::ceil(cameraAt.y + halfH - 0.5f)));

    auto lightMap = std::make_shared<Texture2D>(64, 64);
    lightMap->filterMode = Texture2D::FilterMode::Bilinear;
    // All texels are equal, so filtering between them cannot change the brightness, and unevenness
    // in the floor has to come from drawing the tiles.
    for (auto& p : lightMap->Pixels()) p = {kFloorLight, kFloorLight, kFloorLight, 255};
    ShaderGlobals::SetTexture("_LightMap", lightMap);
    ShaderGlobals::SetVector("_RoomSize", {64, 64, 0, 0});
    Screen::SetSize(frameW, frameH);
}

}  // namespace render_scenes
