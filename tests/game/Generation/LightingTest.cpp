// Torches, the ring-by-ring light, the light map and its two shader values,
// relights and their blends, and the torch behaviour.
#include <set>

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/scene/GameObject.h"
#include "game/Generation/CaveDataScriptableObject.h"
#include "game/Generation/LightingSettingsSO.h"
#include "game/Events/GameEvent.h"
#include "game/Events/GameEventListener.h"
#include "game/Tiles/Torch.h"
#include "GenerationFixture.h"

namespace generation_test {
namespace {

using engine::Color;
using engine::ShaderGlobals;
using game::RoomGenerator;

// Gives h rows of w floor cells, an open field where only distance and walls added later shape the
// light.
std::vector<std::string> Open(int w, int h) { return std::vector<std::string>(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '.')); }

// Follows light from its sources to the screen. SetLightLevel spreads level and colour over the
// cells, ApplyLighting turns the cells into a texture and publishes it with the room's size, and
// the over-time variant fades between two textures as Update runs. Torches reach this path by
// being registered with the generator, which replays them on each relight. Engine time is static,
// so tests that advance it set it back to zero.
class LightingTest : public GenerationTest {
public:
    LightingTest() {
        // The generator holds pointers to the fixture's own objects, so a test can change a
        // lighting value later and the generator sees it.
        cave.lightingSettings = &lighting;
        generator->caveData = &cave;
    }
    // Pixel reads LevelManager's map and Published the shader's texture; tests compare the two to
    // tell whether a map has really been published.
    engine::Color32 Pixel(int x, int y) { return LevelManager::lightMap->GetPixel(x, y); }
    std::shared_ptr<engine::Texture2D> Published() { return ShaderGlobals::GetTexture(RoomGenerator::LightMap); }
    engine::Vector4 RoomSize() { return ShaderGlobals::GetVector(RoomGenerator::RoomSize); }

    // A torch object standing on cell (x, y), registered with the generator.
    game::Torch* PlaceTorch(int x, int y, int level) {
        auto* go = engine::GameObject::Create("Torch");
        go->transform()->SetPosition(LevelManager::GetWorldPosition(x, y));
        auto* torch = go->AddComponent<game::Torch>();
        // The level is set before the toggle, which copies the level for the chosen state into
        // overwriteLevel. Registering alone lights nothing: the cells change at the next relight.
        torch->onLightLevel = level;
        torch->lightColor = Color{1, 1, 1, 1};
        torch->ToggleState(true, false, false);
        generator->RegisterLightSource(torch);
        return torch;
    }

