#pragma once
// A wall torch: a pooled light source that can be switched on and off. Its
// flame and body stand in as plain state until the cave's renderers exist.
#include <string>

#include "game/Generation/IPoolable.h"
#include "game/Generation/LightSource.h"

namespace game {

class GameEvent;
class LightingSettingsSO;

class Torch : public LightSource, public IPoolable {
public:
    // Configured.
    std::string onMaterial;
    std::string offMaterial;
    GameEvent* updateLighting = nullptr;
    int onLightLevel = 0;
    int offLightLevel = 0;

    bool TorchEnabled = true;

    // What the flame and body show.
    bool flamePlaying = false;
    bool bodyVisible = true;
    std::string bodyMaterial;
    int particleClears = 0;

    void ToggleState(bool value, bool raiseEvent, bool clearParticles);
    void EnableObject();
    void DisableObject() override;
    void ManualUpdateLighting();
    // Takes the lit level and colour of the cave's lighting; a lit torch
    // shines with them at once.
    void ApplyLightingSettings(const LightingSettingsSO& settings);
    bool IsOn() const { return isOn; }

private:
    bool isOn = false;
};

}  // namespace game
