#pragma once
// One difficulty of a quest target: how many, and the rewards.
#include "engine/assets/FieldVisitor.h"

namespace game {

class ItemScriptableObject;

struct QuestVariant {
    int target = 1;
    int coinReward = 0;
    bool extraReward = false;
    ItemScriptableObject* extraItem = nullptr;
    int extraCount = 0;
    void Describe(engine::FieldVisitor& v);
};

}  // namespace game
