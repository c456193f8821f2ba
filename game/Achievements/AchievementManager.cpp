/*
 * Carries an earned achievement from its trigger to the saved state, the notification and the game
 * services. Start wires the triggers once for the instance that owns the singleton, after which a
 * trigger's report arrives through the hooks and ends in AchievementUnlocked or UpdateAndroidStat.
 * The database's unlocked flag makes repeated triggers harmless and is also the list of what to
 * send again at sign-in. Update only watches for the moment of signing in, and OnDisable undoes
 * the wiring.
 */
#include "game/Achievements/AchievementManager.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PersistentSingleton.h"
#include "engine/services/GameServices.h"
#include "game/Achievements/AchievementDatabase.h"
#include "game/Achievements/AchievementSO.h"
#include "game/Achievements/AchievementTrigger.h"
#include "game/Events/NotificationGameEvent.h"
#include "game/Misc/NumberUtility.h"
#include "game/UI/NotificationData.h"

namespace game {

namespace {
bool SignedIn() {
    auto services = engine::services::Services::Current();
    return services && services->IsSignedIn();
}
}  // namespace

void AchievementManager::Awake() {
    if (!engine::ClaimPersistentSingleton(this, instance)) return;
}

// The wiring runs to its end at once, before the first frame.
void AchievementManager::Start() {
    // An instance that did not win the claim in Awake must not wire itself, or the same triggers
    // would be hooked twice.
    if (instance.Get() == this && !init) Init();
}

// The order matters: states are added first because an unlock without one is refused, and every
// hook is attached before any condition is evaluated, so an immediate unlock finds its listener.
void AchievementManager::Init() {
    init = true;
    AddMissingAchievements();
    if (!database) return;
    for (AchievementSO* a : database->AllAchievements()) {
        if (!a) continue;
        if (AchievementTrigger* t = a->trigger) {
            t->Init(a);
            hooks.push_back(t->OnStatChangedFloat.Subscribe([this](const std::string& id, float v) { UpdateSteamStatFloat(id, v); }));
            hooks.push_back(t->OnStatChangedInt.Subscribe([this](const std::string& id, int v) { UpdateSteamStatInt(id, v); }));
            hooks.push_back(t->OnStatChangedApple.Subscribe([this](const std::string& id, float v) { UpdateAppleStat(id, v); }));
            hooks.push_back(t->OnStatChangedAndroid.Subscribe([this](const std::string& id, float v) { UpdateAndroidStat(id, v); }));
        }
        hooks.push_back(a->OnAchieved.Subscribe([this](AchievementSO* got) { AchievementUnlocked(got); }));
    }
    // A condition already met at start unlocks now rather than at its next change.
    for (AchievementSO* a : database->AllAchievements())
        if (a && a->trigger) a->trigger->Evaluate();
    // Taking the sign-in state here keeps the first Update from treating an existing sign-in as a
    // new one.
    wasSignedIn = SignedIn();
    if (wasSignedIn) ReportUnlocked();
}

void AchievementManager::Update() {
    if (!init) return;
    bool now = SignedIn();
    // Signed in later than the wiring: what was unlocked meanwhile goes out now.
    if (now && !wasSignedIn) ReportUnlocked();
    wasSignedIn = now;
}

// Sends each unlocked achievement at 100 percent, including those earned in earlier sessions or
// while signed out.
void AchievementManager::ReportUnlocked() {
    if (!database) return;
    for (AchievementSO* a : database->AllAchievements()) {
        if (!a) continue;
        auto it = database->achievementStates.find(a->id);
        if (it != database->achievementStates.end() && it->second.unlocked) Report(a->androidID, 100);
    }
}

void AchievementManager::Report(const std::string& id, double percent) {
    auto services = engine::services::Services::Current();
    if (!services || !services->IsSignedIn()) return;
    // The continuation holds its own copy of the id, since the caller's string may be gone when
    // the task finishes.
    services->ReportAchievementProgress(id, percent).Then([id](const engine::async::VoidTask& t) {
        if (t.IsFaulted() || t.IsCanceled())
            engine::Log::Warning("Achievement " + id + " was not reported (" + (t.IsFaulted() ? t.Error() : "canceled") +
                                 "); it stays unlocked and is reported at the next sign-in");
    });
}

void AchievementManager::AchievementUnlocked(AchievementSO* achievement) {
    if (!achievement || !database) return;
    auto it = database->achievementStates.find(achievement->id);
    if (it == database->achievementStates.end()) {
        engine::Log::Error("Failed to unlock achievement: no state for id '" + achievement->id + "'");
        return;
    }
    // A trigger reports again on later changes, such as a counter moving from 100 to 101 with a
    // target of 100; this stops a second notification.
    if (it->second.unlocked) return;
    if (onAchievementUnlocked) {
        auto data = std::make_shared<NotificationData>();
        data->title = notificationString.Get();
        data->description = "";
        data->icon = achievement->icon;
        data->isSpecial = achievement->isSecret;
        data->sound = achievementUnlockedSound;
        onAchievementUnlocked->Raise(data);
    }
    // The flag is set before the static event because listening panels read the state again when
    // it fires. Reporting comes last and does not affect the unlock.
    it->second.unlocked = true;
    OnAchievementUnlockedStatic.Invoke();
    Report(achievement->androidID, 100);
}

void AchievementManager::UpdateAndroidStat(const std::string& id, float percent) {
    // Partial progress is dropped while signed out; the report at sign-in covers unlocked
    // achievements only.
    if (!SignedIn()) return;
    float clamped = std::clamp(percent, 0.0f, 100.0f);
    Report(id, clamped);
    engine::Log::Info(engine::Localization::Format("Updated Android achievement {0} progress to {1}%",
                                                   {id, NumberUtility::General(clamped)}));
}

// Existing states are left untouched, so achievements added to the list start locked without
// disturbing earlier progress.
void AchievementManager::AddMissingAchievements() {
    if (!database) return;
    for (AchievementSO* a : database->AllAchievements())
        if (a && database->achievementStates.find(a->id) == database->achievementStates.end())
            database->achievementStates.emplace(a->id, AchievementState{});
}

void AchievementManager::OnDisable() {
    if (!init) return;
    // The subscriptions capture this manager, so they are released before the triggers are cleared
    // and forget their achievements.
    hooks.clear();
    if (database)
        for (AchievementSO* a : database->AllAchievements())
            if (a && a->trigger) a->trigger->Clear();
    init = false;
}

}  // namespace game
