/*
 * Counts completed floors through the static level event, one step per floor.
 */
#include "game/Quests/FloorQuest.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/text/Localization.h"

namespace game {

void FloorQuest::OnBegin() {
    // Makes a second begin replace the subscription; otherwise one floor would count twice.
    counting.Clear();
    counting += LevelManager::OnCompleteFloorStatic.Subscribe([this] { IncreaseProgress(1); });
}

void FloorQuest::OnEnd() { counting.Clear(); }

std::string FloorQuest::GetDesc() const {
    return engine::Localization::Format(QuestDesc(), {std::to_string(Target())});
}

void FloorQuest::Describe(engine::FieldVisitor& v) {
    // Keeps the fields of the base quest described along with the icon.
    QuestSO::Describe(v);
    v.Field("floorIcon", floorIcon);
}

QUELMIRE_REGISTER_ASSET(FloorQuest)

}  // namespace game
