// A software-rendered frame of a built floor: broken rocks, an open chest,
// drops and a floating text, checked at known pixels.
#include <cstdlib>
#include <filesystem>

#include "BuildFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Surface.h"
#include "engine/scene/World.h"
#include "game/Loot/Coin.h"
#include "game/Loot/LootObject.h"
#include "game/Variables/Vector3Variable.h"
#include "game/Managers/LootManager.h"
#include "game/Templates/CaveTemplates.h"
#include "game/Templates/TemplateRegistry.h"
#include "game/Tiles/TileChest.h"
#include "game/UI/TextPopup.h"
#include "support/Screenshots.h"

namespace build_test {
namespace {

std::string ScreenshotPath() {
    return testing_support::ScreenshotPath("built-floor.png");
}

// Every roll gives exactly one gem. The number of drops is thus known in advance: two broken rocks
// and one chest make three.
class GemLoot : public game::LootTableScriptableObject {
public:
    game::ItemScriptableObject* gem = nullptr;
    LootDictionary GenerateLoot() override {
        LootDictionary d;
        d[gem] = 1;
        return d;
    }
};

TEST_F(BuildTest, BuiltFloorScreenshot) {
    game::Coin coin;
    game::ItemScriptableObject gem;
    gem.itemSprite = "Gem";
    GemLoot chestLoot;
    chestLoot.gem = &gem;
    ground.sprite = engine::Sprite{"Ground"};
    game::Vector3Variable player;
    // Far from the floor, so the drops are still lying there when the frame is taken.
    player.SetValue({-100, 0, -100});
    cave.regularChestData.chestBottom = "Chest";
    cave.regularChestData.chestTop = "rounded:#b07a42:#2e1a0a";
    cave.regularChestData.lootTable = &chestLoot;
    rock.lootTable = &chestLoot;
    auto* lootObject = engine::GameObject::Create("LootManager");
    // Held inactive until the coin and the drop template are set, so the manager starts with both.
    lootObject->SetActive(false);
    auto* loot = lootObject->AddComponent<game::LootManager>();
    loot->coinObject = &coin;
    // This wraps the usual drop so that each one follows the test's own player position. The
    // lambda refers to a local variable, so drops of this template can be made only while the test
    // runs.
    loot->itemObject = game::TemplateRegistry::Register(engine::Template{"ShotDrop", [&player](engine::GameObject& root) {
        game::CaveTemplates::BuildDrop(root);
        root.GetComponent<game::LootObject>()->playerPosition = &player;
    }});
    lootObject->SetActive(true);

    MakeGrid({"############",
              "#..........#",
              "#.RRR..RR..#",
              "#.R.R..C...#",
              "#.RRR....X.#",
              "#..........#",
              "############"});
    Build();
    // Break the middle column of the left block and open the chest.
    TileOn<game::TileDestroyable>(2, 2)->OnDamage(100);
    // A hundred damage against two hit points breaks each rock with one call.
    TileOn<game::TileDestroyable>(2, 3)->OnDamage(100);
    TileOn<game::TileChest>(7, 3)->OnInteract(nullptr, nullptr);
    const engine::Template* textTemplate = game::TemplateRegistry::Find(game::CaveTemplates::TextPopup);
    ASSERT_NE(textTemplate, nullptr);
    engine::GameObject* text = engine::World::Get().Instantiate(*textTemplate, LevelManager::GetWorldPosition(8, 2));
    text->GetComponent<game::TextPopup>()->Setup("Critical!", engine::Color{1, 0.85f, 0.2f, 1});
    text->GetComponent<game::TextPopup>()->duration = 100;  // still up when the frame is taken
    // Gives the drops and the chest time to come to rest before they are looked at.
    Step(20);

    auto* camGo = engine::GameObject::Create("Camera");
    camGo->tag = "MainCamera";
    const engine::Vector3 middle = LevelManager::GetWorldPosition(6, 3);
    // The camera hangs ten units above cell (6, 3) and looks straight down. World z serves as the
    // up direction of the picture, since the usual y axis would be parallel to the view.
    camGo->transform()->SetPosition(middle + engine::Vector3{0, 10, 0});
    camGo->transform()->SetRotation(engine::Quaternion::LookRotation({0, -1, 0}, {0, 0, 1}));
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 4;
    cam->pixelWidth = 640;
    cam->pixelHeight = 360;
    // One frame with the camera in the scene before anything is drawn through it.
    Step();
    engine::Surface frame(640, 360);
    engine::SoftwareRenderer renderer;
    renderer.RenderFrame(frame, cam);
    // The picture is saved before the pixel checks, so it is there to look at when one of them
    // fails.
    ASSERT_TRUE(frame.WritePng(ScreenshotPath()));

    // Screen points count y from the bottom while the surface counts rows from the top. A point at
    // height 100 is therefore read from row 259 of the 360.
    auto pixel = [&](int x, int y, engine::Vector3 offset = {}) {
        const engine::Vector3 s = cam->WorldToScreenPoint(LevelManager::GetWorldPosition(x, y) + offset);
        return frame.GetPixel(static_cast<int>(s.x), 359 - static_cast<int>(s.y));
    };
    // The broken cell is read off its middle, where its gem could cover the ground. The intact
    // rock at (4, 3) is in the same row, so the two differ only by the break.
    const engine::Color32 intact = pixel(4, 3), broken = pixel(2, 3, {0.3f, 0, 0.3f}), wall = pixel(0, 0);
    // Rock is light grey, the ground under a broken rock a darker brown, walls darker still.
    EXPECT_GT(intact.r + intact.g + intact.b, broken.r + broken.g + broken.b + 60);
    // More red than blue tells brown ground from a grey that is merely darker.
    EXPECT_GT(broken.r, broken.b);
    EXPECT_LT(wall.r + wall.g + wall.b, intact.r + intact.g + intact.b);
    // The chest stands open: its body shows where the lid was.
    const engine::Color32 chest = pixel(7, 3);
    EXPECT_GT(chest.r, chest.b + 40);
    // The gems of the chest and the broken rocks lie on the floor, pink.
    ASSERT_EQ(loot->activeObjects.size(), 3u);
    // A drop may come to rest away from the cell it fell from, so each one is looked up at the
    // position of its own image.
    for (auto& d : loot->activeObjects) {
        const engine::Vector3 s = cam->WorldToScreenPoint(d->image->transform()->position());
        const engine::Color32 c = frame.GetPixel(static_cast<int>(s.x), 359 - static_cast<int>(s.y));
        // Strong red with weak green separates the gem from the grey rock and the brown ground,
        // without tying the test to one exact shade.
        EXPECT_GT(c.r, 180);
        EXPECT_LT(c.g, 140);
    }
    // The floating text is drawn over its tile, in its colour.
    const engine::Vector3 at = cam->WorldToScreenPoint(LevelManager::GetWorldPosition(8, 2));
    // Counts matching pixels in a box of 120 by 40 around the tile. The text colour is about (255,
    // 217, 51), and the limits leave room for blended edges. Asking for just over ten keeps the
    // check independent of letter shapes.
    int textPixels = 0;
    for (int y = 359 - static_cast<int>(at.y) - 20; y < 359 - static_cast<int>(at.y) + 20; ++y)
        for (int x = static_cast<int>(at.x) - 60; x < static_cast<int>(at.x) + 60; ++x) {
            const engine::Color32 c = frame.GetPixel(x, y);
            textPixels += c.r > 200 && c.g > 150 && c.b < 120;
        }
    EXPECT_GT(textPixels, 10);
}

}  // namespace
}  // namespace build_test
