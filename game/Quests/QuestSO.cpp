/*
 * Draws a quest from a weighted list, counts progress towards its target and pays out the reward.
 * NewQuest picks an entry and one of its variants, and the two saved indices are what the other
 * methods use to find the target and rewards again. A derived quest feeds IncreaseProgress from
 * its own events and decides through CheckQuestValid which entries may be drawn. CompleteQuest
 * pays and marks the quest done, and CheckTimeExpired tells when a replacement is due. An index
 * outside the lists reads as no quest, with zero target and rewards.
 */
#include "game/Quests/QuestSO.h"

#include <algorithm>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/text/Localization.h"
#include "game/Events/NotificationGameEvent.h"
#include "game/Loot/Coin.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LootManager.h"
#include "game/Misc/Utility.h"
#include "game/Saving/GameData.h"
#include "game/UI/CoinAnimation.h"
#include "game/UI/CoinDisplay.h"
#include "game/UI/NotificationData.h"
#include "game/Unlockables/StatSO.h"
#include "game/Variables/TimeVariable.h"

namespace game {

void QuestVariant::Describe(engine::FieldVisitor& v) {
    v.Field("target", target);
    v.Field("coinReward", coinReward);
    v.Field("extraReward", extraReward);
    v.Field("extraItem", extraItem);
    v.Field("extraCount", extraCount);
}

void QuestData::Describe(engine::FieldVisitor& v) {
    v.Field("type", type);
    v.Field("weight", weight);
    v.Field("questVariants", questVariants);
}

// Visits the saved state first, in the order the header gives, then the configured fields.
// selectMax is left out because NewQuest refills it before each draw.
void QuestSO::Describe(engine::FieldVisitor& v) {
    v.Field("active", active);
    v.Field("order", order);
    v.Field("completed", completed);
    v.Field("progress", progress);
    v.Field("currentQuestIndex", currentQuestIndex);
    v.Field("currentVariantIndex", currentVariantIndex);
    v.Field("refreshTarget", refreshTarget);
    v.Field("questSelection", questSelection);
    v.Field("questDesc", questDesc);
    v.Field("iconScale", iconScale);
    v.Field("playerLuck", playerLuck);
    v.Field("notificationString", notificationString);
    v.Field("gameData", gameData);
    v.Field("notificationEvent", notificationEvent);
}

// Gathers all the errors of the asset instead of stopping at the first. Each one carries the path
// of its field, such as questSelection[2].questVariants[0].target.
void QuestSO::Validate(engine::ContentErrors& errors) const {
    if (!refreshTarget) errors.Add(name, "refreshTarget", "quest '" + name + "' needs a refresh time variable");
    if (questSelection.empty()) errors.Add(name, "questSelection", "quest '" + name + "' has no targets");
    for (size_t i = 0; i < questSelection.size(); ++i) {
        const QuestData& q = questSelection[i];
        std::string field = "questSelection[" + std::to_string(i) + "]";
        if (q.questVariants.empty()) errors.Add(name, field + ".questVariants", "a quest target needs a variant");
        for (size_t k = 0; k < q.questVariants.size(); ++k) {
            const QuestVariant& qv = q.questVariants[k];
            std::string vf = field + ".questVariants[" + std::to_string(k) + "]";
            // IncreaseProgress ignores targets of 0 or less, so such a quest would never count
            // anything.
            if (qv.target < 1) errors.Add(name, vf + ".target", "a quest target of " + std::to_string(qv.target) + " can never be reached or is done at once");
            if (qv.coinReward < 0) errors.Add(name, vf + ".coinReward", "a reward cannot be negative");
            // The item and its count matter only when extraReward is set; a variant without it may
            // leave both empty.
            if (qv.extraReward && (!qv.extraItem || qv.extraCount < 1))
                errors.Add(name, vf + ".extraItem", "an extra reward needs an item and a count of 1 or more");
        }
    }
}

std::string QuestSO::QuestDesc() const { return engine::Localization::Get().GetString(questDesc); }

const QuestData* QuestSO::GetQuestQuiet() const {
    // The sign is tested before the cast, since -1 as size_t would become a huge number. With an
    // empty list even the default index 0 gives null.
    if (currentQuestIndex < 0 || static_cast<size_t>(currentQuestIndex) >= questSelection.size()) return nullptr;
    return &questSelection[static_cast<size_t>(currentQuestIndex)];
}

const QuestData* QuestSO::GetQuest() const {
    const QuestData* q = GetQuestQuiet();
    if (!q) engine::Log::Warning("Invalid quest index");
    return q;
}

// The pointer leads into questSelection itself, so it must not be kept across a change to that
// list.
const QuestVariant* QuestSO::GetVariant() const {
    const QuestData* q = GetQuest();
    if (!q || currentVariantIndex < 0 || static_cast<size_t>(currentVariantIndex) >= q->questVariants.size())
        return nullptr;
    return &q->questVariants[static_cast<size_t>(currentVariantIndex)];
}

// Makes the same range checks as GetVariant but through the quiet lookup, so testing a bad index
// logs no warning.
bool QuestSO::HasValidIndices() const {
    const QuestData* q = GetQuestQuiet();
    return q && currentVariantIndex >= 0 && static_cast<size_t>(currentVariantIndex) < q->questVariants.size();
}

int QuestSO::Target() const {
    const QuestVariant* v = GetVariant();
    return v ? v->target : 0;
}

float QuestSO::GetProgress() const {
    int target = Target();
    // Both sides are cast because whole-number division would give 0 until the quest is done: 3 of
    // 8 must read as 0.375. A target of 0 returns 0 rather than dividing.
    return target > 0 ? static_cast<float>(progress) / static_cast<float>(target) : 0.0f;
}

int QuestSO::GetCoinReward() const {
    const QuestVariant* v = GetVariant();
    if (!v) return 0;
    float luck = playerLuck ? playerLuck->GetStatValue() : 1.0f;
    // The cast drops the fraction: luck 1.25 on 50 coins is 62.5 and pays 62. Without a luck stat
    // the factor is 1.
    return static_cast<int>(luck * static_cast<float>(v->coinReward));
}

ItemScriptableObject* QuestSO::GetExtraReward() const {
    const QuestVariant* v = GetVariant();
    return v ? v->extraItem : nullptr;
}

int QuestSO::GetExtraRewardCount() const {
    const QuestVariant* v = GetVariant();
    if (!v) return 0;
    float luck = playerLuck ? playerLuck->GetStatValue() : 1.0f;
    // Rounds down like the coins, so luck 1.5 on a count of 1 still gives 1, and on a count of 3
    // gives 4.
    return static_cast<int>(luck * static_cast<float>(v->extraCount));
}

bool QuestSO::CheckTimeExpired() const {
    if (!refreshTarget) return true;
    // A target equal to the present moment already counts as expired, as does a quest with no
    // refresh variable.
    return (refreshTarget->Value() - engine::Clock::Now()).ticks <= 0;
}

bool QuestSO::CaveOpen(LevelManager::CaveVariants cave) const {
    return LevelManager::CheckVariant(cave, gameData, true);
}

void QuestSO::NewQuest() {
    progress = 0;
    // ChooseQuest uses this budget up, so it has to be refilled for each new draw.
    selectMax = 100;
    currentQuestIndex = ChooseQuest();
    const QuestData* q = GetQuestQuiet();
    int variants = q ? static_cast<int>(q->questVariants.size()) : 0;
    currentVariantIndex = engine::Random::Range(0, variants);
    active = true;
    completed = false;
}

// Draws by weight and throws away entries that are not valid now, so the valid ones keep their
// weights relative to each other. Each draw takes one from selectMax; after 100 rejected draws the
// next pass takes the list in order instead, which ends the loop even when nothing is valid.
int QuestSO::ChooseQuest() {
    for (;;) {
        if (selectMax <= 0) {
            // No valid target in 100 draws: the first valid entry, entry 0
            // only when none is.
            for (size_t i = 0; i < questSelection.size(); ++i)
                if (CheckQuestValid(questSelection[i].type)) return static_cast<int>(i);
            return 0;
        }
        --selectMax;
        IQuestable* type = Utility<QuestData, IQuestable*>::GetRandomWeightedObj(
            questSelection, [](const QuestData& q) { return q.weight; }, [](const QuestData& q) { return q.type; });
        // The draw hands back the type and not its position, so the position is looked up here.
        int index = 0;
        for (size_t i = 0; i < questSelection.size(); ++i)
            if (type && questSelection[i].type == type) {
                index = static_cast<int>(i);
                break;
            }
        // A null type ends the search at entry 0 at once instead of using up the remaining draws.
        if (!type) return 0;
        if (CheckQuestValid(type)) return index;
    }
}

// Counted in whole numbers: a float share of a large target could read as
// done one short of it.
void QuestSO::IncreaseProgress(int amount) {
    // The quiet lookup keeps a bad index from logging a warning on each counted event.
    const QuestData* q = GetQuestQuiet();
    if (!q || currentVariantIndex < 0 || static_cast<size_t>(currentVariantIndex) >= q->questVariants.size()) return;
    int target = q->questVariants[static_cast<size_t>(currentVariantIndex)].target;
    // Once the target is reached further events stop here, so neither the change event nor the
    // notification repeats.
    if (target <= 0 || progress >= target) return;
    // Clamping makes the equality test below reliable: 8 of 10 plus 5 stops at exactly 10, not 13.
    progress = std::min(progress + amount, target);
    if (OnQuestProgressChanged.HasSubscribers()) OnQuestProgressChanged.Invoke();
    // Progress is counted whatever active says; the flags decide only whether the player is
    // notified.
    if (active && !completed && progress == target && notificationEvent)
        notificationEvent->Raise(std::make_shared<NotificationData>(
            engine::Localization::Get().GetString(notificationString), "", GetIcon(), false, nullptr));
}

// Checks neither progress nor completed, so the caller must make sure the quest is finished and
// call this once per quest; a second call would pay again.
void QuestSO::CompleteQuest(engine::Vector3 origin) {
    // Rewards go to the purse, not to the run's coin tally; only the
    // flight is shown.
    if (Coin* coin = LootManager::GetCoinObject()) {
        int reward = GetCoinReward();
        coin->AdjustCount(reward, false);
        // A reward that luck has rounded down to 0 shows no flying coins.
        if (reward > 0 && CoinAnimation::OnCollectCoin.HasSubscribers())
            CoinAnimation::OnCollectCoin.Invoke(CoinCollectData(origin, CoinDisplay::StaticIconPosition, reward));
    }
    const QuestVariant* v = GetVariant();
    if (v && v->extraReward && v->extraItem && gameData && gameData->playerInventory)
        gameData->playerInventory->AddToDictionary(v->extraItem->itemId, GetExtraRewardCount());
    completed = true;
}

}  // namespace game
