/*
 * Keeps one save record in step with a file and its backup: each scene load collects the ISave
 * objects, reads the record and hands it to them, and quitting gathers it back and writes it.
 * Reading and writing share LoadFile, which falls back to the backup once when the main file
 * fails. Awake must run first, because it sets the folder that the paths are built from.
 */
#include "game/Saving/SavingManager.h"

#include <cstdio>

#include "engine/core/Clock.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PersistentSingleton.h"
#include "engine/scene/World.h"
#include "game/Interfaces/ISave.h"
#include "game/Saving/SaveJson.h"

namespace game {

using engine::Files;
using engine::Log;

QUELMIRE_STATIC_RESET(SavingManager) { SavingManager::ResetStatics(); }

void SavingManager::ResetStatics() { instance.Reset(); }

void SavingManager::Awake() {
    // A duplicate that cannot claim the slot leaves here with its paths unset.
    if (!engine::ClaimPersistentSingleton(this, instance)) return;
    if (disableSaving) Log::Warning("SAVING IS DISABLED");
    dataDirPath = Files::DataPath();
    saveDirPath = Files::Join(dataDirPath, "playerdata");
}

void SavingManager::OnEnable() {
    enabledSubscriptions += engine::World::Get().sceneLoaded.Subscribe([this](engine::Scene, engine::LoadSceneMode) { OnSceneLoaded(); });
}

void SavingManager::OnApplicationQuit() { SaveGame(); }

void SavingManager::OnSceneLoaded() {
    // The list must be refilled before loading, since LoadGame hands the record only to objects in
    // it.
    FindAllSavingObjects();
    LoadGame();
}

void SavingManager::FindAllSavingObjects() {
    savingObjects = engine::World::Get().FindObjectsOfType<ISave>(true);
}

std::string SavingManager::GetFullPath(const std::string& dataFileName) const { return Files::Join(saveDirPath, dataFileName); }

void SavingManager::NewGame() { gameData = save::SaveRecord{}; }

void SavingManager::LoadGame() {
    if (disableSaving) return;
    LoadFile(gameData, false);
    if (!gameData) {
        Log::Warning("No save data found, starting new game");
        NewGame();
    }
    // Safe to dereference: either a record was loaded or kept, or NewGame has just made one.
    for (ISave* s : savingObjects) s->LoadData(*gameData);
}

void SavingManager::SaveGame() {
    // The record stays empty until a first load, so quitting before then writes nothing.
    if (disableSaving || !gameData) return;
    for (ISave* s : savingObjects) s->SaveData(*gameData);
    SaveFile(*gameData);
}

bool SavingManager::SaveFile(const save::SaveRecord& data) {
    if (disableSaving) return false;
    const std::string path = GetFullPath(saveFileName);
    auto fail = [&](const std::string& why) {
        Log::Error("Error occured when trying to save data to file: " + path + "\n" + why);
        return false;
    };
    std::string text;
    // Serialising comes before any disk access, so a throw here leaves the existing save as it
    // was.
    try {
        text = save::WriteDocument(data);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    if (auto r = Files::CreateDirectories(saveDirPath); !r) return fail(r.error);
    if (auto r = Files::WriteAtomic(path, text); !r) return fail(r.error);

    // Only a file that reads back whole may become the backup; one that does
    // not is replaced by the backup it would otherwise have pushed out.
    std::optional<save::SaveRecord> readBack;
    // Reads into a separate optional that starts empty, so gameData is untouched and a filled
    // value means a load succeeded.
    LoadFile(readBack, false);
    if (!readBack) {
        Log::Error("Save file couldn't be backed up");
        return false;
    }
    if (auto r = Files::CopyAtomic(path, BackupPath()); !r) {
        Log::Error("Save file couldn't be backed up\n" + r.error);
        return false;
    }
    return true;
}

void SavingManager::LoadFile(std::optional<save::SaveRecord>& data, bool backup) {
    const std::string path = GetFullPath(saveFileName);
    // With neither file present, data keeps what it held; LoadGame starts a new record only if
    // that was empty.
    if (!Files::Exists(path) && !Files::Exists(path + backupFileExtension)) return;
    try {
        std::string err;
        auto text = Files::ReadText(path, &err);
        // A missing main file also lands in the catch below, so a lone backup still gets restored.
        if (!text) throw std::runtime_error(err);
        // Parsed whole before it replaces anything.
        save::SaveRecord copy = save::ReadDocument(*text);
        data = std::move(copy);
    } catch (const std::exception& e) {
        if (backup) {
            Log::Warning(std::string("Error with backup, starting new save.") + e.what());
        } else {
            Log::Warning(std::string("Error with save file, attempting to roll backup ") + e.what());
            // Passing true stops the recursion after one retry: a restored file that fails too is
            // only logged.
            if (AttemptBackupRollback(path)) LoadFile(data, true);
        }
    }
}

bool SavingManager::AttemptBackupRollback(const std::string& fullPath) {
    const std::string backupPath = fullPath + backupFileExtension;
    if (!Files::Exists(backupPath)) {
        Log::Error("No backup file was found");
        return false;
    }
    // The file that did not load is kept aside, never overwritten.
    if (Files::Exists(fullPath)) {
        auto now = engine::Clock::Now();
        char stamp[32];
        // Fills 15 characters plus the terminator, zero-padded so kept files sort by time.
        std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02d", now.Year(), now.Month(), now.Day(), now.Hour(),
                      now.Minute(), now.Second());
        // If the move fails the rollback stops, because the copy below would overwrite the
        // unreadable file.
        if (auto r = Files::Move(fullPath, fullPath + ".corrupt-" + stamp); !r) {
            Log::Error("Failed to rollback to backup file at:" + backupPath + "\n" + r.error);
            return false;
        }
    }
    // Copied rather than moved, so the backup still exists after a rollback.
    if (auto r = Files::CopyAtomic(backupPath, fullPath); !r) {
        Log::Error("Failed to rollback to backup file at:" + backupPath + "\n" + r.error);
        return false;
    }
    Log::Warning("Rolled back to previous backup");
    return true;
}

}  // namespace game
