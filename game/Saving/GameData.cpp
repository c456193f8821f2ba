/*
 * Carries progress between the live assets and the save file, with a record as the step between
 * them in both directions. Saving stamps the version and time, snapshots the assets, serialises
 * the record and submits the text to a writer; results come back when WaitForWriter or PollWriter
 * runs DeliverWrites, which updates the last-write state and raises notices. Loading waits for
 * that writer, parses the file, falls back to the backup once, and repairs the record before
 * merging it. The descendsFromLoad flag is set by loading and copying and travels with each save
 * job.
 */
#include "game/Saving/GameData.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/platform/Display.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Clock.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/tween/Tween.h"
#include "game/Achievements/AchievementDatabase.h"
#include "game/Camp/Shop/ShopDataScriptableObject.h"
#include "game/Dialogue/DialogueSO.h"
#include "game/Effects/EffectsDatabase.h"
#include "game/Events/GameEvent.h"
#include "game/Quests/QuestSO.h"
#include "game/Saving/SaveFields.h"
#include "game/Saving/SaveJson.h"
#include "game/Saving/SaveWriter.h"
#include "game/Settings/GameSettings.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"
#include "game/Variables/StringVariable.h"
#include "game/Variables/TimeVariable.h"
#include "game/Loot/Inventory.h"

