#pragma once
// The developer's build overlay: version, the run's seed, device and system
// (and, for formats that ask, the floor settings and the speed multiplier).
// Hidden at creation; shown only while its object is active.
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"

namespace game {

class FloatVariable;

class BetaInfo : public engine::Behaviour {
public:
    engine::Handle<engine::Text> textObj;
    std::string textFormat = "Version {0} \n Seed: {1} \n Device: {2} \n OS: {3}";
    FloatVariable* speedMultiplier = nullptr;

    void Awake() override;
    void Update() override;
    std::string Format() const;

private:
    std::string device, system;
};

}  // namespace game
