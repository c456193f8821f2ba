#pragma once
// A post-processing volume: the profile of effects the camera's picture goes
// through. The software renderer draws none of them; the profile is state the
// game chooses and tests read.
#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"

namespace engine {

struct VolumeProfile {
    std::string name;
};

class Volume : public Behaviour {
public:
    std::shared_ptr<VolumeProfile> profile;
};

}  // namespace engine
