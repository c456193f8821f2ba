#pragma once
// The templates of the cave's placed objects, drops and floating text, by
// name. Register() adds them all to the template registry.
namespace engine {
class GameObject;
}

namespace game {

class CaveTemplates {
public:
    static constexpr const char* Wall = "Wall";
    static constexpr const char* Tile = "Tile";
    static constexpr const char* Chest = "Chest";
    static constexpr const char* Torch = "Torch";
    static constexpr const char* Entrance = "Entrance";
    static constexpr const char* Exit = "Exit";
    static constexpr const char* Lever = "Lever";
    static constexpr const char* Drop = "Drop";
    static constexpr const char* TextPopup = "TextPopup";
    static constexpr const char* Healthbar = "Healthbar";
    static constexpr const char* TileBreak = "TileBreak";
    static constexpr const char* WallRubble = "WallRubble";
    static constexpr const char* SpecialWallPillar = "SpecialWall Pillar";
    static constexpr const char* SpecialWallCrystal = "SpecialWall Crystal";

    // Idempotent: a second call leaves the registered templates as they are.
    static void Register();

    static void BuildWall(engine::GameObject& root);
    // The cave's one break effect, shared by every tile: sparks, pieces,
    // shockwave and smoke under one root.
    static void BuildTileBreak(engine::GameObject& root);
    // The rubble of a broken wall, likewise one for the cave.
    static void BuildWallRubble(engine::GameObject& root);
    static void BuildChest(engine::GameObject& root);
    static void BuildTorch(engine::GameObject& root);
    static void BuildEntrance(engine::GameObject& root);
    static void BuildExit(engine::GameObject& root);
    static void BuildLever(engine::GameObject& root);
    static void BuildDrop(engine::GameObject& root);
    static void BuildTextPopup(engine::GameObject& root);
    // A hit tile's bar, on its own world-space canvas above the tile.
    static void BuildHealthbar(engine::GameObject& root);
    static void BuildSpecialWall(engine::GameObject& root, const char* sprite);
};

}  // namespace game
