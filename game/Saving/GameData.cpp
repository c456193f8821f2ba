#include "game/Saving/GameData.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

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

GameSettings* DefaultSettings::GetDefaultSettings() const {
    if (!mobile) return nullptr;
    mobile->resolutionHeight = screenHeight;
    mobile->resolutionWidth = screenWidth;
    return mobile;
}

// ---------------------------------------------------------------- paths

std::string GameData::GetDataPath() const { return Files::DataPath(); }
std::string GameData::GetSavePath() const { return Files::Join(GetDataPath(), saveDirName); }
std::string GameData::GetFullPath(const std::string& dataFileName) const { return Files::Join(GetSavePath(), dataFileName); }

bool GameData::IsCaveUnlocked(LevelManager::CaveVariants variant) const {
    int i = static_cast<int>(variant);
    if (i < 0 || i >= static_cast<int>(unlockedCaves.size()) || !unlockedCaves[static_cast<size_t>(i)]) return false;
    return unlockedCaves[static_cast<size_t>(i)]->Value();
}

// ---------------------------------------------------------------- snapshot

namespace {
template <class V, class T>
std::optional<T> ValueOf(const V* v) {
    if (!v) return std::nullopt;
    return v->Value();
}
}  // namespace

SaveRecord GameData::Snapshot() const {
    SaveRecord r;
    r.isValidData = isValidData;
    r.savedGameVersion = ValueOf<StringVariable, save::Text>(savedGameVersion);
    r.savedGameTime = ValueOf<TimeVariable, save::Date>(savedGameTime);
    r.lastLogin = ValueOf<TimeVariable, save::Date>(lastLogin);
    if (playerSettings) r.playerSettings = playerSettings->Values();
    if (playerInventory) {
        save::Dict<std::string, save::InventoryEntry> inv;
        for (auto& [id, e] : playerInventory->InventoryDictionary) inv[id] = {e.count, e.viewed};
        r.playerInventory = std::move(inv);
    }
    r.smeltingInput = ValueOf<StringVariable, save::Text>(smeltingInput);
    r.smeltingOutputCount = ValueOf<IntVariable, int>(smeltingOutputCount);
    r.smeltingInputCount = ValueOf<IntVariable, int>(smeltingInputCount);
    r.isSmelting = ValueOf<BoolVariable, bool>(isSmelting);
    save::Dict<StatSO::StatTypes, std::optional<save::StatEntry>> stats;
    for (auto& [type, stat] : playerStats)
        stats[type] = stat ? std::optional<save::StatEntry>(save::StatEntry{stat->StatIndex()}) : std::nullopt;
    r.playerStats = std::move(stats);
    std::vector<std::optional<bool>> caves;
    for (auto* c : unlockedCaves) caves.push_back(ValueOf<BoolVariable, bool>(c));
    r.unlockedCaves = std::move(caves);
    r.playerCoins = ValueOf<IntVariable, int>(playerCoins);
    auto shop = [](const ShopDataScriptableObject* s) -> std::optional<save::Shop> {
        if (!s) return std::nullopt;
        save::ShopPanel p;
        p.itemSelection = s->Value.itemSelection;
        if (s->Value.refreshTime) p.refreshTime = s->Value.refreshTime->Value();
        return save::Shop{std::move(p)};
    };
    r.buyShopData = shop(buyShopData);
    r.sellShopData = shop(sellShopData);
    std::vector<std::optional<save::Quest>> qs;
    for (auto* q : quests) {
        if (!q) {
            qs.emplace_back(std::nullopt);
            continue;
        }
        save::Quest e;
        e.kind = save::QuestKindFromName(q->TypeName()).value_or(save::QuestKind::AbilityQuest);
        e.active = q->active;
        e.order = q->order;
        e.completed = q->completed;
        e.progress = q->progress;
        e.currentQuestIndex = q->currentQuestIndex;
        e.currentVariantIndex = q->currentVariantIndex;
        if (q->refreshTarget) e.refreshTarget = q->refreshTarget->Value();
        qs.push_back(e);
    }
    r.quests = std::move(qs);
    save::Dict<std::string, int> floors;
    for (auto& [cave, floor] : furthestFloors) floors[engine::EnumToName(cave)] = floor;
    r.furthestFloors = std::move(floors);
    r.lastSmeltedTime = ValueOf<TimeVariable, save::Date>(lastSmeltedTime);
    std::vector<std::optional<int>> kills;
    for (auto* k : enemyKillCounts) kills.push_back(ValueOf<IntVariable, int>(k));
    r.enemyKillCounts = std::move(kills);
    std::vector<std::optional<bool>> unlocks;
    for (auto* u : enemyUnlocks) unlocks.push_back(ValueOf<BoolVariable, bool>(u));
    r.enemyUnlocks = std::move(unlocks);
    save::Story story;
    auto flags = storyStates.Flags();
    for (int i = 0; i < save::Story::kCount; ++i) story.flags[static_cast<size_t>(i)] = ValueOf<BoolVariable, bool>(flags[static_cast<size_t>(i)]);
    r.storyStates = story;
    save::Dict<PotionSO::PotionType, std::optional<save::PotionEntry>> ps;
    for (auto& [type, p] : potions)
        ps[type] = p ? std::optional<save::PotionEntry>(save::PotionEntry{p->HasUsed, p->tier, p->TimeRemaining}) : std::nullopt;
    r.potions = std::move(ps);
    if (achievementDatabase) {
        save::Achievements a;
        for (auto& [id, s] : achievementDatabase->achievementStates) a.achievementStates[id] = s;
        save::Counters c;
        auto counters = achievementDatabase->additionalData.Counters();
        for (size_t i = 0; i < counters.size(); ++i) c[i] = ValueOf<IntVariable, int>(counters[i]);
        a.additionalData = c;
        r.achievementDatabase = std::move(a);
    }
    if (skillsDatabase) {
        save::Skills s;
        for (auto& [id, on] : skillsDatabase->skillStates) s.skillStates[id] = on;
        r.skillsDatabase = std::move(s);
    }
    r.hasLoadedShaders = ValueOf<BoolVariable, bool>(hasLoadedShaders);
    std::vector<std::optional<save::Dialogue>> ds;
    for (auto* d : additionalDialogues) ds.push_back(d ? std::optional<save::Dialogue>(save::Dialogue{d->hasViewed}) : std::nullopt);
    r.additionalDialogues = std::move(ds);
    r.pinnedUnlockable = static_cast<int>(pinnedUnlockable);
    if (effectsDatabase) {
        save::Effects e;
        for (auto& [type, s] : effectsDatabase->effectStates) e.effectStates[type] = s ? std::optional<EffectData>(*s) : std::nullopt;
        r.effectsDatabase = std::move(e);
    }
    r.doneTutorialRoom = ValueOf<BoolVariable, bool>(doneTutorialRoom);
    return r;
}

