#pragma once
// Something that gives light: the lighting replays every registered source
// when it recomputes the floor's light.
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "game/Generation/ITile.h"

namespace game {

class LightSource : public engine::Behaviour, public ITile {
public:
    engine::Color lightColor{1, 1, 1, 1};
    int overwriteLevel = 0;

    engine::GameObject* GetGameObject() override { return gameObject(); }
    void SetLightLevel(int level) { overwriteLevel = level; }
};

}  // namespace game
