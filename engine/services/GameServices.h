#pragma once
// Game services: sign-in, achievement progress and a cloud store of texts by
// key. The game talks to one provider at a time:
//  - UnavailableServices: the desktop default; nothing signs in, no cloud.
//  - LocalFolderCloud: a folder stands in for the cloud store, so two installs
//    pointed at one folder sync through it.
//  - ScriptedServices: a fake for tests, with latency and scripted failures.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"

namespace engine::services {

using OptionalText = std::optional<std::string>;

class GameServices {
public:
    virtual ~GameServices() = default;
    virtual std::string Name() const = 0;
    // Readies the platform for sign-in.
    virtual void Activate() {}
    // Gives true when the player ends up signed in.
    virtual async::Task<bool> SignIn() = 0;
    virtual bool IsSignedIn() const = 0;
    // True only when a cloud read or write can be tried.
    virtual bool IsCloudSaveEnabled() const = 0;
    // The text stored under `key`, or none when nothing is stored.
    virtual async::Task<OptionalText> LoadText(const std::string& key) = 0;
    virtual async::VoidTask SaveText(const std::string& key, const std::string& text) = 0;
    // Progress in percent, 0 to 100 (100 unlocks).
    virtual async::VoidTask ReportAchievementProgress(const std::string& achievementId, double percent) = 0;
};

// Cloud keys become file names, so only plain names are accepted.
bool IsValidKey(const std::string& key);

class UnavailableServices : public GameServices {
public:
    std::string Name() const override { return "unavailable"; }
    async::Task<bool> SignIn() override { return async::Task<bool>::FromResult(false); }
    bool IsSignedIn() const override { return false; }
    bool IsCloudSaveEnabled() const override { return false; }
    async::Task<OptionalText> LoadText(const std::string&) override;
    async::VoidTask SaveText(const std::string&, const std::string&) override;
    async::VoidTask ReportAchievementProgress(const std::string&, double) override;
};

class LocalFolderCloud : public GameServices {
public:
    explicit LocalFolderCloud(std::string folder) : folder(std::move(folder)) {}
    std::string Name() const override { return "local-folder"; }
    async::Task<bool> SignIn() override;
    bool IsSignedIn() const override { return signedIn; }
    bool IsCloudSaveEnabled() const override { return signedIn; }
    async::Task<OptionalText> LoadText(const std::string& key) override;
    async::VoidTask SaveText(const std::string& key, const std::string& text) override;
    async::VoidTask ReportAchievementProgress(const std::string& achievementId, double percent) override;
    const std::string& Folder() const { return folder; }
    // Largest text the store hands back.
    static constexpr size_t kMaxTextBytes = 16u * 1024u * 1024u;

private:
    std::string folder;
    bool signedIn = false;
};

// A scripted fake: every call waits `latencyMs` of real time, then succeeds or
// takes the next scripted failure.
class ScriptedServices : public GameServices {
public:
    std::string Name() const override { return "scripted"; }
    async::Task<bool> SignIn() override;
    bool IsSignedIn() const override { return signedIn; }
    bool IsCloudSaveEnabled() const override { return signedIn && cloudSaveOn; }
    async::Task<OptionalText> LoadText(const std::string& key) override;
    async::VoidTask SaveText(const std::string& key, const std::string& text) override;
    async::VoidTask ReportAchievementProgress(const std::string& achievementId, double percent) override;

    // Script.
    int latencyMs = 0;
    bool signInSucceeds = true;
    bool cloudSaveOn = true;
    // Leaves SignIn pending for ever (a hung service).
    bool signInHangs = false;
    bool loadHangs = false;
    std::vector<std::string> saveFailures;  // taken one per SaveText, front first
    std::vector<std::string> loadFailures;
    std::vector<std::string> reportFailures;  // taken one per ReportAchievementProgress
    void ForceSignedIn(bool value) { signedIn = value; }

    // What happened.
    std::map<std::string, std::string> cloud;
    std::map<std::string, double> achievementProgress;
    struct Call {
        std::string what;  // "SignIn", "LoadText", "SaveText", "ReportAchievementProgress"
        std::string key;
        double realtime;   // when it was made
    };
    std::vector<Call> calls;
    int CallCount(const std::string& what) const;

private:
    bool signedIn = false;
};

// The provider in use. Defaults to FromSettings() on first use.
class Services {
public:
    static std::shared_ptr<GameServices> Current();
    static void SetProvider(std::shared_ptr<GameServices> provider);
    // A local-folder cloud when $QUELMIRE_CLOUD_DIR or the preference
    // "cloud-folder" names a folder, otherwise unavailable.
    static std::shared_ptr<GameServices> FromSettings();
    static void Reset();
};

}  // namespace engine::services
