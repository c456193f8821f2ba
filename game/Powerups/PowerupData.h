#pragma once
// A collected powerup, for the HUD's powerup indicators.
namespace game {

class PowerupSO;

struct PowerupData {
    PowerupSO* powerup = nullptr;
};

}  // namespace game
