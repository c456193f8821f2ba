#pragma once
// The save record's members, in file order: the one place a saved member is
// declared. Each row gives
//   the member's name (also its key in the file),
//   what the live GameData holds, and its starting value there,
//   what the document record holds for it,
//   its handler in SaveFields.cpp (how it is snapshotted, written, read,
//   repaired, set up for a new game and merged),
//   the warning its repair logs.
// GameData's members, the document record, content loading, the writer, the
// reader, the repair, the new game and the merge all walk this table; a new
// saved member is one new row (and a handler, when none of those fits).
// Types are named as GameData (live) and game::save (document) see them.
#define QUELMIRE_SAVE_FIELDS(X)                                                                                                        \
    X(savedGameVersion, StringVariable*, {}, Text, VersionText, "savedGameVersion was null, setting to current application version") \
    X(savedGameTime, TimeVariable*, {}, Date, Now, "savedGameTime was null, setting to current time")                                \
    X(lastLogin, TimeVariable*, {}, Date, Now, "lastLogin was null, setting to current time")                                        \
    X(playerSettings, GameSettings*, {}, GameSettingsValues, Settings, "playerSettings was null, creating new settings")             \
    X(playerInventory, Inventory*, {}, InventoryDict, InventoryDictionary, "playerInventory was null, creating new inventory")       \
    X(smeltingInput, StringVariable*, {}, Text, EmptyText, "smeltingInput was null, creating new smelting input")                    \
    X(smeltingOutputCount, IntVariable*, {}, int, Zero, "smeltingOutputCount was null, creating new smelting output count")          \
    X(smeltingInputCount, IntVariable*, {}, int, Zero, "smeltingInputCount was null, creating new smelting input count")             \
    X(isSmelting, BoolVariable*, {}, bool, False, "isSmelting was null, creating new smelting state")                                \
    X(playerStats, StatMap, {}, StatsDict, Stats, "playerStats was null or empty, creating new player stats")                        \
    X(unlockedCaves, CaveFlags, {}, FlagList, Caves, "unlockedCaves was null or had wrong length, creating new unlocked caves")      \
    X(playerCoins, IntVariable*, {}, int, Zero, "playerCoins was null, creating new player coins")                                   \
    X(buyShopData, ShopDataScriptableObject*, {}, Shop, ShopStock, "buyShopData was null, creating new buy shop data")               \
    X(sellShopData, ShopDataScriptableObject*, {}, Shop, ShopStock, "sellShopData was null, creating new sell shop data")            \
    X(quests, QuestList, {}, QuestEntries, Quests, "quests was null or empty, creating new quests list")                             \
    X(furthestFloors, FloorMap, {}, FloorsDict, Floors, "furthestFloors was null or empty, creating new furthest floors dictionary") \
    X(lastSmeltedTime, TimeVariable*, {}, Date, Now, "lastSmeltedTime was null, creating new last smelted time")                     \
    X(enemyKillCounts, IntVarList, {}, IntList, KillCounts, "enemyKillCounts was null, u might be cooked")                           \
    X(enemyUnlocks, BoolVarList, {}, FlagList, Unlocks, "enemyUnlocks was null, u might be cooked")                                  \
    X(storyStates, StoryStates, {}, Story, StoryFlags, "tutorialStates was null, creating new tutorial states")                      \
    X(potions, PotionMap, {}, PotionsDict, Potions, "potions was null or empty, creating new potions dictionary")                    \
    X(achievementDatabase, AchievementDatabase*, {}, Achievements, AchievementStates,                                               \
      "achievementsDatabase was null or empty, u might be cooked")                                                                   \
    X(skillsDatabase, SkillsDatabase*, {}, Skills, SkillStates, "skillsDatabase was null or empty, u might be cooked")               \
    X(hasLoadedShaders, BoolVariable*, {}, bool, False, "hasLoadedShaders was null, creating new BoolVariable")                      \
    X(additionalDialogues, DialogueList, {}, DialogueEntries, Dialogues, "additionalDialogues was null, creating new array")         \
    X(pinnedUnlockable, StatSO::StatTypes, StatSO::StatTypes::None, int, Pinned, "")                                                \
    X(effectsDatabase, EffectsDatabase*, {}, Effects, EffectStates, "effectsDatabase was null or empty, u might be cooked")          \
    X(doneTutorialRoom, BoolVariable*, {}, bool, False, "doneTutorialRoom was null, creating new BoolVariable")
