#pragma once
// Wires every achievement's condition at start, unlocks achievements (once
// each, with a notification) and reports progress to the game services.
// An unlock is kept in the registry before anything is reported; a report
// that fails only warns, and every unlocked achievement is reported again
// whenever the player signs in.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/text/Localization.h"

namespace game {

class AchievementDatabase;
class AchievementSO;
class AudioEventSO;
class NotificationGameEvent;

class AchievementManager : public engine::Behaviour {
public:
    AchievementDatabase* database = nullptr;
    NotificationGameEvent* onAchievementUnlocked = nullptr;
    const AudioEventSO* achievementUnlockedSound = nullptr;
    engine::LocalizedString notificationString;

    static inline engine::Event<> OnAchievementUnlockedStatic;
    static AchievementManager* Instance() { return instance.Get(); }

    void AchievementUnlocked(AchievementSO* achievement);
    void UpdateAndroidStat(const std::string& id, float percent);
    void AddMissingAchievements();
    void UpdateSteamStatFloat(const std::string&, float) {}
    void UpdateSteamStatInt(const std::string&, int) {}
    void UpdateAppleStat(const std::string&, float) {}
    bool Initialised() const { return init; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Init();
    void ReportUnlocked();
    static void Report(const std::string& id, double percent);
    static inline engine::Handle<AchievementManager> instance;
    bool init = false;
    bool wasSignedIn = false;
    std::vector<engine::Subscription> hooks;
};

}  // namespace game
