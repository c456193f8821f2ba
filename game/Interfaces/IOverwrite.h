#pragma once
// An object laid over a minable tile (the bomb of the bomb room, the cover
// bush) is told which tile it covers.
namespace game {

class TileDestroyable;

namespace Interfaces {

class IOverwrite {
public:
    virtual ~IOverwrite() = default;
    virtual void Init(TileDestroyable* original) = 0;
};

}  // namespace Interfaces
}  // namespace game
