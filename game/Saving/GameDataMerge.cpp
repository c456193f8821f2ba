// Repair of a loaded record and its merge into the live assets; both walk the
// save field table.
#include "game/Saving/GameData.h"
#include "game/Saving/SaveFields.h"

namespace game {

void GameData::ValidateData(save::SaveRecord& checkData) const { SaveFields::Repair(checkData, *this); }

void GameData::SetGameData(GameData& data, save::SaveRecord& values) { SaveFields::Merge(data, values); }

}  // namespace game
