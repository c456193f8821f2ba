#pragma once
// The ore room: its layout and generation settings make the floor; it keeps
// the orientation it was placed with.
#include "game/Generation/SpecialRoomPrefab.h"

namespace game {

class OreRoom : public SpecialRoomPrefab {
public:
    void Setup() override {}
};

}  // namespace game
