#pragma once
// A wall torch: a pooled light source that can be switched on and off.
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "game/Generation/IPoolable.h"
#include "game/Generation/LightSource.h"

namespace game {

class GameEvent;
class LightingSettingsSO;

class Torch : public LightSource, public IPoolable {
public:
    // Configured.
    engine::Handle<engine::ParticleSystem> particle;
    engine::Handle<engine::Renderer> meshRenderer;
    std::shared_ptr<engine::Material> onMaterial;
    std::shared_ptr<engine::Material> offMaterial;
    GameEvent* updateLighting = nullptr;
    int onLightLevel = 0;
    int offLightLevel = 0;

    bool TorchEnabled = true;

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
