#pragma once

#include <string>
#include <vector>

namespace game {

// Registers every scene of the game with the world, in build order:
// Boot, Title, IntroVoid, IntroOffice, Camp, Cave, Ending.
void RegisterGameScenes();
// The names RegisterGameScenes registers, in build order.
const std::vector<std::string>& GameSceneNames();

inline constexpr const char* BootSceneName = "Boot";
inline constexpr const char* TitleSceneName = "Title";
inline constexpr const char* IntroVoidSceneName = "IntroVoid";
inline constexpr const char* IntroOfficeSceneName = "IntroOffice";
inline constexpr const char* CampSceneName = "Camp";
inline constexpr const char* CaveSceneName = "Cave";
inline constexpr const char* EndingSceneName = "Ending";

}  // namespace game