// ---------------------------------------------------------------- saving

bool GameData::SaveGame() {
    if (disableSaving) return false;
    if (storyStates.hasSeenTutorial && storyStates.hasSeenTutorial->Value() && storyStates.hasFinishedIntro &&
        !storyStates.hasFinishedIntro->Value()) {
        Log::Warning("Game not saved, tutorial not completed");
        return false;
    }
    if (savedGameVersion) savedGameVersion->SetValue(ApplicationVersion());
    if (savedGameTime) savedGameTime->SetValue(engine::Clock::Now());
    return SaveFile(*this);
}

std::optional<std::string> GameData::Unreadable(const std::string& text) const { return SaveWriter::Unreadable(text); }

namespace {
std::string Stamp() {
    auto now = engine::Clock::Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02d", now.Year(), now.Month(), now.Day(), now.Hour(), now.Minute(), now.Second());
    return stamp;
}
bool Present(const std::string& path) { return SaveWriter::Present(path); }
}  // namespace

std::string GameData::KeepAside(const std::string& path, const char* suffix) {
    SaveWriter::LogLines lines;
    std::string aside = SaveWriter::KeepAside(path, suffix, Stamp(), lines);
    for (auto& [level, line] : lines) Log::Write(level, line);
    if (!aside.empty()) keptAside.push_back(aside);
    return aside;
}

