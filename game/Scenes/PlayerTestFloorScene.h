#pragma once

namespace game {

// The player alone on a small hand-made floor (until the cave scene exists).
inline constexpr const char* PlayerTestFloorSceneName = "PlayerTestFloor";
void BuildPlayerTestFloorScene();

}  // namespace game
