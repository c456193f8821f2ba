#pragma once
// The witch's brewing panel. For now only its brewing news, raised before the
// brewed time is added (the achievements and the story listen).
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"

namespace game {

class PotionSO;

class PotionUnlockPanel : public engine::Behaviour {
public:
    static inline engine::Event<> OnBrewPotionStatic;
    static inline engine::Event<PotionSO*> OnBrewPotionStaticParam;
};

}  // namespace game