bool GameData::SaveFile(GameData& data) {
    // Serialising is the only part on the main thread; the writer does the
    // rest, one save at a time.
    SaveWriter::Job job;
    job.saveDir = GetSavePath();
    job.savePath = GetFullSavePath();
    job.backupPath = job.savePath + backupFileExtension;
    job.descendsFromLoad = descendsFromLoad;
    job.stamp = Stamp();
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
    GameSettingsValues defaults;
    GameSettings* d = defaultSettings.GetDefaultSettings();
    if (d) GameSettings::CopySettings(defaults, d->Values());
    return save::ReadDocument(json, {}, &defaults);
}

void GameData::LoadFile(std::optional<SaveRecord>& data, bool allowRestore) {
    WaitForWriter(kReaderWait);  // never read a generation the writer is still making
    const std::string savePath = GetFullSavePath();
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
    if (auto r = Files::WriteAtomic(fullPath, *text); !r) {
        Log::Error("Failed to rollback to backup file at:" + backupPath + "\n" + r.error);
        return false;
    }
    Log::Warning("Rolled back to previous backup");
    return true;
}

void GameData::LoadGame() {
    if (disableSaving) return;
    WaitForWriter(kReaderWait);
    // Half-written temp files of a save cut short by a crash hold nothing the
    // save or its backup lacks.
    {
        std::error_code ec;
        const std::string prefix = saveFileName + ".";
        for (auto& e : std::filesystem::directory_iterator(GetSavePath(), ec)) {
            std::string n = e.path().filename().string();
            if (n.rfind(prefix + "tmp", 0) == 0 || n.rfind(prefix + backupFileExtension.substr(backupFileExtension.empty() ? 0 : 1) + ".lnk", 0) == 0)
                Files::Remove(e.path().string());
        }
    }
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
            if (KeepAside(path, readable ? ".kept-" : ".corrupt-").empty()) everythingAside = false;
        }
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
    ValidateData(*record);
    TutorialStatesValues tutorial = record->storyStates->AsValues();
    SetGameData(*this, *record, tutorial, false);
    descendsFromLoad = true;
}

void GameData::LoadFromJsonIntoAsset(const std::string& json) {
    std::optional<SaveRecord> record;
    try {
        record = LoadFromJson(json);
    } catch (const std::exception& e) {
        Log::Warning(std::string("Cloud JSON could not be read: ") + e.what());
    }
    if (!record || !record->isValidData) {
        Log::Warning("[CloudSync] Cloud JSON was invalid or null");
        return;
    }
    ValidateData(*record);
    TutorialStatesValues tutorial = record->storyStates->AsValues();
    SetGameData(*this, *record, tutorial, false);
    descendsFromLoad = true;
}

// ---------------------------------------------------------------- new game

