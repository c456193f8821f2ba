/*
 * Supplies the bodies behind the game-services interface and picks the provider in use. The folder
 * store does its file work inside the call and returns tasks that are already finished; its reads
 * and writes are refused until SignIn has created the folder. The scripted fake logs the call
 * first, takes a scripted failure if one is queued, and then settles through one shared latency
 * helper. The current provider sits in a single static slot that is filled from settings whenever
 * it is found empty.
 */
#include "engine/services/GameServices.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/async/Async.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"

namespace engine::services {

using async::Task;
using async::Unit;
using async::VoidTask;

bool IsValidKey(const std::string& key) {
    // Rejecting a leading dot rules out "." and "..", and separators are not in the accepted set,
    // so a key stays one name inside the folder: "slot-1.txt" passes, "a/b" does not.
    if (key.empty() || key.size() > 128 || key[0] == '.') return false;
    return std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-' || c == '.'; });
}

// --- unavailable ---

Task<OptionalText> UnavailableServices::LoadText(const std::string&) {
    return Task<OptionalText>::FromError("Game services are not available on this platform.");
}
VoidTask UnavailableServices::SaveText(const std::string&, const std::string&) {
    return VoidTask::FromError("Game services are not available on this platform.");
}
VoidTask UnavailableServices::ReportAchievementProgress(const std::string&, double) {
    return VoidTask::FromError("Game services are not available on this platform.");
}

// --- local folder ---

Task<bool> LocalFolderCloud::SignIn() {
    auto r = Files::CreateDirectories(folder);
    // A folder that can't be created gives a successful task holding false, not an error, so
    // callers must look at the value.
    signedIn = static_cast<bool>(r);
    if (!r) Log::Warning("Cloud folder unavailable: " + r.error);
    return Task<bool>::FromResult(signedIn);
}

Task<OptionalText> LocalFolderCloud::LoadText(const std::string& key) {
    if (!signedIn) return Task<OptionalText>::FromError("Not signed in.");
    if (!IsValidKey(key)) return Task<OptionalText>::FromError("Invalid cloud key '" + key + "'.");
    std::string path = Files::Join(folder, key);
    // Nothing stored yet is a success with no text, which callers can tell apart from a failed
    // read.
    if (!Files::Exists(path)) return Task<OptionalText>::FromResult(std::nullopt);
    std::string err;
    auto text = Files::ReadText(path, &err, kMaxTextBytes);
    if (!text) return Task<OptionalText>::FromError(err);
    return Task<OptionalText>::FromResult(std::move(*text));
}

VoidTask LocalFolderCloud::SaveText(const std::string& key, const std::string& text) {
    if (!signedIn) return VoidTask::FromError("Not signed in.");
    if (!IsValidKey(key)) return VoidTask::FromError("Invalid cloud key '" + key + "'.");
    if (auto r = Files::WriteAtomic(Files::Join(folder, key), text); !r) return VoidTask::FromError(r.error);
    return VoidTask::FromResult(Unit{});
}

VoidTask LocalFolderCloud::ReportAchievementProgress(const std::string& achievementId, double percent) {
    if (!signedIn) return VoidTask::FromError("Not signed in.");
    using Json = nlohmann::ordered_json;
    std::string path = Files::Join(folder, "achievements.json");
    Json all = Json::object();
    if (auto text = Files::ReadText(path, nullptr, kMaxTextBytes)) {
        // With exceptions turned off, malformed text parses to a discarded value that is not an
        // object, so a missing or unreadable file means starting from an empty set.
        Json j = Json::parse(*text, nullptr, false);
        if (j.is_object()) all = std::move(j);
    }
    // A report of 130 is stored as 100; with 60 already stored, a report of 40 leaves 60. A stored
    // entry that is not a number is replaced.
    double clamped = std::clamp(percent, 0.0, 100.0);
    // Progress never goes back, as on the real services.
    if (!all.contains(achievementId) || !all[achievementId].is_number() || all[achievementId].get<double>() < clamped)
        all[achievementId] = clamped;
    if (auto r = Files::WriteAtomic(path, all.dump(2)); !r) return VoidTask::FromError(r.error);
    return VoidTask::FromResult(Unit{});
}

// --- scripted ---

namespace {
// Completes `p` after the scripted latency (at once when 0).
template <class T, class F>
Task<T> AfterLatency(int latencyMs, F finish) {
    async::Promise<T> p;
    // With no latency, `finish` runs before the caller receives the task, so its effects are
    // already visible on return.
    if (latencyMs <= 0) {
        finish(p);
        return p.GetTask();
    }
    // The continuation holds its own copy of the promise. A delay that doesn't succeed cancels it,
    // so the caller's task does not stay pending.
    async::Delay(latencyMs).Then([p, finish](const VoidTask& d) mutable {
        if (d.IsSucceeded()) finish(p);
        else p.Cancel();
    });
    return p.GetTask();
}
std::optional<std::string> TakeFailure(std::vector<std::string>& failures) {
    if (failures.empty()) return std::nullopt;
    std::string f = failures.front();
    failures.erase(failures.begin());
    return f;
}
}  // namespace

int ScriptedServices::CallCount(const std::string& what) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.what == what; }));
}

