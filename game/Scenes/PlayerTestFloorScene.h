#pragma once

namespace game {

// The player alone on a small hand-made floor (until the cave scene exists).
inline constexpr const char* PlayerTestFloorSceneName = "PlayerTestFloor";
void BuildPlayerTestFloorScene();

class Player;
// The player, its camera rig and who answers the player's channels (hearts,
// bonus hearts, abilities, contact hits, power rocks, timed boosts). The
// scene adds its own floor-start and game-end answers.
Player* AddPlayerToScene();

}  // namespace game
