#pragma once
// Hands a material the pause: its custom-time keyword while paused, and the
// real time as the global "globalCustomTime" vector.
#include <memory>

#include "engine/core/Vector.h"
#include "engine/material/Material.h"
#include "engine/scene/Behaviour.h"

namespace game {

class MaterialCustomPause : public engine::Behaviour {
public:
    static constexpr const char* Keyword = "TIMEISCUSTOM_ON";
    static constexpr const char* GlobalTime = "globalCustomTime";
    std::shared_ptr<engine::Material> material;
    engine::Vector4 timeVector;

    void SetPause(bool value);
    void Awake() override;
};

}  // namespace game
