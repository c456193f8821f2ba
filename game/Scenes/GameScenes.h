#pragma once

#include <string>
#include <vector>

namespace game {

// Registers every scene of the game with the world, in build order.
void RegisterGameScenes();
// The names RegisterGameScenes registers, in build order.
const std::vector<std::string>& GameSceneNames();

// The scene the application starts on.
inline constexpr const char* BootSceneName = "Boot";

}  // namespace game
