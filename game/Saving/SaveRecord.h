#pragma once
// The save document as plain values: what the reader produces from a file and
// what the writer turns into text. It is the throwaway record a load repairs
// and merges into the live assets; nothing in it points at a live asset.
//
// std::optional marks what the document may lack or hold as null: an empty
// optional is "missing" for the repair rules.
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "game/Achievements/AchievementAdditionalData.h"
#include "game/Achievements/AchievementState.h"
#include "game/Camp/Shop/ShopItemData.h"
#include "game/Effects/EffectData.h"
#include "game/Effects/EffectTypes.h"
#include "game/Managers/LevelManager.h"
#include "game/Saving/SaveFieldTable.h"
#include "game/Saving/TutorialStatesValues.h"
#include "game/Settings/GameSettings.h"
#include "game/Unlockables/PotionSO.h"
#include "game/Unlockables/StatSO.h"

namespace game::save {

using Date = engine::DateTime;
using Text = std::optional<std::string>;  // a StringVariable may hold none
// Insertion-ordered dictionaries: entries keep the document's order.
template <class K, class V>
using Dict = nlohmann::ordered_map<K, V>;

struct InventoryEntry {
    int count = 0;
    bool viewed = false;
    bool operator==(const InventoryEntry&) const = default;
};

struct StatEntry {
    int statIndex = 0;
    bool operator==(const StatEntry&) const = default;
};

struct PotionEntry {
    bool HasUsed = false;
    int tier = 1;
    int TimeRemaining = 0;
    bool operator==(const PotionEntry&) const = default;
};

struct ShopPanel {
    std::vector<ShopItemData> itemSelection;
    std::optional<Date> refreshTime;  // null: the shop has none
};

struct Shop {
    std::optional<ShopPanel> Value;
};

// The five quest kinds, the only classes "$type" may name.
enum class QuestKind { AbilityQuest, EnemyQuest, FloorQuest, SmeltQuest, TilesQuest };
const char* QuestKindName(QuestKind kind);
std::optional<QuestKind> QuestKindFromName(const std::string& className);
// The module name written after the class name in "$type".
inline constexpr const char* kQuestModuleName = "Quelmire";

struct Quest {
    QuestKind kind = QuestKind::AbilityQuest;
    bool active = false;
    int order = 0;
    bool completed = false;
    int progress = 0;
    int currentQuestIndex = 0;
    int currentVariantIndex = 0;
    std::optional<Date> refreshTarget;
};

using Counters = std::array<std::optional<int>, AchievementAdditionalData::kCount>;

struct Achievements {
    Dict<std::string, std::optional<AchievementState>> achievementStates;
    std::optional<Counters> additionalData;
};

struct Skills {
    Dict<std::string, bool> skillStates;
};

struct Dialogue {
    bool hasViewed = false;
};

struct Effects {
    Dict<EffectTypes, std::optional<EffectData>> effectStates;
};

// The 11 story flags in their saved order.
struct Story {
    static constexpr int kCount = 11;
    static constexpr const char* kNames[kCount] = {
        "hasSeenIntro",      "hasSeenTutorial",   "hasSeenBlacksmith",     "hasFinishedBlacksmith",
        "hasSeenShopkeeper", "hasFinishedShopkeeper", "hasFinishedIntro",  "hasSeenWitchIntro",
        "hasOpenedVoidEntrance", "hasWatchedEnding", "hasCompletedBombRoom",
    };
    std::array<std::optional<bool>, kCount> flags;
    bool Validate() const;
    TutorialStatesValues AsValues() const;
};

// What the document holds for each member of the table.
using InventoryDict = Dict<std::string, InventoryEntry>;
using StatsDict = Dict<StatSO::StatTypes, std::optional<StatEntry>>;
using FlagList = std::vector<std::optional<bool>>;
using IntList = std::vector<std::optional<int>>;
using QuestEntries = std::vector<std::optional<Quest>>;
using FloorsDict = Dict<LevelManager::CaveVariants, int>;
using PotionsDict = Dict<PotionSO::PotionType, std::optional<PotionEntry>>;
using DialogueEntries = std::vector<std::optional<Dialogue>>;

// One optional per member of the save field table; an empty optional is
// "missing" for the repair.
struct SaveRecord {
    bool isValidData = false;
#define QUELMIRE_RECORD_MEMBER(name, Live, init, Value, Handler, warning) std::optional<Value> name;
    QUELMIRE_SAVE_FIELDS(QUELMIRE_RECORD_MEMBER)
#undef QUELMIRE_RECORD_MEMBER

    // Not saved: the settings are the defaults (a new game, or a file whose
    // settings the repair rebuilt), so the merge keeps the device-bound ones.
    bool settingsAreDefaults = false;
};

}  // namespace game::save
