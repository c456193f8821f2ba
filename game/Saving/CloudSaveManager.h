#pragma once
// The client of the game services' cloud save. The whole cloud record is the
// save file's text under "QuelmireSave". Pushes go one at a time with up to
// three attempts 2000 ms apart; a newer push cancels an older one's retries.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/scene/Behaviour.h"
#include "engine/services/GameServices.h"

namespace game {

class GameData;

class CloudSaveManager : public engine::Behaviour {
public:
    static constexpr const char* CloudSaveKey = "QuelmireSave";
    static constexpr int PushAttempts = 3;
    static constexpr int RetryDelayMs = 2000;

    void Awake() override;

    bool IsCloudSaveEnabled() const;
    // Reads the save file now, checks that it is a valid save and pushes it.
    void PushToCloud(GameData& gameData);
    engine::async::Task<std::optional<std::string>> FetchCloudJsonAsync();
    void PullFromCloud(GameData& gameData, std::function<void()> onComplete);
    // Replaces the local save with cloud text once it parses and validates;
    // the replaced file becomes the backup. False when nothing was written.
    bool OverwriteLocalWithCloudJson(GameData& gameData, const std::string& json);

    // The provider, made at creation (tests may swap it before Awake).
    std::shared_ptr<engine::services::GameServices> provider;
    // True while a push is waiting for the service or for its next attempt.
    bool IsPushing() const;

private:
    std::optional<std::string> ReadLocalJson(GameData& gameData) const;
    engine::async::VoidTask EnsureCloudDataVisibleAsync() { return engine::async::VoidTask::FromResult({}); }
    struct PushState;
    std::shared_ptr<PushState> push;
};

}  // namespace game
