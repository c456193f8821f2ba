#pragma once
// One possible target of a quest (an ability, creature, item or tile; the
// floor quest ignores it), its draw weight and its difficulty variants.
#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "game/Interfaces/IQuestable.h"
#include "game/Quests/QuestVariant.h"

namespace game {

struct QuestData {
    IQuestable* type = nullptr;
    int weight = 100;
    std::vector<QuestVariant> questVariants;
    void Describe(engine::FieldVisitor& v);
};

}  // namespace game
