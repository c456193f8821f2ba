/*
 * Counts kills of one kind of creature while the quest runs, and accepts a creature as target when
 * its cave is open.
 */
#include "game/Quests/EnemyQuest.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/text/Localization.h"
#include "game/Enemy/Enemy.h"
#include "game/Enemy/EnemyAttributesScriptableObject.h"

namespace game {

EnemyAttributesScriptableObject* EnemyQuest::EnemyType() const { return TypeAs<EnemyAttributesScriptableObject>(); }

void EnemyQuest::OnBegin() {
    counting.Clear();
    counting += Enemy::OnEnemyKilledStatic.Subscribe([this](EnemyAttributesScriptableObject* killed) {
        // Compares the shared attributes asset, so different creatures built from the same asset
        // count alike.
        if (killed && killed == EnemyType()) IncreaseProgress(1);
    });
}

void EnemyQuest::OnEnd() { counting.Clear(); }

bool EnemyQuest::CheckQuestValid(IQuestable* checkType) const {
    // A null target or one of another type gives null here, and the quest is then not valid.
    auto* enemy = dynamic_cast<EnemyAttributesScriptableObject*>(checkType);
    return enemy && CaveOpen(enemy->caveVariant);
}

std::string EnemyQuest::GetIcon() const {
    EnemyAttributesScriptableObject* e = EnemyType();
    return e ? e->enemyIcon.name.str() : std::string();
}

std::string EnemyQuest::GetDesc() const {
    EnemyAttributesScriptableObject* e = EnemyType();
    // The count comes before the plural name, the reverse of the ability quest, so the localized
    // texts have to match this order.
    return engine::Localization::Format(QuestDesc(), {std::to_string(Target()), e ? e->NamePlural() : std::string()});
}

QUELMIRE_REGISTER_ASSET(EnemyQuest)

}  // namespace game
