#pragma once
// A second, self-contained save keeper: one plain record in
// <data folder>/playerdata with a backup, read at every scene load and handed
// to every ISave behaviour, collected from them and written when the game
// quits. Writes are atomic; the backup is refreshed only from a file that read
// back whole; reads go into a copy, so a bad file never clobbers the record.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/Saving/SaveRecord.h"

namespace game {

class ISave;

class SavingManager : public engine::Behaviour {
public:
    static SavingManager* Instance() { return instance.Get(); }

    // Configured.
    bool disableSaving = false;
    std::string saveFileName = "playerdata.json";
    std::string backupFileExtension = ".bak";

    std::optional<save::SaveRecord> gameData;
    std::vector<ISave*> savingObjects;
    std::string dataDirPath;
    std::string saveDirPath;

    // Writes `data` to the save file and, once it has read back whole, copies
    // it over the backup. False (with an error logged) when nothing was
    // written, also while saving is disabled.
    bool SaveFile(const save::SaveRecord& data);
    void OnSceneLoaded();

    std::string GetFullPath(const std::string& dataFileName) const;
    std::string BackupPath() const { return GetFullPath(saveFileName) + backupFileExtension; }

    void Awake() override;
    void OnEnable() override;
    void OnApplicationQuit() override;

    static void ResetStatics();

private:
    void NewGame();
    void LoadGame();
    void SaveGame();
    void LoadFile(std::optional<save::SaveRecord>& data, bool backup);
    bool AttemptBackupRollback(const std::string& fullPath);
    void FindAllSavingObjects();

    static inline engine::Handle<SavingManager> instance;
};

}  // namespace game
