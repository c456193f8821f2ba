#pragma once
// Switches the information screen's masks and interface particles with the
// screen, so the hidden screen costs no clipping or particle work.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIParticleSystem.h"

namespace game {

class InformationUIInitialiser : public engine::Behaviour {
public:
    std::vector<engine::Handle<engine::RectMask2D>> rectMasks;
    engine::Handle<engine::Transform> achievementRoot;
    // Found under achievementRoot at creation.
    std::vector<engine::Handle<engine::UIParticleSystem>> uiParticles;

    void Awake() override;
    void Opened();
    void Closed();

private:
    void Switch(bool on);
};

}  // namespace game