void GameData::NewGame(bool callback) {
    SaveRecord r;
    auto now = engine::Clock::Now();
    r.savedGameVersion = save::Text(ApplicationVersion());
    r.savedGameTime = now;
    r.lastLogin = now;
    r.lastSmeltedTime = now;
    if (GameSettings* d = defaultSettings.GetDefaultSettings()) r.playerSettings = d->Values();
    r.playerInventory.emplace();
    r.smeltingInput = save::Text(std::string());
    r.smeltingOutputCount = 0;
    r.smeltingInputCount = 0;
    r.playerCoins = 0;
    r.isSmelting = false;
    r.hasLoadedShaders = false;
    r.doneTutorialRoom = false;
    r.playerStats.emplace();
    r.furthestFloors.emplace();
    r.potions.emplace();
    r.unlockedCaves = std::vector<std::optional<bool>>(5, false);
    r.buyShopData = save::Shop{save::ShopPanel{}};
    r.sellShopData = save::Shop{save::ShopPanel{}};
    r.quests.emplace();
    r.enemyKillCounts = std::vector<std::optional<int>>(enemyKillCounts.size(), 0);
    r.enemyUnlocks = std::vector<std::optional<bool>>(enemyUnlocks.size(), false);
    r.storyStates = save::Story{};
    r.achievementDatabase = save::Achievements{};
    if (achievementDatabase)
        for (auto& [id, s] : achievementDatabase->CreateAchievementStatuses()) r.achievementDatabase->achievementStates[id] = s;
    r.skillsDatabase = save::Skills{};
    if (skillsDatabase)
        for (auto& [id, on] : skillsDatabase->CreateSkillStates()) r.skillsDatabase->skillStates[id] = on;
    r.additionalDialogues.emplace();
    r.pinnedUnlockable = static_cast<int>(StatSO::StatTypes::None);
    r.effectsDatabase = save::Effects{};
    if (effectsDatabase)
        for (auto& [type, s] : effectsDatabase->CreateEffectStates()) r.effectsDatabase->effectStates[type] = *s;
    SetGameData(*this, r, TutorialStatesValues{}, true);
    if (callback) {
        GameEvent* channel = onStartNewGame;
        engine::Tweens::DelayedCall(0.5f, [channel] {
            if (channel) channel->Raise();
        });
    }
}

// ---------------------------------------------------------------- copy

void GameData::CopyData(const GameData& copyData) {
    SaveRecord r = copyData.Snapshot();
    TutorialStatesValues tutorial = copyData.storyStates.AsValues();
    SetGameData(*this, r, tutorial, false);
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
    v.Field("savedGameVersion", savedGameVersion);
    v.Field("savedGameTime", savedGameTime);
    v.Field("lastLogin", lastLogin);
    v.Field("playerSettings", playerSettings);
    v.Field("playerInventory", playerInventory);
    v.Field("smeltingInput", smeltingInput);
    v.Field("smeltingOutputCount", smeltingOutputCount);
    v.Field("smeltingInputCount", smeltingInputCount);
    v.Field("isSmelting", isSmelting);
    v.Field("playerStats", playerStats);
    std::vector<BoolVariable*> caves(unlockedCaves.begin(), unlockedCaves.end());
    v.Field("unlockedCaves", caves);
    if (v.Reading()) {
        if (caves.size() > unlockedCaves.size()) v.Error("unlockedCaves", "lists more than 5 caves");
        for (size_t i = 0; i < unlockedCaves.size(); ++i) unlockedCaves[i] = i < caves.size() ? caves[i] : nullptr;
    }
    v.Field("playerCoins", playerCoins);
    v.Field("buyShopData", buyShopData);
    v.Field("sellShopData", sellShopData);
    v.Field("quests", quests);
    v.Field("furthestFloors", furthestFloors);
    v.Field("lastSmeltedTime", lastSmeltedTime);
    v.Field("enemyKillCounts", enemyKillCounts);
    v.Field("enemyUnlocks", enemyUnlocks);
    v.Field("storyStates", storyStates);
    v.Field("potions", potions);
    v.Field("achievementDatabase", achievementDatabase);
    v.Field("skillsDatabase", skillsDatabase);
    v.Field("hasLoadedShaders", hasLoadedShaders);
    v.Field("additionalDialogues", additionalDialogues);
    v.Field("pinnedUnlockable", pinnedUnlockable);
    v.Field("effectsDatabase", effectsDatabase);
    v.Field("doneTutorialRoom", doneTutorialRoom);
}

QUELMIRE_REGISTER_ASSET(GameData)

}  // namespace game