    game::LightingSettingsSO lighting;
    game::CaveDataScriptableObject cave;
};

TEST_F(LightingTest, LightFallsOffOneLevelPerStepThroughFloorOnly) {
    MakeGrid(Open(40, 5));
    At(3, 1).Type = Cell::Types::Wall;
    // The source and its first ring both hold 15; from there the level is 16 minus the steps, so
    // 14 steps leave 2 and 16 leave nothing.
    generator->SetLightLevel(At(2, 2), 15, Color{1, 1, 1, 1});
    EXPECT_EQ(At(2, 2).lightLevel, 15);
    EXPECT_EQ(At(3, 2).lightLevel, 15);   // one step
    EXPECT_EQ(At(4, 2).lightLevel, 14);   // two
    EXPECT_EQ(At(16, 2).lightLevel, 2);
    EXPECT_EQ(At(17, 2).lightLevel, 1);   // fifteen steps
    EXPECT_EQ(At(18, 2).lightLevel, 0);   // sixteen
    EXPECT_EQ(At(3, 1).lightLevel, 0);    // the wall stays dark
    // Light moves along rows and columns only. A diagonal move past the wall would make this two
    // steps and level 14, not 13.
    EXPECT_EQ(At(4, 1).lightLevel, 13);   // around the wall: three steps
}

TEST_F(LightingTest, ColourIsPulledTowardTheLightByItsFalloff) {
    MakeGrid(Open(30, 1));
    generator->SetLightLevel(At(0, 0), 15, Color{1, 1, 1, 1});
    const Color c = At(4, 0).lightColor;  // four steps: intensity 12/15
    EXPECT_FLOAT_EQ(c.r, 0.8f);
    EXPECT_FLOAT_EQ(c.g, 0.8f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);

    // A second light keeps the higher level and blends the colour again.
    generator->SetLightLevel(At(8, 0), 3, Color{1, 0, 0, 1});
    EXPECT_EQ(At(7, 0).lightLevel, 9);
    EXPECT_FLOAT_EQ(At(7, 0).lightColor.g, 0.0f);
    // The source's own cell takes its level even when it was brighter.
    EXPECT_EQ(At(8, 0).lightLevel, 3);

    // A light of level 0 still colours its own cell, but spreads no further.
    generator->SetLightLevel(At(20, 0), 0, Color{0, 1, 0, 1});
    EXPECT_EQ(At(20, 0).lightColor, (Color{0, 1, 0, 1}));
    EXPECT_EQ(At(21, 0).lightLevel, 0);
}

TEST_F(LightingTest, LightMapPixelsFollowLevelGammaAndAmbientFloor) {
    MakeGrid({"..#", "..."});
    struct Case {
        int level;
        float gamma;
        int x, y;
        uint8_t red, alpha;
    };
    // Red is the level over 15, raised to 1 / gamma and scaled to 255, with levels under 3 lifted
    // to 3. Level 0 gives 0.2 * 255 = 51, and level 6 at gamma 2 gives 0.632 * 255, about 161.
    const Case cases[] = {
        {15, 1, 0, 0, 255, 255},
        {0, 1, 1, 0, 51, 255},   // the ambient floor: 3 / 15
        {15, 2, 0, 1, 255, 255},
        {6, 2, 1, 1, 161, 255},  // sqrt(0.4)
        {15, 1, 2, 0, 255, 0},   // a wall has no alpha
    };
    for (const Case& c : cases) {
        lighting.gamma = c.gamma;
        At(c.x, c.y).lightLevel = c.level;
        At(c.x, c.y).lightColor = Color{1, 1, 1, 1};
        generator->ApplyLighting();
        EXPECT_EQ(Pixel(c.x, c.y).r, c.red) << c.level << " gamma " << c.gamma;
        EXPECT_EQ(Pixel(c.x, c.y).a, c.alpha);
    }
    At(0, 0).lightColor = Color{0, 0, 0, 1};
    // The ambient floor lifts the level, not the colour: the cell's colour is multiplied in, so a
    // black cell stays at zero even at level 15.
    generator->ApplyLighting();
    EXPECT_EQ(Pixel(0, 0).r, 0);  // black stays black
    EXPECT_EQ(Published(), LevelManager::lightMap);
    EXPECT_EQ(RoomSize(), (engine::Vector4{3, 2, 0, 0}));
}

TEST_F(LightingTest, ResetPublishesAWhitePlaceholderAndDarkensCells) {
    MakeGrid(Open(4, 4));
    At(1, 1).lightLevel = 9;
    generator->ResetLighting();
    EXPECT_EQ(At(1, 1).lightLevel, 0);
    EXPECT_EQ(At(1, 1).lightColor, (Color{0, 0, 0, 1}));
    ASSERT_EQ(Published()->width(), 1);
    EXPECT_EQ(Published()->GetPixel(0, 0), (engine::Color32{255, 255, 255, 255}));
    // The size changes together with the texture, so the shader does not combine a one-pixel map
    // with the old room's dimensions.
    EXPECT_EQ(RoomSize(), (engine::Vector4{1, 1, 0, 0}));
}

TEST_F(LightingTest, TorchesStandOnDarkEdgeCellsAsTheChanceClimbs) {
    MakeGrid({
        "##########################",
        "#........................#",
        "##########################",
    });
    for (int x = 1; x < 25; ++x) LevelManager::edgeTiles.push_back(&At(x, 1));
    LevelManager::entrance = &At(1, 1);
    lighting.torchRandomMax = 1;
    // Torches are placed by reading the light already on the cells, so the entrance glow goes in
    // first and keeps the nearest torches away.
    generator->PlaceTorches();
    EXPECT_EQ(At(1, 1).lightLevel, 10);  // the entrance glows, no torch
    EXPECT_NE(At(1, 1).Tile, Cell::Tiles::Torch);
    // With certainty from the first chance, a torch stands wherever the light
    // has fallen to the threshold.
    std::vector<int> torches;
    for (int x = 1; x < 25; ++x)
        if (At(x, 1).Tile == Cell::Tiles::Torch) torches.push_back(x);
    // The glow of 10 has fallen to 3 eight steps on, at x = 9. The torch there lights the cells
    // after it, and the level is down to 3 again thirteen steps later, at x = 22, which fits a
    // torch level of 15.
    EXPECT_EQ(torches, (std::vector<int>{9, 22})) << Picture();
}

TEST_F(LightingTest, SecretWallsNeverGetATorch) {
    MakeGrid({"####", "#..#", "####"});
    At(1, 2).destructible = true;
    At(2, 2).isSpecial = true;
    // Both cells also have an ordinary wall above them, yet the destructible or special wall below
    // is enough to rule them out.
    LevelManager::edgeTiles = {&At(1, 1), &At(2, 1)};
    lighting.torchRandomMax = 1;
    random().ClearCalls();
    generator->PlaceTorches();
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y) EXPECT_NE(At(x, y).Tile, Cell::Tiles::Torch);
    // The cells are turned down before the chance is rolled, so secret walls do not shift the
    // draws that follow.
    EXPECT_TRUE(random().Calls().empty());
}

