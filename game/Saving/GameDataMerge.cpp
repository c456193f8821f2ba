// Repair of a loaded record and its merge into the live assets.
#include <algorithm>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "game/Achievements/AchievementDatabase.h"
#include "game/Camp/Shop/ShopDataScriptableObject.h"
#include "game/Dialogue/DialogueSO.h"
#include "game/Effects/EffectsDatabase.h"
#include "game/Quests/QuestSO.h"
#include "game/Saving/GameData.h"
#include "game/Settings/GameSettings.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"
#include "game/Variables/StringVariable.h"
#include "game/Variables/TimeVariable.h"
#include "game/Loot/Inventory.h"

namespace game {

using engine::Log;
using save::SaveRecord;

// ---------------------------------------------------------------- repair

void GameData::ValidateData(SaveRecord& c) const {
    auto now = engine::Clock::Now();
    auto warn = [](const std::string& text) { Log::Warning(text); };
    if (!c.savedGameVersion) {
        c.savedGameVersion = save::Text(ApplicationVersion());
        warn("savedGameVersion was null, setting to current application version");
    }
    if (!c.savedGameTime) {
        c.savedGameTime = now;
        warn("savedGameTime was null, setting to current time");
    }
    if (!c.lastLogin) {
        c.lastLogin = now;
        warn("lastLogin was null, setting to current time");
    }
    if (!c.playerSettings) {
        GameSettingsValues fresh;
        if (GameSettings* d = defaultSettings.GetDefaultSettings()) GameSettings::CopySettings(fresh, d->Values());
        c.playerSettings = fresh;
        c.settingsAreDefaults = true;
        warn("playerSettings was null, creating new settings");
    }
    if (!c.playerInventory) {
        c.playerInventory.emplace();
        warn("playerInventory was null, creating new inventory");
    }
    if (!c.smeltingInput) {
        c.smeltingInput = save::Text(std::string());
        warn("smeltingInput was null, creating new smelting input");
    }
    if (!c.smeltingOutputCount) {
        c.smeltingOutputCount = 0;
        warn("smeltingOutputCount was null, creating new smelting output count");
    }
    if (!c.smeltingInputCount) {
        c.smeltingInputCount = 0;
        warn("smeltingInputCount was null, creating new smelting input count");
    }
    if (!c.isSmelting) {
        c.isSmelting = false;
        warn("isSmelting was null, creating new smelting state");
    }
    if (!c.playerStats || c.playerStats->empty()) {
        c.playerStats.emplace();
        for (auto& [type, name] : engine::EnumNames<StatSO::StatTypes>::values) (*c.playerStats)[type] = save::StatEntry{0};
        warn("playerStats was null or empty, creating new player stats");
    }
    if (c.unlockedCaves && c.unlockedCaves->size() == 5) {
        for (size_t i = 0; i < 5; ++i)
            if (!(*c.unlockedCaves)[i]) {
                (*c.unlockedCaves)[i] = false;
                warn("unlockedCaves[" + std::to_string(i) + "] was null, creating new BoolVariable instance");
            }
    } else {
        c.unlockedCaves = std::vector<std::optional<bool>>(5, false);
        warn("unlockedCaves was null or had wrong length, creating new unlocked caves");
    }
    if (!c.playerCoins) {
        c.playerCoins = 0;
        warn("playerCoins was null, creating new player coins");
    }
    auto freshShop = [&] { return save::Shop{save::ShopPanel{{}, now}}; };
    if (!c.buyShopData) {
        c.buyShopData = freshShop();
        warn("buyShopData was null, creating new buy shop data");
    }
    if (!c.sellShopData) {
        c.sellShopData = freshShop();
        warn("sellShopData was null, creating new sell shop data");
    }
    if (!c.quests || c.quests->empty()) {
        c.quests.emplace();
        warn("quests was null or empty, creating new quests list");
    }
    if (!c.furthestFloors || c.furthestFloors->empty()) {
        c.furthestFloors.emplace();
        for (auto* cave : save::kCaveNames) (*c.furthestFloors)[cave] = 0;
        warn("furthestFloors was null or empty, creating new furthest floors dictionary");
    }
    if (!c.lastSmeltedTime) {
        c.lastSmeltedTime = now;
        warn("lastSmeltedTime was null, creating new last smelted time");
    }
    if (!c.enemyKillCounts) {
        c.enemyKillCounts = std::vector<std::optional<int>>{0};
        warn("enemyKillCounts was null, u might be cooked");
    }
    if (!c.enemyUnlocks) {
        c.enemyUnlocks = std::vector<std::optional<bool>>{false};
        warn("enemyUnlocks was null, u might be cooked");
    }
    if (!c.storyStates || !c.storyStates->Validate()) {
        TutorialStatesValues old = c.storyStates ? c.storyStates->AsValues() : TutorialStatesValues{};
        save::Story s;
        const bool v[11] = {old.hasSeenIntro,        old.hasSeenTutorial,       old.hasSeenBlacksmith, old.hasFinishedBlacksmith,
                            old.hasSeenShopkeeper,   old.hasFinishedShopkeeper, old.hasFinishedIntro,  old.hasSeenWitchIntro,
                            old.hasOpenedVoidEntrance, old.hasWatchedEnding,    old.hasCompletedBombRoom};
        for (size_t i = 0; i < 11; ++i) s.flags[i] = v[i];
        c.storyStates = s;
        warn("tutorialStates was null, creating new tutorial states");
    }
    if (!c.potions || c.potions->empty()) {
        c.potions.emplace();
        for (auto& [type, name] : engine::EnumNames<PotionSO::PotionType>::values) (*c.potions)[type] = save::PotionEntry{};
        warn("potions was null or empty, creating new potions dictionary");
    }
    if (!c.achievementDatabase) {
        c.achievementDatabase = save::Achievements{};
        if (achievementDatabase)
            for (auto& [id, s] : achievementDatabase->achievementStates) c.achievementDatabase->achievementStates[id] = AchievementState{};
        warn("achievementsDatabase was null or empty, u might be cooked");
    }
    if (!c.skillsDatabase) {
        c.skillsDatabase = save::Skills{};
        if (skillsDatabase)
            for (auto& [id, on] : skillsDatabase->skillStates) c.skillsDatabase->skillStates[id] = false;
        warn("skillsDatabase was null or empty, u might be cooked");
    }
    if (!c.hasLoadedShaders) {
        c.hasLoadedShaders = false;
        warn("hasLoadedShaders was null, creating new BoolVariable");
    }
    if (!c.additionalDialogues) {
        c.additionalDialogues.emplace();
        warn("additionalDialogues was null, creating new array");
    }
    if (!c.effectsDatabase) {
        c.effectsDatabase = save::Effects{};
        if (effectsDatabase)
            for (auto& [type, s] : effectsDatabase->effectStates) c.effectsDatabase->effectStates[type] = EffectData{};
        warn("effectsDatabase was null or empty, u might be cooked");
    }
    if (!c.doneTutorialRoom) {
        c.doneTutorialRoom = false;
        warn("doneTutorialRoom was null, creating new BoolVariable");
    }
}

// ---------------------------------------------------------------- merge

void GameData::FillLiveKeys() {
    auto& registry = engine::AssetRegistry::Get();
    for (StatSO* s : registry.All<StatSO>())
        if (!playerStats.count(s->statType)) playerStats[s->statType] = s;
    for (PotionSO* p : registry.All<PotionSO>())
        if (!potions.count(p->type)) potions[p->type] = p;
    for (auto& [cave, name] : engine::EnumNames<LevelManager::CaveVariants>::values)
        if (!furthestFloors.count(cave)) furthestFloors[cave] = 0;
    if (achievementDatabase)
        for (auto& id : achievementDatabase->achievements)
            if (achievementDatabase->achievementStates.find(id) == achievementDatabase->achievementStates.end())
                achievementDatabase->achievementStates.emplace(id, AchievementState{});
    if (skillsDatabase) skillsDatabase->FillMissingStates();
    if (effectsDatabase) effectsDatabase->FillMissingStates();
}

namespace {
template <class V, class T>
void Set(V* variable, const T& value) {
    if (variable) variable->SetValue(value);
}
int ClampInt(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
}  // namespace

void GameData::SetGameData(GameData& data, SaveRecord& in, const TutorialStatesValues& tutorialStates, bool settingsAreDefaults) {
    auto now = engine::Clock::Now();
    data.FillLiveKeys();

    // 1. Stamps.
    Set(data.savedGameVersion, in.savedGameVersion.value_or(save::Text{}));
    Set(data.savedGameTime, in.savedGameTime.value_or(now));
    Set(data.lastLogin, in.lastLogin.value_or(now));

    // 2. Settings: a loaded record restores all of them; only the defaults
    // leave the three device-bound ones alone.
    if (data.playerSettings && in.playerSettings) {
        GameSettingsValues incoming = *in.playerSettings;
        incoming.ClampToRanges();
        if (settingsAreDefaults || in.settingsAreDefaults) GameSettings::CopySettings(data.playerSettings->Values(), incoming);
        else data.playerSettings->Values() = incoming;
    }

    // 3. Inventory: the loaded dictionary becomes the live one.
    if (data.playerInventory) {
        Inventory::Dictionary dict;
        if (in.playerInventory)
            for (auto& [id, e] : *in.playerInventory) dict[id] = InventoryItemData(std::max(0, e.count), e.viewed);
        data.playerInventory->SetDictionary(std::move(dict));
    }

    // 4. Forge.
    Set(data.smeltingInput, in.smeltingInput.value_or(save::Text{}));
    Set(data.smeltingOutputCount, in.smeltingOutputCount.value_or(0));
    Set(data.smeltingInputCount, in.smeltingInputCount.value_or(0));
    Set(data.isSmelting, in.isSmelting.value_or(false));

    // 5. Stats, by the live keys; a missing or null entry counts as level 0.
    for (auto& [type, stat] : data.playerStats) {
        if (!stat) continue;
        int level = 0;
        if (in.playerStats) {
            auto it = in.playerStats->find(type);
            if (it != in.playerStats->end() && it->second) level = it->second->statIndex;
        }
        stat->SetStatIndex(level);
    }

    // 6. Caves, by position; slots the saved list does not reach are reset.
    for (size_t i = 0; i < data.unlockedCaves.size(); ++i) {
        bool v = in.unlockedCaves && i < in.unlockedCaves->size() && (*in.unlockedCaves)[i].value_or(false);
        Set(data.unlockedCaves[i], v);
    }

    // 7. Coins.
    Set(data.playerCoins, in.playerCoins.value_or(0));

    // 8. Shops: the loaded stock becomes the live list.
    auto mergeShop = [&](ShopDataScriptableObject* live, std::optional<save::Shop>& incoming) {
        if (!live) return;
        save::ShopPanel panel = incoming && incoming->Value ? std::move(*incoming->Value) : save::ShopPanel{};
        live->Value.itemSelection = std::move(panel.itemSelection);
        live->Value.EnsureRefreshTime()->SetValue(panel.refreshTime.value_or(now));
    };
    mergeShop(data.buyShopData, in.buyShopData);
    mergeShop(data.sellShopData, in.sellShopData);

    // 9. Quests: all reset, then by position.
    for (QuestSO* q : data.quests) {
        if (!q) continue;
        q->active = false;
        q->progress = 0;
        q->completed = false;
    }
    if (in.quests) {
        for (size_t i = 0; i < in.quests->size() && i < data.quests.size(); ++i) {
            QuestSO* q = data.quests[i];
            auto& e = (*in.quests)[i];
            if (!q || !e) continue;
            q->active = e->active;
            q->completed = e->completed;
            q->progress = e->progress;
            q->currentQuestIndex = e->currentQuestIndex;
            q->currentVariantIndex = e->currentVariantIndex;
            if (q->refreshTarget && e->refreshTarget) q->refreshTarget->SetValue(*e->refreshTarget);
            q->order = e->order;
        }
    }

    // 10. Furthest floors, by the live keys (every cave after FillLiveKeys).
    for (auto& [cave, floor] : data.furthestFloors) {
        int v = 0;
        if (in.furthestFloors) {
            auto it = in.furthestFloors->find(engine::EnumToName(cave));
            if (it != in.furthestFloors->end()) v = std::max(0, it->second);
        }
        floor = v;
    }

    // 11. Forge clock.
    Set(data.lastSmeltedTime, in.lastSmeltedTime.value_or(now));

    // 12-13. Enemies, by position; the rest reset.
    for (size_t i = 0; i < data.enemyKillCounts.size(); ++i) {
        int v = in.enemyKillCounts && i < in.enemyKillCounts->size() ? (*in.enemyKillCounts)[i].value_or(0) : 0;
        Set(data.enemyKillCounts[i], std::max(0, v));
    }
    for (size_t i = 0; i < data.enemyUnlocks.size(); ++i) {
        bool v = in.enemyUnlocks && i < in.enemyUnlocks->size() && (*in.enemyUnlocks)[i].value_or(false);
        Set(data.enemyUnlocks[i], v);
    }

    // 14. Story flags.
    data.storyStates.CopyStates(tutorialStates);

    // 15. Potions, by the live keys.
    for (auto& [type, potion] : data.potions) {
        if (!potion) continue;
        std::optional<save::PotionEntry> e;
        if (in.potions) {
            auto it = in.potions->find(type);
            if (it != in.potions->end()) e = it->second;
        }
        save::PotionEntry v = e.value_or(save::PotionEntry{});
        potion->SetTier(v.tier);
        potion->TimeRemaining = ClampInt(v.TimeRemaining, 0, PotionSO::MaxExpireTime());
        potion->HasUsed = v.HasUsed;
    }

    // 16-17. Achievements: every live id, and saved ids the live record lacks
    // are kept too.
    if (AchievementDatabase* a = data.achievementDatabase) {
        std::vector<std::string> keys;
        for (auto& [id, s] : a->achievementStates) keys.push_back(id);
        if (in.achievementDatabase)
            for (auto& [id, s] : in.achievementDatabase->achievementStates)
                if (a->achievementStates.find(id) == a->achievementStates.end()) keys.push_back(id);
        for (auto& id : keys) {
            AchievementState incoming;
            if (in.achievementDatabase) {
                auto it = in.achievementDatabase->achievementStates.find(id);
                if (it != in.achievementDatabase->achievementStates.end() && it->second) incoming = *it->second;
            }
            a->achievementStates[id].Copy(incoming);
        }
        if (in.achievementDatabase && in.achievementDatabase->additionalData) a->additionalData.CopyValues(*in.achievementDatabase->additionalData);
        else a->additionalData.NewData();
    }

    // 18. Skills, the same way.
    if (SkillsDatabase* s = data.skillsDatabase) {
        std::vector<std::string> keys;
        for (auto& [id, on] : s->skillStates) keys.push_back(id);
        if (in.skillsDatabase)
            for (auto& [id, on] : in.skillsDatabase->skillStates)
                if (s->skillStates.find(id) == s->skillStates.end()) keys.push_back(id);
        for (auto& id : keys) {
            bool v = false;
            if (in.skillsDatabase) {
                auto it = in.skillsDatabase->skillStates.find(id);
                if (it != in.skillsDatabase->skillStates.end()) v = it->second;
            }
            s->skillStates[id] = v;
        }
        s->FillMissingStates();
        s->MakeInstance();
        s->CalculateSkillPoints(data.achievementDatabase);
    }

    // 19. Shaders.
    Set(data.hasLoadedShaders, in.hasLoadedShaders.value_or(false));

    // 20. Dialogues: all unviewed, then by position.
    for (DialogueSO* d : data.additionalDialogues)
        if (d) d->hasViewed = false;
    if (in.additionalDialogues)
        for (size_t i = 0; i < in.additionalDialogues->size() && i < data.additionalDialogues.size(); ++i)
            if (data.additionalDialogues[i] && (*in.additionalDialogues)[i])
                data.additionalDialogues[i]->hasViewed = (*in.additionalDialogues)[i]->hasViewed;

    // 21. Pinned unlockable.
    data.pinnedUnlockable = static_cast<StatSO::StatTypes>(in.pinnedUnlockable);

    // 22. Effects: saved entries move into the live states.
    if (EffectsDatabase* e = data.effectsDatabase) {
        if (in.effectsDatabase)
            for (auto& [type, state] : in.effectsDatabase->effectStates)
                e->effectStates[type] = std::make_shared<EffectData>(state.value_or(EffectData{}));
        e->FillMissingStates();
        e->MakeInstance();
    }

    // 23. Tutorial room.
    Set(data.doneTutorialRoom, in.doneTutorialRoom.value_or(false));

    // 24.
    data.isValidData = true;
}

}  // namespace game
