#pragma once
// The special-room templates, one per room kind (the ore room has none), and
// the bomb and spawner templates they place.
#include <string>

namespace game {

class SpecialRoomTemplates {
public:
    static constexpr const char* BombRoom = "BombRoom";
    static constexpr const char* MemoryRoom = "MemoryRoom";
    static constexpr const char* StealthRoom = "StealthRoom";
    static constexpr const char* AmbushRoom = "AmbushRoom";
    static constexpr const char* GemRoom = "GemRoom";
    static constexpr const char* FinalGemRoom = "FinalGemRoom";
    static constexpr const char* TutorialRoom = "TutorialRoom";
    static constexpr const char* Bomb = "Bomb";
    static constexpr const char* AmbushSpawner = "AmbushSpawner";
    static constexpr const char* StealthGhost = "StealthGhostExtra";

    // A name content may give as a room's template.
    static bool IsRoomTemplate(const std::string& name);
    // Registers every template once (again after a registry reset).
    static void Register();
};

}  // namespace game
