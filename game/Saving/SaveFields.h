#pragma once
// Walks the save field table (SaveFieldTable.h) for every job the record has:
// snapshot of the live assets, writing and reading the document, the repair,
// a new game's values, the merge into the live assets and content loading.
// Each member goes through the handler its row names; nothing here is written
// out per member.
#include <nlohmann/json.hpp>
#include <string>

#include "game/Saving/SaveRecord.h"

namespace engine {
class FieldVisitor;
}

namespace game {

class GameData;

class SaveFields {
public:
    static save::SaveRecord Snapshot(const GameData& live);
    // The document's text, in the save layout.
    static std::string Write(const save::SaveRecord& record);
    // Fills a record from a parsed document; throws save::SaveReadError.
    static save::SaveRecord Read(const nlohmann::ordered_json& document, const GameSettingsValues& settingsDefaults);
    // Fills every missing member with its default, logging the row's warning.
    static void Repair(save::SaveRecord& record, const GameData& live);
    static save::SaveRecord NewGame(const GameData& live);
    static void Merge(GameData& live, save::SaveRecord& record);
    static void Describe(GameData& live, engine::FieldVisitor& v);
};

}  // namespace game