TEST_F(LightingTest, RelightReplaysSourcesAndTheGlows) {
    MakeGrid(Open(20, 20));
    LevelManager::entrance = &At(2, 2);
    generator->AddGlow(At(2, 2));
    PlaceTorch(15, 15, 8);
    // A relight starts from dark cells, so a glow has to be recorded with AddGlow or it would
    // vanish here. The two sources are 26 steps apart and do not reach each other.
    generator->UpdateLighting();
    EXPECT_EQ(At(2, 2).lightLevel, 10);  // the glow takes part in the relight
    EXPECT_EQ(At(15, 15).lightLevel, 8);
    EXPECT_EQ(Published()->width(), 20);
    EXPECT_EQ(RoomSize(), (engine::Vector4{20, 20, 0, 0}));
}

TEST_F(LightingTest, DestroyedAndOffGridSourcesAreSkipped) {
    MakeGrid(Open(10, 10));
    auto* gone = PlaceTorch(3, 3, 9);
    auto* away = PlaceTorch(5, 5, 9);
    // Moving a torch to the disabled position is how it is put away: it stays registered, but no
    // cell lies under it.
    away->transform()->SetPosition(LevelManager::DisabledPosition);
    world().Destroy(gone->gameObject());
    // Destruction is carried out at the end of the frame, so the Step is needed before the
    // relight. The generator still has the entry and must pass over it.
    Step();
    generator->UpdateLighting();
    EXPECT_EQ(At(3, 3).lightLevel, 0);
    EXPECT_EQ(At(5, 5).lightLevel, 0);
}

TEST_F(LightingTest, BlendStartsPublishedAndEndsOnTheNewMap) {
    MakeGrid(Open(8, 8));
    generator->ApplyLighting();
    auto before = LevelManager::lightMap;
    const auto startPixel = before->GetPixel(4, 4);
    PlaceTorch(4, 4, 15);
    generator->UpdateLightingOverTime(before, 0.5f);
    auto output = Published();
    // The blend writes into a texture of its own and leaves the starting map untouched, because it
    // reads from that map until it ends.
    ASSERT_NE(output, before);
    EXPECT_EQ(output, LevelManager::lightMap);
    EXPECT_EQ(output->GetPixel(4, 4), startPixel);  // published at once, from the start
    generator->Update();                            // no time has passed
    EXPECT_TRUE(generator->IsBlending());
    // Two updates of 0.25 make up the half second: the first stops halfway and the second lands
    // exactly on the new map.
    engine::Time::deltaTime = 0.25f;
    generator->Update();
    const auto mid = output->GetPixel(4, 4);
    EXPECT_GT(mid.r, startPixel.r);
    EXPECT_LT(mid.r, 255);
    generator->Update();
    EXPECT_FALSE(generator->IsBlending());
    EXPECT_EQ(output->GetPixel(4, 4).r, 255);
    // Time is shared by the whole program; left running, it would advance blends in later tests.
    engine::Time::deltaTime = 0;
}

