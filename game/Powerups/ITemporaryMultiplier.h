#pragma once
// The key of a timed boost: the asset that gave it (one boost per asset).
namespace game {

class ITemporaryMultiplier {
public:
    virtual ~ITemporaryMultiplier() = default;
};

}  // namespace game
