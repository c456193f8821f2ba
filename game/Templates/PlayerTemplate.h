#pragma once
// The player's object tree and its camera rig, wired to the shared content
// assets. The scene builder links the two and places the listeners.
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

class Player;
class PlayerCamera;

class PlayerTemplate {
public:
    static constexpr const char* PlayerName = "Player";
    static constexpr const char* CameraRigName = "PlayerCameraRig";

    // Builds the player under `root` (its hub, tools, health, abilities,
    // inputs, sprite and tool animators).
    static void BuildPlayer(engine::GameObject& root);
    // Builds the main camera with the follow camera that PlayerCamera drives.
    static void BuildCameraRig(engine::GameObject& root);
    // Points the camera at the player and the player at the camera.
    static void Link(Player& player, PlayerCamera& camera);
    static void Register();
    // The blast's shot (levels 1 and 2; the second pierces).
    static const engine::Template& BlastShot(bool piercing);
};

}  // namespace game
