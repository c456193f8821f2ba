#pragma once
// The condition of one achievement. The manager sets its achievement and
// calls OnInit once at start (the kinds subscribe to what they watch), then
// attaches the progress hooks; Clear at the end undoes it all.
#include <string>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Event.h"

namespace game {

class AchievementSO;

class AchievementTrigger : public engine::DataAsset {
public:
    // Named in content errors about a reference to a trigger of any kind.
    static constexpr const char* kTypeName = "AchievementTrigger";
    // Progress hooks: (stat or achievement id, value or percent).
    engine::Event<const std::string&, float> OnStatChangedFloat;
    engine::Event<const std::string&, int> OnStatChangedInt;
    engine::Event<const std::string&, float> OnStatChangedApple;
    engine::Event<const std::string&, float> OnStatChangedAndroid;

    AchievementSO* Achievement() const { return achievement; }
    const std::string& SteamworksStatID() const { return steamworksStatID; }

    void Init(AchievementSO* forAchievement);
    void Clear();
    // Evaluates the condition now (reports and unlocks as a watched change
    // would); the manager runs it once after the wiring.
    virtual void Evaluate() {}

    void Describe(engine::FieldVisitor& v) override;

protected:
    virtual void OnInit() {}
    virtual void OnReset() {}
    // Hands a progress to the set hooks and unlocks when `reached`.
    void Report(float steamValue, int intValue, bool intKind, float percent, bool reached);
    void Unlock();

    AchievementSO* achievement = nullptr;
    std::string steamworksStatID;
};

// A condition whose progress shows as a percentage.
class ProgressAchievementTrigger : public AchievementTrigger {
public:
    // 0..1.
    virtual float GetProgress() = 0;

    // cur / total; a zero (or negative) total is no progress at all.
    static float Ratio(int cur, int total) {
        return total > 0 ? static_cast<float>(cur) / static_cast<float>(total) : 0.0f;
    }
    // The share of `target` reached, 0..1; 0 for a target of 0.
    static float ProgressOf(float a, float target);
    // The same in percent for the services' hooks.
    static float PercentOf(float a, float target);

protected:
    // The "share a of a target fraction" family's report and unlock.
    void ReportShare(float a, float target, bool hasTotal);
};

}  // namespace game
