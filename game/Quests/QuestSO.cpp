#include "game/Quests/QuestSO.h"

#include "engine/assets/AssetRegistry.h"
#include "game/Variables/TimeVariable.h"

namespace game {

void QuestSO::Describe(engine::FieldVisitor& v) {
    v.Field("active", active);
    v.Field("order", order);
    v.Field("completed", completed);
    v.Field("progress", progress);
    v.Field("currentQuestIndex", currentQuestIndex);
    v.Field("currentVariantIndex", currentVariantIndex);
    v.Field("refreshTarget", refreshTarget);
}

QUELMIRE_REGISTER_ASSET(AbilityQuest)
QUELMIRE_REGISTER_ASSET(EnemyQuest)
QUELMIRE_REGISTER_ASSET(FloorQuest)
QUELMIRE_REGISTER_ASSET(SmeltQuest)
QUELMIRE_REGISTER_ASSET(TilesQuest)

}  // namespace game