TEST_F(LightingTest, OneBlendAtATimeEachFromTheLastOutput) {
    MakeGrid(Open(8, 8));
    generator->ApplyLighting();
    auto* torch = PlaceTorch(1, 1, 15);
    generator->UpdateLightingOverTime();
    auto first = LevelManager::lightMap;
    engine::Time::deltaTime = 0.125f;
    generator->Update();
    const auto halfway = first->GetPixel(1, 1);

    torch->ToggleState(false, false, false);
    generator->UpdateLightingOverTime();
    auto second = LevelManager::lightMap;
    // Starting from the picture on screen avoids a jump when a torch is switched again in the
    // middle of a fade.
    EXPECT_EQ(second->GetPixel(1, 1), halfway);  // starts from the running blend's output
    const auto frozen = first->GetPixel(1, 1);
    generator->Update();
    EXPECT_EQ(first->GetPixel(1, 1), frozen);    // the first blend no longer writes
    EXPECT_LT(second->GetPixel(1, 1).r, halfway.r);

    // A reset must also cancel the blend, or the next Update would write over the placeholder.
    generator->ResetLighting();
    EXPECT_FALSE(generator->IsBlending());
    generator->Update();
    EXPECT_EQ(Published()->width(), 1);  // the placeholder stays
    engine::Time::deltaTime = 0;
}

TEST_F(LightingTest, BlendFromAMapOfAnotherSizePublishesAtOnce) {
    MakeGrid(Open(8, 8));
    auto small = std::make_shared<engine::Texture2D>(3, 3);
    PlaceTorch(2, 2, 12);
    generator->UpdateLightingOverTime(small, 1.0f);
    // A 3 by 3 map has no matching pixel for each cell of an 8 by 8 one, so the fade is skipped
    // and the new map appears whole.
    EXPECT_FALSE(generator->IsBlending());
    EXPECT_EQ(Published()->width(), 8);
    EXPECT_EQ(Published()->GetPixel(2, 2).r, 204);  // level 12 of 15
}

TEST_F(LightingTest, LightMapsAreReused) {
    MakeGrid(Open(8, 8));
    std::set<engine::Texture2D*> seen;
    for (int i = 0; i < 20; ++i) {
        generator->UpdateLighting();
        seen.insert(Published().get());
        generator->UpdateLightingOverTime();
        // A full second ends the blend within one Update, so each round releases its textures
        // before the next begins.
        engine::Time::deltaTime = 1;
        generator->Update();
        seen.insert(Published().get());
    }
    engine::Time::deltaTime = 0;
    // Forty publications may use four textures at most, which keeps relights from allocating a new
    // one each time.
    EXPECT_LE(seen.size(), 4u);
}

TEST_F(LightingTest, TorchSwitchesItsLevelLookAndFlame) {
    auto* go = engine::GameObject::Create("Torch");
    auto* body = go->AddComponent<engine::Renderer>();
    auto* flame = go->AddComponent<engine::ParticleSystem>();
    auto* torch = go->AddComponent<game::Torch>();
    torch->meshRenderer = body;
    torch->particle = flame;
    torch->onMaterial = engine::Material::Create("Sprite", "lit");
    torch->offMaterial = engine::Material::Create("Sprite", "unlit");
    torch->onLightLevel = 12;
    torch->offLightLevel = 1;
    // Gives the flame live particles, so the count of zero below proves that switching off clears
    // them and does not merely stop new ones.
    flame->Emit(3);
    torch->ToggleState(false, false, true);
    EXPECT_EQ(torch->overwriteLevel, 1);
    EXPECT_EQ(body->sharedMaterial, torch->offMaterial);
    EXPECT_FALSE(flame->isPlaying());
    EXPECT_EQ(flame->particleCount(), 0);

    torch->EnableObject();  // left unlit: switched on
    EXPECT_EQ(torch->overwriteLevel, 12);
    EXPECT_EQ(body->sharedMaterial, torch->onMaterial);
    EXPECT_TRUE(flame->isPlaying());
    EXPECT_TRUE(torch->TorchEnabled && body->enabled());

    torch->DisableObject();
    EXPECT_FALSE(torch->TorchEnabled || body->enabled() || flame->isPlaying());
    // That position is off the grid, so a disabled torch also drops out of the next relight.
    EXPECT_EQ(go->transform()->position(), LevelManager::DisabledPosition);
}

