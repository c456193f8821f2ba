/*
 * Moves the save file's text between local disk and the cloud service. A push reads the file,
 * checks that it loads as valid data and hands the text to PushState, which sends one text at a
 * time, retries failures and remembers the newest text that arrives meanwhile. A pull goes the
 * other way: the cloud text is validated, the old file is backed up or kept aside, and only then
 * is the new one written. Callbacks hold the shared push state or a handle, because the manager
 * may be gone when the service answers.
 */
#include "game/Saving/CloudSaveManager.h"

#include <filesystem>

#include "engine/async/Async.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/Saving/GameData.h"
#include "game/Saving/SaveJson.h"

namespace game {

using engine::Log;
using engine::async::Task;
using engine::async::VoidTask;
using OptionalText = std::optional<std::string>;

// Shared by the push callbacks, so they never reach into a destroyed manager.
struct CloudSaveManager::PushState {
    std::shared_ptr<engine::services::GameServices> provider;
    bool inFlight = false;
    bool waitingRetry = false;
    std::optional<std::string> pending;  // a newer text waiting for the call in flight
    engine::async::CancellationTokenSource retries;

    // A new text makes older ones pointless. With A in flight, pushing B and then C leaves only C
    // pending, and B is never sent.
    static void Start(const std::shared_ptr<PushState>& self, std::string text) {
        self->retries.Cancel();
        // A cancelled source stays cancelled, so the new push needs a fresh one for its own
        // retries.
        self->retries = engine::async::CancellationTokenSource();
        self->waitingRetry = false;
        if (self->inFlight) {
            self->pending = std::move(text);
            return;
        }
        Attempt(self, std::move(text), 1, self->retries.Token());
    }

