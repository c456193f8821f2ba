#pragma once
// An object that lives on a cell for one floor (the base of the traps).
#include "game/Tiles/TileGeneric.h"

namespace game {

class TileTemporary : public TileGeneric {
public:
    virtual void Init() {}
    // Destroys the object.
    void Remove();
};

}  // namespace game