TEST_F(LightingTest, CaveVariantDressesFogAndGodRays) {
    MakeGrid(Open(6, 6));
    auto* fog = engine::GameObject::Create("Fog")->AddComponent<engine::Renderer>();
    auto* rays = engine::GameObject::Create("Rays")->AddComponent<engine::Renderer>();
    rays->sharedMaterial = engine::Material::Create();
    cave.fogMaterial = engine::Material::Create("Fog");
    cave.godRaysColor = Color{0.2f, 0.4f, 0.6f, 0.5f};
    generator->fogMesh = fog;
    generator->godRaysRenderer = rays;
    generator->ApplyCaveVariant();
    EXPECT_EQ(fog->sharedMaterial, cave.fogMaterial);
    // Fog takes over the cave's material as a whole, while the rays keep their own and only have
    // its colour set.
    EXPECT_EQ(rays->sharedMaterial->GetColor(RoomGenerator::COLOR), cave.godRaysColor);
}

TEST_F(LightingTest, TorchAsksForARelightOnlyWhenTold) {
    game::GameEvent channel;
    auto* go = engine::GameObject::Create("Listener");
    // The listener is set up while inactive, so its event and response are in place when the
    // object becomes active.
    go->SetActive(false);
    auto* listener = go->AddComponent<game::GameEventListener>();
    int raised = 0;
    listener->Event = &channel;
    listener->Response = [&] { ++raised; };
    go->SetActive(true);
    auto* torch = engine::GameObject::Create("Torch")->AddComponent<game::Torch>();
    torch->updateLighting = &channel;
    torch->ToggleState(true, false, false);
    EXPECT_EQ(raised, 0);
    // The second argument asks for the relight. Passing false lets several torches be switched and
    // relit once afterwards.
    torch->ToggleState(false, true, false);
    EXPECT_EQ(raised, 1);
    torch->ManualUpdateLighting();
    EXPECT_EQ(raised, 2);
}

TEST_F(LightingTest, PlacedTorchTakesTheCavesLighting) {
    lighting.torchBrightness = 11;
    lighting.torchColor = Color{1, 0.5f, 0.25f, 1};
    auto* torch = engine::GameObject::Create("Torch")->AddComponent<game::Torch>();
    torch->ToggleState(true, false, false);
    generator->ConfigureTorch(*torch);
    EXPECT_EQ(torch->onLightLevel, 11);
    // The torch was already lit with its old level, so the new brightness must also reach the
    // level in use, not only the one for the next toggle.
    EXPECT_EQ(torch->overwriteLevel, 11);
    EXPECT_EQ(torch->lightColor, lighting.torchColor);
}

TEST_F(LightingTest, RevealingTheSecretRoomLightsItsTorch) {
    MakeGrid(Open(6, 6));
    generator->ApplyLighting();
    auto* torch = PlaceTorch(3, 3, 9);
    torch->ToggleState(false, false, false);
    generator->secretRoomTorch = torch;
    generator->RevealSecretRoom();
    EXPECT_TRUE(torch->IsOn());
    // The cell has its full level at once; only the texture fades, which is why the blend is still
    // running.
    EXPECT_EQ(At(3, 3).lightLevel, 9);
    EXPECT_TRUE(generator->IsBlending());
}

}  // namespace
}  // namespace generation_test
