#pragma once
// Announces collected powerups through a fixed set of popups: showing ones
// fade out and the first free one shows the new powerup.
#include <vector>

#include "engine/scene/Behaviour.h"

namespace game {

class AudioEventSO;
class PowerupUIPopup;
struct PowerupData;

class PowerupUIManager : public engine::Behaviour {
public:
    std::vector<PowerupUIPopup*> popups;
    AudioEventSO* powerupSound = nullptr;

    void NewPowerup(PowerupData data);
    void Start() override;
};

}  // namespace game