namespace game {

using engine::Files;
using engine::Log;
using save::SaveRecord;

QUELMIRE_STATIC_RESET(GameDataStatics) {
    GameData::OnPlayerNotice.Clear();
    GameData::ApplicationVersion() = "0.1.0";
}

std::string& GameData::ApplicationVersion() {
    static std::string version = "0.1.0";
    return version;
}

// Although const, this changes the shared mobile asset, and LoadFromJson calls it, so parsing any
// document also refreshes that asset's resolution.
GameSettings* DefaultSettings::GetDefaultSettings() const {
    if (!mobile) return nullptr;
    engine::Resolution shown = engine::Display::Current().CurrentResolution();
    mobile->resolutionHeight = shown.height;
    mobile->resolutionWidth = shown.width;
    return mobile;
}

// ---------------------------------------------------------------- paths

std::string GameData::GetDataPath() const { return Files::DataPath(); }
// With the default names the save path is the data path, then "Saves", then "SaveData.json"; the
// backup adds ".bak" to that.
std::string GameData::GetSavePath() const { return Files::Join(GetDataPath(), saveDirName); }
std::string GameData::GetFullPath(const std::string& dataFileName) const { return Files::Join(GetSavePath(), dataFileName); }

bool GameData::IsCaveUnlocked(LevelManager::CaveVariants variant) const {
    int i = static_cast<int>(variant);
    // A variant outside the array and a slot with no asset both count as locked.
    if (i < 0 || i >= static_cast<int>(unlockedCaves.size()) || !unlockedCaves[static_cast<size_t>(i)]) return false;
    return unlockedCaves[static_cast<size_t>(i)]->Value();
}

// ---------------------------------------------------------------- snapshot

SaveRecord GameData::Snapshot() const { return SaveFields::Snapshot(*this); }

// ---------------------------------------------------------------- saving

bool GameData::SaveGame() {
    // An unusable data folder was reported at start; play goes on unsaved.
    if (disableSaving || !Files::DataFolderUsable()) return false;
    // Refuses only between the two flags: tutorial seen and intro not finished. Seen = false still
    // saves, and so does a missing flag asset, since each pointer is tested before its value.
    if (storyStates.hasSeenTutorial && storyStates.hasSeenTutorial->Value() && storyStates.hasFinishedIntro &&
        !storyStates.hasFinishedIntro->Value()) {
        Log::Warning("Game not saved, tutorial not completed");
        return false;
    }
    // The stamps go into the live assets before SaveFile takes its snapshot, so the document
    // carries them.
    if (savedGameVersion) savedGameVersion->SetValue(ApplicationVersion());
    if (savedGameTime) savedGameTime->SetValue(engine::Clock::Now());
    return SaveFile(*this);
}

std::optional<std::string> GameData::Unreadable(const std::string& text) const { return SaveWriter::Unreadable(text); }

namespace {
std::string Stamp() {
    auto now = engine::Clock::Now();
    char stamp[32];
    // Sorts by time as plain text: 3 May 2031 at 07:08:09 gives 20310503T070809, 15 characters
    // plus the terminator.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02d", now.Year(), now.Month(), now.Day(), now.Hour(), now.Minute(), now.Second());
    return stamp;
}
bool Present(const std::string& path) { return SaveWriter::Present(path); }
}  // namespace

// The new name is also remembered in keptAside, from which LoadGame builds its notice to the
// player.
std::string GameData::KeepAside(const std::string& path, const char* suffix) {
    SaveWriter::LogLines lines;
    std::string aside = SaveWriter::KeepAside(path, suffix, Stamp(), lines);
    for (auto& [level, line] : lines) Log::Write(level, line);
    if (!aside.empty()) keptAside.push_back(aside);
    return aside;
}

// Paths, the flag and the writer come from this object, while the values come from `data`. True
// means the job was submitted, not that it reached the disk.
bool GameData::SaveFile(GameData& data) {
    // Serialising is the only part on the main thread; the writer does the
    // rest, one save at a time.
    SaveWriter::Job job;
    job.saveDir = GetSavePath();
    job.savePath = GetFullSavePath();
    job.backupPath = job.savePath + backupFileExtension;
    job.descendsFromLoad = descendsFromLoad;
    job.stamp = Stamp();
    // Covers the snapshot as well as the serialising. An exception here leaves before Submit, so
    // the files on disk are not touched.
    try {
        job.text = save::WriteDocument(data.Snapshot());
    } catch (const std::exception& e) {
        Log::Error("Error occured when trying to save data to file: " + job.savePath + "\n" + e.what());
        OnPlayerNotice.Invoke(std::string("The game could not be saved (") + e.what() + "). Your previous save is kept.");
        return false;
    }
    if (!writer) writer = std::make_shared<SaveWriter>();
    writer->Submit(std::move(job));
    return true;
}

bool GameData::WaitForWriter(std::chrono::milliseconds limit) {
    if (!writer) return true;  // nothing was ever handed over
    // Finished outcomes are delivered even when the wait times out, so lastWriteOk may then
    // describe an earlier write; the result therefore needs idle as well.
    bool idle = writer->WaitIdle(limit);
    DeliverWrites();
    if (!idle) Log::Warning("The save is still being written");
    return idle && lastWriteOk;
}

void GameData::PollWriter() { DeliverWrites(); }

bool GameData::WriterIdle() const { return !writer || writer->Idle(); }

std::string GameData::LastVerifiedText() const { return writer ? writer->LastVerifiedText() : std::string(); }

void GameData::DeliverWrites() {
    if (!writer) return;
    // Log lines and the last-write state are handled before the crash step is tested, so a
    // simulated crash is still logged; its throw skips the notice.
    for (auto& o : writer->TakeOutcomes()) {
        for (auto& [level, line] : o.lines) Log::Write(level, line);
        lastWriteOk = o.ok;
        lastWriteSeconds = o.seconds;
        if (o.crashStep) {
            lastWriteOk = false;
            throw engine::SimulatedCrash{*o.crashStep};
        }
        if (o.notice) OnPlayerNotice.Invoke(*o.notice);
    }
}

// ---------------------------------------------------------------- loading

SaveRecord GameData::LoadFromJson(const std::string& json) const {
    // These values are handed to the reader as its settings defaults. Without a mobile asset they
    // keep their initial values.
    GameSettingsValues defaults;
    GameSettings* d = defaultSettings.GetDefaultSettings();
    if (d) GameSettings::CopySettings(defaults, d->Values());
    return save::ReadDocument(json, {}, &defaults);
}

// On return `data` may be empty or may hold a record whose isValidData is false, so callers must
// test both.
void GameData::LoadFile(std::optional<SaveRecord>& data, bool allowRestore) {
    WaitForWriter(kReaderWait);  // never read a generation the writer is still making
    const std::string savePath = GetFullSavePath();
    // With neither file present this is a first run and `data` stays as it was. With only the
    // backup present the read below fails, which leads into the rollback.
    if (!Files::Exists(savePath) && !Files::Exists(savePath + backupFileExtension)) return;
    try {
        std::string err;
        auto text = Files::ReadText(savePath, &err);
        if (!text) throw std::runtime_error(err);
        data = LoadFromJson(*text);
        if (!data->isValidData) {
            Log::Info("no data");
            throw std::runtime_error("Data could not be loaded");
        }
    } catch (const std::exception& e) {
        if (allowRestore) {
            Log::Warning(std::string("Error with save file, attempting to roll backup ") + e.what());
            // The second call passes false, so a backup that also fails to load ends the recursion
            // after one retry.
            if (AttemptBackupRollback(savePath)) LoadFile(data, false);
        } else {
            Log::Warning(std::string("Error with backup, starting new save.") + e.what());
        }
    }
}

bool GameData::AttemptBackupRollback(const std::string& fullPath) {
    WaitForWriter(kReaderWait);
    const std::string backupPath = fullPath + backupFileExtension;
    if (!Files::Exists(backupPath)) {
        Log::Error("No backup file was found");
        return false;
    }
    std::string err;
    auto text = Files::ReadText(backupPath, &err);
    // The backup is checked before anything at the save path is moved, so a bad backup changes
    // nothing on disk.
    std::optional<std::string> bad = text ? Unreadable(*text) : std::optional<std::string>(err);
    if (bad) {
        Log::Error("Backup file could not be read either, nothing was rolled back: " + *bad);
        return false;
    }
    // Whatever sits at the save path did not load; it is kept, never overwritten.
    if (Present(fullPath) && KeepAside(fullPath).empty()) {
        Log::Error("Failed to rollback to backup file at:" + backupPath + "\nthe file in its place could not be kept aside");
        return false;
    }
    // Writes the text that was just checked; the backup file itself stays where it is.
    if (auto r = Files::WriteAtomic(fullPath, *text); !r) {
        Log::Error("Failed to rollback to backup file at:" + backupPath + "\n" + r.error);
        return false;
    }
    Log::Warning("Rolled back to previous backup");
    return true;
}

void GameData::LoadGame() {
    if (disableSaving) return;
    // Must come before the sweep below, which deletes temp files a running write would still need.
    WaitForWriter(kReaderWait);
    // Reported once at start; the player hears it here, with the load.
    if (!Files::DataFolderUsable())
        OnPlayerNotice.Invoke("Your progress cannot be saved: the data folder " + GetDataPath() + " cannot be used (" +
                              Files::DataFolderProblem() + ").");
    // Half-written temp files of a save cut short by a crash hold nothing the
    // save or its backup lacks.
    {
        // With the error code, a save folder that does not exist gives an empty loop instead of an
        // exception.
        std::error_code ec;
        const std::string prefix = saveFileName + ".";
        for (auto& e : std::filesystem::directory_iterator(GetSavePath(), ec)) {
            std::string n = e.path().filename().string();
            // The prefix already ends in a dot, so the extension's own dot is dropped: the names
            // matched begin "SaveData.json.tmp" or "SaveData.json.bak.lnk". The empty test avoids
            // substr(1) on an empty string, which would throw.
            if (n.rfind(prefix + "tmp", 0) == 0 || n.rfind(prefix + backupFileExtension.substr(backupFileExtension.empty() ? 0 : 1) + ".lnk", 0) == 0)
                Files::Remove(e.path().string());
        }
    }
    // Cleared before LoadFile because a rollback may add names that belong in this load's notice.
    keptAside.clear();
    std::optional<SaveRecord> record;
    LoadFile(record, true);
    if (!record || !record->isValidData) {
        Log::Warning("No save data found, starting new game");
        // Nothing that did not load may be overwritten by the new game: every
        // file at the save paths is kept aside under its own name first, the
        // readable ones (a backup the rollback could not copy) as ".kept-".
        bool everythingAside = true;
        for (const std::string& path : {GetFullSavePath(), GetBackupPath()}) {
            if (!Present(path)) continue;
            auto text = Files::ReadText(path);
            bool readable = text && !Unreadable(*text);
            // One file that stays in place is enough to clear the flag, and descendsFromLoad is
            // then false for the new game.
            if (KeepAside(path, readable ? ".kept-" : ".corrupt-").empty()) everythingAside = false;
        }
        // On a first run nothing was set aside, so the new game starts without a notice.
        if (!keptAside.empty()) {
            std::string names;
            for (auto& k : keptAside) names += (names.empty() ? "" : ", ") + k;
            OnPlayerNotice.Invoke("Your save could not be read, so a new game was started. The earlier files were kept as " + names + ".");
        }
        NewGame(true);
        // With everything aside there is nothing left a save could push out.
        descendsFromLoad = everythingAside;
        return;
    }
    // Repair must precede the merge, so that missing parts reach the live assets as defaults.
    ValidateData(*record);
    SetGameData(*this, *record);
    descendsFromLoad = true;
}

void GameData::LoadFromJsonIntoAsset(const std::string& json) {
    std::optional<SaveRecord> record;
    try {
        record = LoadFromJson(json);
    } catch (const std::exception& e) {
        Log::Warning(std::string("Cloud JSON could not be read: ") + e.what());
    }
    // Up to here only the local record has been filled; a document that fails to parse or is not
    // valid leaves the player's progress as it was.
    if (!record || !record->isValidData) {
        Log::Warning("[CloudSync] Cloud JSON was invalid or null");
        return;
    }
    ValidateData(*record);
    SetGameData(*this, *record);
    descendsFromLoad = true;
}

// ---------------------------------------------------------------- new game

void GameData::NewGame(bool callback) {
    // A new game is built as a record and merged like a loaded one, so the live assets are kept
    // and only their values change.
    SaveRecord r = SaveFields::NewGame(*this);
    SetGameData(*this, r);
    if (callback) {
        // The pointer is copied so that the delayed call does not capture this object. The merge
        // is already done when the event is raised.
        GameEvent* channel = onStartNewGame;
        engine::Tweens::DelayedCall(0.5f, [channel] {
            if (channel) channel->Raise();
        });
    }
}

// ---------------------------------------------------------------- copy

void GameData::CopyData(const GameData& copyData) {
    // Going through a record copies values, not asset pointers: both objects keep their own
    // assets.
    SaveRecord r = copyData.Snapshot();
    SetGameData(*this, r);
    // Copying from data not marked valid clears the flag, even if this object had loaded a file
    // before.
    descendsFromLoad = copyData.IsValidData();
}

// ---------------------------------------------------------------- content

void GameData::Describe(engine::FieldVisitor& v) {
    v.Field("disableSaving", disableSaving);
    v.Field("saveDirName", saveDirName);
    v.Field("saveFileName", saveFileName);
    v.Field("backupFileExtension", backupFileExtension);
    v.Field("onStartNewGame", onStartNewGame);
    v.Field("defaultSettings", defaultSettings);
    // Adds the saved members after the configured ones listed above.
    SaveFields::Describe(*this, v);
}

QUELMIRE_REGISTER_ASSET(GameData)

}  // namespace game
