#pragma once
// A tile the player can aim at and use (chests, exits, levers, minable tiles).
#include "game/Generation/ITile.h"

namespace game {

class Cell;
class PlayerInteract;

class ITileInteractable : public ITile {
public:
    // The player uses the tile standing on `cell`.
    virtual void OnInteract(Cell* cell, PlayerInteract* playerInteract) = 0;
    virtual void OnHover() = 0;
    virtual void OnStopHover() = 0;
};

}  // namespace game
