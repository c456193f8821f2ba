#pragma once
// The trap and bush templates of the Dungeon and Jungle caves.
#include <string>

namespace game {

class GimmickTemplates {
public:
    static constexpr const char* SawBlade = "SawBlade";
    static constexpr const char* ExplosiveBarrel = "ExplosiveBarrel";
    static constexpr const char* DartTrap = "DartTrap";
    static constexpr const char* TrapBush = "TrapBush";
    static constexpr const char* GasBush = "GasBush";
    static constexpr const char* CoverBush = "CoverBush";

    // A name content may give as a trap's template.
    static bool IsGimmickTemplate(const std::string& name);
    // Registers every template once (again after a registry reset).
    static void Register();
};

}  // namespace game
