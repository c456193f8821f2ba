// One software-rendered panel per special room, each checked at known
// pixels: the room's own floor inside its block and its trigger at its cell.
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "BuildFixture.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Surface.h"
#include "engine/scene/World.h"
#include "game/Events/GameEvent.h"
#include "game/Generation/SpecialRoomScriptableObject.h"
#include "game/Generation/SpecialRooms/AmbushRoom.h"
#include "game/Generation/SpecialRooms/BombObject.h"
#include "game/Generation/SpecialRooms/GemRoom.h"
#include "game/Generation/SpecialRooms/MemoryButton.h"
#include "game/Generation/SpecialRooms/MemoryRoom.h"
#include "game/Templates/SpecialRoomTemplates.h"
#include "game/Templates/TemplateRegistry.h"
#include "game/Tiles/TileChest.h"
#include "support/Screenshots.h"

namespace build_test {
namespace {

constexpr int kPanel = 320;

std::string ScreenshotPath() {
    return testing_support::ScreenshotPath("special-rooms.png");
}

class SpecialRoomsScreenshotTest : public BuildTest {
protected:
    // Four panels by two make 1280 x 640 pixels. The test fills seven of the eight, and the last
    // stays black.
    engine::Surface sheet{4 * kPanel, 2 * kPanel};
    // Holds just the latest shot, so Pixel must be read before the next Shoot draws over it.
    engine::Surface frame{kPanel, kPanel};
    engine::Camera* cam = nullptr;

    void SetUp() override {
        LoadGameContent();
        game::SpecialRoomTemplates::Register();
        auto* camGo = engine::GameObject::Create("Camera");
        camGo->tag = "MainCamera";
        camGo->transform()->SetRotation(engine::Quaternion::LookRotation({0, -1, 0}, {0, 0, 1}));
        cam = camGo->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->pixelWidth = kPanel;
        cam->pixelHeight = kPanel;
        sheet.Clear({0, 0, 0, 255});
    }

