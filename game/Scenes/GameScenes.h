#pragma once

namespace game {

// Registers every scene of the game with the world, in build order.
void RegisterGameScenes();

// The scene the application starts on.
inline constexpr const char* BootSceneName = "Boot";

}  // namespace game