    // Sends the text once and arranges what follows. The callback holds the state by shared
    // pointer, which keeps it alive until the service answers.
    static void Attempt(const std::shared_ptr<PushState>& self, std::string text, int attempt, engine::async::CancellationToken token) {
        self->inFlight = true;
        self->provider->SaveText(CloudSaveKey, text).Then([self, text, attempt, token](const VoidTask& t) {
            // Must be cleared before Start is called below, or Start would put the pending text
            // back in the queue instead of sending it.
            self->inFlight = false;
            if (t.IsSucceeded()) {
                Log::Info("Save pushed to cloud successfully.");
            } else {
                Log::Warning("Cloud push attempt " + std::to_string(attempt) + " failed: " + t.Error());
            }
            // A newer text goes out whether this call succeeded or failed, and begins again at
            // attempt 1.
            if (self->pending) {
                std::string next = std::move(*self->pending);
                self->pending.reset();
                Start(self, std::move(next));
                return;
            }
            if (t.IsSucceeded() || token.IsCancellationRequested()) return;
            // Attempts 1 and 2 each schedule another after the delay; the third failure ends the
            // push, which leaves the text unsent until the next push.
            if (attempt >= PushAttempts) {
                Log::Error("Cloud push failed after 3 attempts.");
                return;
            }
            // Keeps IsPushing true during the pause, when no call is in flight.
            self->waitingRetry = true;
            engine::async::Delay(RetryDelayMs, token).Then([self, text, attempt, token](const VoidTask& d) {
                // Leaves before touching waitingRetry, because Start has already reset it for the
                // newer push.
                if (!d.IsSucceeded()) return;  // a newer push took over
                self->waitingRetry = false;
                Attempt(self, text, attempt + 1, token);
            });
        });
    }
};

void CloudSaveManager::Awake() {
    // A provider set beforehand is kept; otherwise the current service is taken.
    if (!provider) provider = engine::services::Services::Current();
    provider->Activate();
    push = std::make_shared<PushState>();
    push->provider = provider;
}

bool CloudSaveManager::IsCloudSaveEnabled() const { return provider && provider->IsCloudSaveEnabled(); }

bool CloudSaveManager::IsPushing() const { return push && (push->inFlight || push->waitingRetry || push->pending); }

std::optional<std::string> CloudSaveManager::ReadLocalJson(GameData& gameData) const {
    gameData.WaitForWriter();  // never read a file the writer is still making
    std::string path = gameData.GetFullPath(gameData.saveFileName);
    if (!engine::Files::Exists(path)) return std::nullopt;
    return engine::Files::ReadText(path);
}

void CloudSaveManager::PushToCloud(GameData& gameData) {
    // Covers a push that comes before the scene has called Awake, since the state is made there.
    if (!push) Awake();
    if (!IsCloudSaveEnabled()) {
        Log::Warning("Cloud save not enabled, cannot push.");
        return;
    }
    auto text = ReadLocalJson(gameData);
    // A missing or empty save file is nothing to push and is passed over without a log line.
    if (!text || text->empty()) return;
    // Only a save that reads back as valid goes to the cloud.
    try {
        // Throwing here sends invalid data down the same path as a parse error.
        if (!gameData.LoadFromJson(*text).isValidData) throw std::runtime_error("Data could not be loaded");
    } catch (const std::exception& e) {
        Log::Warning(std::string("Local save did not verify, not pushed to cloud: ") + e.what());
        return;
    }
    PushState::Start(push, std::move(*text));
}

// The task does not report failure: a disabled service, a failed load and an empty cloud slot all
// resolve to no text, with the reason in the log.
Task<OptionalText> CloudSaveManager::FetchCloudJsonAsync() {
    if (!IsCloudSaveEnabled()) {
        Log::Info("[CloudSave] Cloud save not enabled, skipping fetch.");
        return Task<OptionalText>::FromResult(std::nullopt);
    }
    engine::async::Promise<OptionalText> result;
    // The continuation captures this copy instead of the manager, so it can finish after the
    // manager is destroyed.
    auto services = provider;
    EnsureCloudDataVisibleAsync().Then([services, result](const VoidTask&) mutable {
        services->LoadText(CloudSaveKey).Then([result](const Task<OptionalText>& t) mutable {
            if (!t.IsSucceeded()) {
                Log::Warning("[CloudSave] Cloud fetch failed: " + t.Error());
                result.Resolve(std::nullopt);
                return;
            }
            const OptionalText& text = t.Result();
            Log::Info("[CloudSave] Fetched cloud JSON: " + (text ? std::to_string(text->size()) + " chars" : std::string("NULL")));
            result.Resolve(text);
        });
    });
    return result.GetTask();
}

// Ends in LoadGame and then onComplete whether the cloud is off, fails or answers, so the caller
// can wait on the callback.
void CloudSaveManager::PullFromCloud(GameData& gameData, std::function<void()> onComplete) {
    if (!IsCloudSaveEnabled()) {
        gameData.LoadGame();
        if (onComplete) onComplete();
        return;
    }
    // A plain pointer, unlike the manager's handle: the game data must outlive the cloud call.
    GameData* data = &gameData;
    engine::Handle<CloudSaveManager> self(this);
    provider->LoadText(CloudSaveKey).Then([self, data, onComplete](const Task<OptionalText>& t) {
        if (!t.IsSucceeded()) {
            Log::Warning("Cloud load failed, using local save: " + t.Error());
        } else if (t.Result() && !t.Result()->empty() && self) {
            self->OverwriteLocalWithCloudJson(*data, *t.Result());
        }
        // Runs after the overwrite so that it reads the new file, or the untouched local one when
        // nothing was replaced.
        data->LoadGame();
        if (onComplete) onComplete();
    });
}

bool CloudSaveManager::OverwriteLocalWithCloudJson(GameData& gameData, const std::string& json) {
    auto failed = [](const std::string& why) {
        Log::Error("Failed to write cloud data locally: " + why);
        return false;
    };
    try {
        // The cloud text is checked before anything on disk is touched, so bad text leaves the
        // local save as it was.
        if (!gameData.LoadFromJson(json).isValidData) return failed("Data could not be loaded");
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    gameData.WaitForWriter();  // the writer must not be between files
    const std::string path = gameData.GetFullPath(gameData.saveFileName);
    if (auto r = engine::Files::CreateDirectories(engine::Files::Parent(path)); !r) return failed(r.error);
    // The replaced file stays as the backup when it is a good save; anything
    // else in its place is kept aside, never overwritten.
    std::error_code ec;
    // symlink_status looks at the link itself, so a link with a missing target still counts as
    // something in the way.
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        auto old = engine::Files::ReadText(path);
        bool good = false;
        try {
            // A file that cannot be read or parsed just leaves good false; the exception needs no
            // handling of its own.
            good = old && gameData.LoadFromJson(*old).isValidData;
        } catch (const std::exception&) {
        }
        if (good) {
            // The backup is written before the save is replaced, and a failure here stops with the
            // local save still in place.
            if (auto r = engine::Files::WriteAtomic(path + gameData.backupFileExtension, *old); !r) return failed(r.error);
        } else if (gameData.KeepAside(path).empty()) {
            return failed("the unreadable local save could not be kept aside");
        }
    }
    if (auto r = engine::Files::WriteAtomic(path, json); !r) return failed(r.error);
    Log::Info("Local save overwritten with cloud data.");
    return true;
}

}  // namespace game