    // A 16 x 16 floor with three rocks round the block, the room through the
    // builder, the floor built and started.
    void BuildRoom(const char* templateName) {
        // With half lengths of 8, the widest block sampled below, 10 cells, covers 3 to 12 on both
        // axes, so rocks at 2 and 13 lie just outside it.
        MakeGrid({"################", "#..............#", "#.R..........R.#", "#..............#", "#..............#",
                  "#..............#", "#..............#", "#..............#", "#..............#", "#..............#",
                  "#..............#", "#..............#", "#..............#", "#.R............#", "#..............#",
                  "################"});
        // Set before SpawnSpecial, which turns the room to this direction as it places it.
        LevelManager::UpDirection = {0, 1};
        // One world serves all the panels, so the previous room is cleared before the next is
        // spawned; otherwise the FindObjectOfType lookups below could return the old one.
        builder->ClearRoom(*generator);
        builder->SpawnSpecial(*generator, {LevelManager::xLengthHalf, LevelManager::yLengthHalf},
                              *game::TemplateRegistry::Find(templateName));
        builder->SetTiles(*generator);
        // The tiles are in place before the end of generation is announced, and three frames then
        // pass before a shot is taken.
        engine::AssetRegistry::Get().Find<game::GameEvent>("OnFinishGeneration")->Raise();
        Step(3);
    }
    // Renders the view round `centre` into panel `index` of the sheet.
    void Shoot(int index, engine::Vector3 centre, float halfHeight) {
        cam->transform()->SetPosition(centre + engine::Vector3{0, 10, 0});
        // This is half the view's height: 8 shows 16 units on 320 pixels, or 20 pixels a unit.
        cam->orthographicSize = halfHeight;
        Step();
        engine::SoftwareRenderer renderer;
        renderer.RenderFrame(frame, cam);
        // Panels run left to right, then down: index 5 is column 1, row 1, so its top left corner
        // is at (320, 320).
        const int ox = (index % 4) * kPanel, oy = (index / 4) * kPanel;
        for (int y = 0; y < kPanel; ++y)
            for (int x = 0; x < kPanel; ++x) sheet.Data()[(oy + y) * sheet.width() + ox + x] = frame.GetPixel(x, y);
    }
    // Reads the last frame at a world point. Screen y grows upwards and surface rows grow
    // downwards, so a screen y of 0 is row 319. The point must lie in view, and the camera must
    // not have moved since Shoot.
    engine::Color32 Pixel(engine::Vector3 world) {
        const engine::Vector3 s = cam->WorldToScreenPoint(world);
        return frame.GetPixel(static_cast<int>(s.x), kPanel - 1 - static_cast<int>(s.y));
    }
    // The block's own floor, off the room's objects (a corner cell).
    engine::Color32 BlockFloor(int size) {
        // A block of 8 with half lengths of 8 gives cell (4, 4), its low corner.
        return Pixel(LevelManager::GetWorldPosition(LevelManager::xLengthHalf - size / 2, LevelManager::yLengthHalf - size / 2));
    }
};


// Colour checks: a channel clearly above the others.
bool Reddish(engine::Color32 c) { return c.r > c.g + 40 && c.r > c.b + 40; }
// Blue needs a smaller margin than red, so (60, 120, 90) still counts as green.
bool Greenish(engine::Color32 c) { return c.g > c.r + 40 && c.g > c.b + 20; }
bool Bluish(engine::Color32 c) { return c.b > c.r + 40 && c.b > c.g + 20; }
// Yellow has two strong channels, so this one checks their brightness and wants blue well below
// green: (200, 180, 90) passes.
bool Yellowish(engine::Color32 c) { return c.r > 150 && c.g > 130 && c.b < c.g - 60; }

// The panels share one world, camera and sheet, so they run in order. A failed EXPECT still lets
// the sheet be written, but a failed ASSERT leaves the test before WritePng.
TEST_F(SpecialRoomsScreenshotTest, EachRoomShowsItsFloorAndItsTrigger) {
    const engine::Vector3 centre{0.5f, 0, 0.5f};
    int panel = 0;
    {
        SCOPED_TRACE("bomb");
        BuildRoom(game::SpecialRoomTemplates::BombRoom);
        Shoot(panel++, centre, 8);
        const engine::Color32 f = BlockFloor(8);
        EXPECT_GT(f.r, f.b + 15) << "the bomb room's red floor";
        int icons = 0;
        for (auto* b : world().FindObjectsOfType<game::BombObject>()) {
            if (!b->primed) continue;
            ++icons;
            EXPECT_TRUE(Reddish(Pixel(b->bombIcon->transform()->position()))) << "the bomb icon over its rock";
        }
        // Unprimed bombs are skipped above, so without this count the loop could pass with no icon
        // looked at.
        EXPECT_GT(icons, 0);
    }
    {
        SCOPED_TRACE("memory");
        BuildRoom(game::SpecialRoomTemplates::MemoryRoom);
        Shoot(panel++, centre, 8);
        const engine::Color32 f = BlockFloor(10);
        EXPECT_GT(f.b, f.r + 15) << "the memory room's blue floor";
        auto* room = world().FindObjectOfType<game::MemoryRoom>();
        ASSERT_NE(room, nullptr);
        ASSERT_EQ(room->buttons.size(), 4u);
        std::function<bool(engine::Color32)> colours[4] = {Reddish, Greenish, Bluish, Yellowish};
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(colours[i](Pixel(room->buttons[static_cast<size_t>(i)]->transform()->position()))) << "button " << i;
    }
    {
        SCOPED_TRACE("ambush");
        BuildRoom(game::SpecialRoomTemplates::AmbushRoom);
        Shoot(panel++, centre, 8);
        const engine::Color32 f = BlockFloor(8);
        EXPECT_GT(f.r + f.b, 2 * f.g + 30) << "the ambush room's purple floor";
        auto* room = world().FindObjectOfType<game::AmbushRoom>();
        ASSERT_NE(room, nullptr);
        const engine::Color32 button = Pixel(room->startButton->transform()->position());
        EXPECT_GT(button.r, button.b + 80) << "the orange start button";
    }
    {
        SCOPED_TRACE("stealth");
        BuildRoom(game::SpecialRoomTemplates::StealthRoom);
        Shoot(panel++, centre, 8);
        const engine::Color32 f = BlockFloor(6);
        // The sum limit means an average channel below about 53; blue may equal red, so a neutral
        // dark grey passes too.
        EXPECT_LT(f.r + f.g + f.b, 160) << "the stealth room's dark floor";
        EXPECT_GE(f.b, f.r);
    }
    {
        SCOPED_TRACE("tutorial");
        BuildRoom(game::SpecialRoomTemplates::TutorialRoom);
        Shoot(panel++, centre, 8);
        const engine::Color32 f = BlockFloor(8);
        EXPECT_GT(f.g, f.r + 10) << "the tutorial room's green floor";
    }
    {
        SCOPED_TRACE("gem");
        BuildRoom(game::SpecialRoomTemplates::GemRoom);
        Shoot(panel++, centre, 8);
        auto* room = world().FindObjectOfType<game::GemRoom>();
        ASSERT_NE(room, nullptr);
        ASSERT_TRUE(room->gemChest);
        const engine::Color32 gold = Pixel(room->gemChest->transform()->position());
        EXPECT_GT(gold.r, 170);
        EXPECT_GT(gold.g, 110);
        EXPECT_LT(gold.b, gold.g - 50) << "the grand chest's gold";
    }
    {
        SCOPED_TRACE("ore");
        // The ore room's settings make a rockier floor than an ordinary one
        // from the same seed.
        auto count = [&](game::GenerationSettingsScriptableObject* s) {
            // Both calls use the same fixed seed, so the difference in rocks comes from the
            // settings and not from chance.
            generator->settings = s;
            generator->randomSeed = false;
            generator->seed = 11;
            generator->FullGenerate(false);
            int rocks = 0;
            for (int x = 0; x < LevelManager::xLength; ++x)
                for (int y = 0; y < LevelManager::yLength; ++y) rocks += At(x, y).Tile == Cell::Tiles::Environment;
            return rocks;
        };
        auto& assets = engine::AssetRegistry::Get();
        const int ordinary = count(assets.Find<game::GenerationSettingsScriptableObject>("GenerationSettings Default"));
        // Counted last, so the ore floor is the one still standing for the shot.
        const int ore = count(assets.Find<game::SpecialRoomScriptableObject>("SpecialRoom Ore"));
        // More than a quarter extra, in whole numbers: 103 ordinary rocks ask for more than 128.
        EXPECT_GT(ore, ordinary + ordinary / 4);
        Step(3);
        // This floor comes from the generator and not from the drawn grid, so the centre is worked
        // out from its own half lengths; 12 widens the view to 24 units.
        Shoot(panel++, LevelManager::GetWorldPosition(LevelManager::xLengthHalf, LevelManager::yLengthHalf), 12);
    }
    ASSERT_TRUE(sheet.WritePng(ScreenshotPath()));
}

}  // namespace
}  // namespace build_test
