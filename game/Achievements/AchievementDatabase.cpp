/*
 * Holds what is remembered about achievements: one state per configured id and a set of counters
 * that live in variable assets. The achievements list decides which ids get a state and which are
 * counted, and null entries in it are skipped. A reset renews both the states and the counters,
 * while reading content fills only the list and the counter references.
 */
#include "game/Achievements/AchievementDatabase.h"

#include "engine/assets/AssetRegistry.h"
#include "game/Achievements/AchievementSO.h"
#include "game/Variables/IntVariable.h"

namespace game {

// The map takes an id once, so two achievements configured with the same id share a single state.
AchievementDatabase::AchievementStates AchievementDatabase::CreateAchievementStatuses() const {
    AchievementStates states;
    for (AchievementSO* a : achievements)
        if (a) states.emplace(a->id, AchievementState{});
    return states;
}

int AchievementDatabase::GetCompletedAchievementCount() const {
    int n = 0;
    for (AchievementSO* a : achievements) {
        if (!a) continue;
        // An id can be listed before it has a state; it then counts as not completed.
        auto it = achievementStates.find(a->id);
        if (it != achievementStates.end() && it->second.unlocked) ++n;
    }
    return n;
}

// The whole map is replaced, so claims are lost along with unlocks and states of unlisted ids
// disappear. The counters keep their variables and only their values go to 0.
void AchievementDatabase::ResetAllAchievements() {
    achievementStates = CreateAchievementStatuses();
    additionalData.NewData();
}

namespace {
struct CounterRefs {
    AchievementAdditionalData& d;
    void Describe(engine::FieldVisitor& v) {
        v.Field("totalFloorCount", d.totalFloorCount);
        v.Field("totalEnemyCount", d.totalEnemyCount);
        v.Field("totalSmeltedCount", d.totalSmeltedCount);
        v.Field("totalQuestsCompleted", d.totalQuestsCompleted);
        v.Field("totalCoinsSpent", d.totalCoinsSpent);
        v.Field("totalCoinsEarned", d.totalCoinsEarned);
        v.Field("totalAbilityCount", d.totalAbilityCount);
        v.Field("totalBugCount", d.totalBugCount);
        v.Field("totalBombCount", d.totalBombCount);
        v.Field("totalDeathCount", d.totalDeathCount);
        v.Field("totalUsedShop", d.totalUsedShop);
    }
};
}  // namespace

void AchievementDatabase::Describe(engine::FieldVisitor& v) {
    v.Field("achievements", achievements);
    if (v.Reading()) {
        // Counters are references to IntVariable assets by name, flattened
        // under "additionalData".
        v.MarkUsed("additionalData");
        engine::JsonView inner = v.Object().Find("additionalData");
        if (inner.IsObject()) {
            // The nested object gets its own visitor, which tracks its own keys, so unknown ones
            // have to be reported separately below.
            engine::FieldVisitor sub(inner, v.File(), v.Errors(), v.Resolver());
            sub.path = v.Path("additionalData");
            CounterRefs refs{additionalData};
            refs.Describe(sub);
            for (auto& k : sub.UnusedKeys()) sub.Error(k, "unknown field");
        }
    }
}

// Values are matched to counters by position, so the array must follow the order of Counters(). An
// absent value sets its counter to 0 instead of leaving the old count.
void AchievementAdditionalData::CopyValues(const std::array<std::optional<int>, kCount>& other) {
    auto counters = Counters();
    for (int i = 0; i < kCount; ++i)
        if (counters[i]) counters[i]->SetValue(other[i].value_or(0));
}

void AchievementAdditionalData::NewData() {
    for (auto* c : Counters())
        if (c) c->SetValue(0);
}

QUELMIRE_REGISTER_ASSET(AchievementDatabase)

}  // namespace game