Task<bool> ScriptedServices::SignIn() {
    calls.push_back({"SignIn", {}, Time::realtimeSinceStartup});
    // The call is logged before hanging, so tests can still count it.
    if (signInHangs) return async::Promise<bool>().GetTask();
    return AfterLatency<bool>(latencyMs, [this](async::Promise<bool>& p) {
        // The signed-in state changes only once the latency has passed, and a scripted refusal
        // also clears an earlier sign-in.
        signedIn = signInSucceeds;
        p.Resolve(signedIn);
    });
}

Task<OptionalText> ScriptedServices::LoadText(const std::string& key) {
    calls.push_back({"LoadText", key, Time::realtimeSinceStartup});
    if (loadHangs) return async::Promise<OptionalText>().GetTask();
    // Taken when the call is made, not when it completes, so overlapping calls get failures in
    // call order. A hanging load returns earlier and uses none up.
    auto failure = TakeFailure(loadFailures);
    return AfterLatency<OptionalText>(latencyMs, [this, key, failure](async::Promise<OptionalText>& p) {
        if (failure) return void(p.Reject(*failure));
        // The lookup happens after the latency, so a save that completes meanwhile is seen.
        auto it = cloud.find(key);
        p.Resolve(it == cloud.end() ? OptionalText{} : OptionalText{it->second});
    });
}

VoidTask ScriptedServices::SaveText(const std::string& key, const std::string& text) {
    calls.push_back({"SaveText", key, Time::realtimeSinceStartup});
    auto failure = TakeFailure(saveFailures);
    return AfterLatency<Unit>(latencyMs, [this, key, text, failure](async::Promise<Unit>& p) {
        // A scripted failure leaves the stored text untouched.
        if (failure) return void(p.Reject(*failure));
        cloud[key] = text;
        p.Resolve(Unit{});
    });
}

VoidTask ScriptedServices::ReportAchievementProgress(const std::string& achievementId, double percent) {
    calls.push_back({"ReportAchievementProgress", achievementId, Time::realtimeSinceStartup});
    auto failure = TakeFailure(reportFailures);
    return AfterLatency<Unit>(latencyMs, [this, achievementId, percent, failure](async::Promise<Unit>& p) {
        if (failure) return void(p.Reject(*failure));
        // A new id starts at 0 through operator[], and the higher value wins: 40 followed by 25
        // stays 40.
        achievementProgress[achievementId] = std::max(achievementProgress[achievementId], percent);
        p.Resolve(Unit{});
    });
}

// --- current provider ---

namespace {
std::shared_ptr<GameServices>& CurrentRef() {
    static std::shared_ptr<GameServices> current;
    return current;
}
}  // namespace

std::shared_ptr<GameServices> Services::Current() {
    // An empty slot, whether from first use, Reset or a null SetProvider, is refilled here.
    // Callers that kept the earlier shared pointer still hold their old provider.
    if (!CurrentRef()) CurrentRef() = FromSettings();
    return CurrentRef();
}

void Services::SetProvider(std::shared_ptr<GameServices> provider) { CurrentRef() = std::move(provider); }

std::shared_ptr<GameServices> Services::FromSettings() {
    std::string dir;
    // A variable that is set but empty counts as unset, so the preference decides.
    if (const char* env = std::getenv("QUELMIRE_CLOUD_DIR"); env && *env) dir = env;
    else dir = Prefs::GetString("cloud-folder");
    if (!dir.empty()) return std::make_shared<LocalFolderCloud>(dir);
    return std::make_shared<UnavailableServices>();
}

void Services::Reset() { CurrentRef().reset(); }

QUELMIRE_STATIC_RESET(Services) { Services::Reset(); }

}  // namespace engine::services
