#pragma once
// Sets one parameter of the ambience (or a global one) from configured
// responses: Trigger() sets the first value, TriggerReset() the second.
#include <string>

#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"

namespace game {

class AmbienceParameterModifier : public engine::Behaviour {
public:
    std::string parameterName;
    engine::Vector2 parameterValues;  // x: Trigger, y: TriggerReset
    float defaultValue = 1;
    bool global = false;

    void Start() override { Set(defaultValue); }
    void Trigger() { Set(parameterValues.x); }
    void TriggerReset() { Set(parameterValues.y); }

private:
    void Set(float value);
};

}  // namespace game
