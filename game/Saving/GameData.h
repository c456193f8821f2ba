#pragma once
// The save record: points at the shared assets that hold the player's
// progress, writes them as one JSON document (with a backup of the previous
// good file), reads it back, repairs it and merges it into those assets, and
// starts new games. Loading never replaces a live asset.
#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Event.h"
#include "game/Saving/DefaultSettings.h"
#include "game/Saving/SaveRecord.h"
#include "game/Saving/SavedCaves.h"
#include "game/Saving/StoryStates.h"
#include "game/Unlockables/PotionSO.h"
#include "game/Unlockables/StatSO.h"

namespace game {

class AchievementDatabase;
class BoolVariable;
class DialogueSO;
class EffectsDatabase;
class GameEvent;
class GameSettings;
class IntVariable;
class Inventory;
class QuestSO;
class SaveWriter;
class ShopDataScriptableObject;
class SkillsDatabase;
class StringVariable;
class TimeVariable;

class GameData : public engine::DataAsset {
    QUELMIRE_ASSET(GameData)
public:
    // --- configured, not saved ---
    bool disableSaving = false;
    std::string saveDirName = "Saves";
    std::string saveFileName = "SaveData.json";
    std::string backupFileExtension = ".bak";
    GameEvent* onStartNewGame = nullptr;
    DefaultSettings defaultSettings;

    // --- saved, in file order: declared by the save field table ---
    using StatMap = std::map<StatSO::StatTypes, StatSO*>;
    using CaveFlags = std::array<BoolVariable*, 5>;
    using QuestList = std::vector<QuestSO*>;
    using FloorMap = std::map<LevelManager::CaveVariants, int>;
    using IntVarList = std::vector<IntVariable*>;
    using BoolVarList = std::vector<BoolVariable*>;
    using PotionMap = std::map<PotionSO::PotionType, PotionSO*>;
    using DialogueList = std::vector<DialogueSO*>;
#define QUELMIRE_LIVE_MEMBER(name, Live, init, Value, Handler, warning) Live name = init;
    QUELMIRE_SAVE_FIELDS(QUELMIRE_LIVE_MEMBER)
#undef QUELMIRE_LIVE_MEMBER

    // Tells the player about their save (files kept aside, a failed save).
    static inline engine::Event<const std::string&> OnPlayerNotice;
    // The application's version text, stamped on every save.
    static std::string& ApplicationVersion();

    bool IsValidData() const { return isValidData; }
    void SetIsValidData(bool value) { isValidData = value; }

    // --- paths ---
    std::string GetDataPath() const;
    std::string GetSavePath() const;
    std::string GetFullPath(const std::string& dataFileName) const;
    std::string GetFullSavePath() const { return GetFullPath(saveFileName); }
    std::string GetBackupPath() const { return GetFullSavePath() + backupFileExtension; }

    bool IsCaveUnlocked(LevelManager::CaveVariants variant) const;

    // Stamps and writes the live record. False when it was refused.
    bool SaveGame();
    // Serialises `data` here and hands the text to the writer thread, which
    // writes a temp file, reads it back and verifies it, makes the previous
    // good file the backup and renames it into place; any failure leaves the
    // old files untouched. False when nothing was handed over. What the write
    // came to is reported on the main thread by WaitForWriter or PollWriter.
    bool SaveFile(GameData& data);
    // Blocks until the writer has nothing left to do (at most `limit`) and
    // reports what it finished. True when it is idle and the last write held.
    bool WaitForWriter(std::chrono::milliseconds limit = kReaderWait);
    // Reports finished writes without waiting (once a frame).
    void PollWriter();
    bool WriterIdle() const;
    bool LastSaveSucceeded() const { return lastWriteOk; }
    // Wall time of the last finished write on the writer thread.
    double LastWriteSeconds() const { return lastWriteSeconds; }
    // How long a reader of the save file waits for the writer.
    static constexpr std::chrono::milliseconds kReaderWait{10000};
    void LoadGame();
    // Reads and checks the save file (rolling the backup in when allowed).
    void LoadFile(std::optional<save::SaveRecord>& data, bool allowRestore);
    // Parses a document without any check; throws save::SaveReadError.
    save::SaveRecord LoadFromJson(const std::string& json) const;
    void LoadFromJsonIntoAsset(const std::string& json);
    bool AttemptBackupRollback(const std::string& fullPath);
    void NewGame(bool callback = true);

    // Repairs a loaded record (never the live one): fills every missing
    // top-level part with a default, logging a warning for each.
    void ValidateData(save::SaveRecord& checkData) const;
    // Merges values into `data`'s live assets, member by member in file order.
    static void SetGameData(GameData& data, save::SaveRecord& values);
    void CopyData(const GameData& copyData);
    // The live values as a document record.
    save::SaveRecord Snapshot() const;

    // The text of the last save that was written and verified.
    std::string LastVerifiedText() const;

    // An older desktop save location: there is none to migrate on this platform.
    void TryMigrateMacSave() {}
    std::string GetOldMacPath() const { return {}; }

    // Moves the file (or whatever sits) at `path` aside as
    // `path + suffix + <time>`; gives the new name, or empty when it stayed.
    std::string KeepAside(const std::string& path, const char* suffix = ".corrupt-");

    void Describe(engine::FieldVisitor& v) override;

private:
    // Parses and checks a text; gives the reason when it is not a valid save.
    std::optional<std::string> Unreadable(const std::string& text) const;

    bool isValidData = false;
    // The live record came from a file that loaded (or from a new game that
    // kept every earlier file aside); only then may a save push a file it did
    // not write itself out of the backup.
    bool descendsFromLoad = false;
    std::shared_ptr<SaveWriter> writer;  // made at the first save
    bool lastWriteOk = false;
    double lastWriteSeconds = 0;
    void DeliverWrites();
    std::vector<std::string> keptAside;  // files kept aside since the last load began
};

}  // namespace game
