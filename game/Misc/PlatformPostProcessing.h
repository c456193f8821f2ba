#pragma once
// Starts the picture on the light post-processing profile; the heavy one is
// kept for platforms that can afford it.
#include <memory>

#include "engine/render/Volume.h"
#include "engine/scene/Behaviour.h"

namespace game {

class PlatformPostProcessing : public engine::Behaviour {
public:
    engine::Volume* volume = nullptr;
    std::shared_ptr<engine::VolumeProfile> highQuality;
    std::shared_ptr<engine::VolumeProfile> lowQuality;

    void Awake() override;
};

}  // namespace game
