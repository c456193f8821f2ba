#pragma once
// The skill tree's detail panel. For now only its purchase news: raised after
// a skill is bought (the achievements and the story listen).
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"

namespace game {

class SkillSO;

class SkillUnlockPanel : public engine::Behaviour {
public:
    static inline engine::Event<> OnSkillBoughtStatic;
    static inline engine::Event<SkillSO*> OnSkillBoughtStaticParam;
};

}  // namespace game
