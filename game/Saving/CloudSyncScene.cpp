/*
 * Decides at startup whether the game goes on with the local save or the cloud one, then opens the
 * main menu. Start begins the sign-in, and Update polls it and the fetch that follows, each under
 * its own time cap and both under a common one. Decide compares the two save times and either goes
 * on or asks the player, whose answer arrives through PopupOverwrite or PopupIgnore. The stage
 * field guards each step, so late or repeated answers do nothing. Saving is suppressed from Start
 * until the menu scene has been requested.
 */
#include "game/Saving/CloudSyncScene.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/Debug/DebugConsole.h"
#include "game/Managers/DataManager.h"
#include "game/Saving/CloudSaveManager.h"
#include "game/Saving/GameData.h"
#include "game/UI/CanvasFader.h"
#include "game/UI/Popup.h"
#include "game/Variables/TimeVariable.h"

namespace game {

namespace {
double Now() { return engine::Time::realtimeSinceStartup; }

// The general date and time pattern of the invariant culture.
std::string ShortDateTime(const engine::DateTime& t) {
    // A date such as 12/31/2024 23:59:59 takes 19 characters and the terminator, well within the
    // 32 bytes.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", t.Month(), t.Day(), t.Year(), t.Hour(), t.Minute(),
                  t.Second());
    return buf;
}

std::string Replace0(std::string pattern, const std::string& value) {
    // Replaces the first {0}, which is 3 characters long; a pattern without one comes back
    // unchanged.
    if (auto at = pattern.find("{0}"); at != std::string::npos) pattern.replace(at, 3, value);
    return pattern;
}
}  // namespace

void CloudSyncScene::Info(const std::string& line, bool console) {
    engine::Log::Info(line);
    if (console) DebugConsole::Log(line);
}

void CloudSyncScene::Warn(const std::string& line) {
    engine::Log::Warning(line);
    DebugConsole::Log(line);
}

bool CloudSyncScene::LocalFileExists() const {
    auto* dm = DataManager::Instance();
    return dm && dm->gameData && engine::Files::Exists(dm->gameData->GetFullSavePath());
}

void CloudSyncScene::Start() {
    // Stays set until LoadMainMenuScene clears it, so every way out of this scene has to pass
    // through there.
    if (auto* dm = DataManager::Instance()) dm->suppressSave = true;
    if (canvasFader) {
        // The fader may be destroyed before the delay ends, so the callback holds a handle and
        // tests it.
        engine::Handle<CanvasFader> fader(canvasFader);
        engine::Tweens::DelayedCall(canvasFadeDelay, [fader] {
            if (fader) fader->PlayIn();
        }).SetLink(this);
    }
    // Taken before any save is loaded, so the later fallbacks know whether the player started with
    // a file.
    hadLocalFile = LocalFileExists();
    syncStart = stageStart = Now();
    stage = Stage::SigningIn;
    // Without a provider signIn stays empty, which Update treats as already answered.
    if (cloudSaveManager && cloudSaveManager->provider) signIn = cloudSaveManager->provider->SignIn();
}

void CloudSyncScene::Update() {
    // The prompt stage is not polled, so the player may take any amount of time to answer.
    if (stage != Stage::SigningIn && stage != Stage::Fetching) return;
    double now = Now();
    // Measured from the start of the sync across both stages. It is tested first, so it wins even
    // over an answer that became ready in the same frame.
    if (now - syncStart >= SyncCap) {
        // Whatever is still under way is dropped: the stage moves on and its
        // late answers are never looked at again.
        stage = Stage::Done;
        signIn.reset();
        fetch.reset();
        Warn("[CloudSync] Cloud sync timed out after 15 seconds. Loading local save.");
        HoldBackUncomparedNewGame(hadLocalFile);
        LoadLocalAndContinue();
        return;
    }
    if (stage == Stage::SigningIn) {
        // The result of the sign-in is not read; AfterSignIn asks the manager whether cloud saving
        // is enabled instead.
        bool answered = !signIn || signIn->IsDone();
        if (!answered && now - stageStart < SignInCap) return;
        if (!answered) engine::Log::Warning("Play Games auth timed out, proceeding without cloud save.");
        signIn.reset();
        AfterSignIn();
        return;
    }
    // Fetching.
    if (fetch && fetch->IsDone()) {
        // The copy keeps the result within reach after the member is cleared.
        auto done = *fetch;
        fetch.reset();
        if (!done.IsSucceeded()) {
            Fail(done.IsFaulted() ? done.Error() : "the fetch was cancelled");
            return;
        }
        Decide(done.Result());
        return;
    }
    // Reached only while the fetch has no answer, so a result that is ready is used even when this
    // stage's cap has just passed.
    if (now - stageStart < FetchCap) return;
    fetch.reset();
    Warn("Cloud fetch timed out, using local save.");
    HoldBackUncomparedNewGame(hadLocalFile);
    Decide(std::nullopt);
}

// Goes straight to the menu with the local save when the cloud is not enabled, takes the no-data
// path when offline, and otherwise starts the fetch.
void CloudSyncScene::AfterSignIn() {
    auto* dm = DataManager::Instance();
    if (!cloudSaveManager || !cloudSaveManager->IsCloudSaveEnabled()) {
        engine::Log::Info("Cloud save not available (not authenticated or iCloud/Play Games disabled). Loading local save.");
        DebugConsole::Log("Cloud save not available. Loading local save.");
        stage = Stage::Done;
        if (dm) dm->LoadLocal();
        LoadMainMenu();
        return;
    }
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        Info("No network, skipping cloud fetch.");
        HoldBackUncomparedNewGame(hadLocalFile);
        Decide(std::nullopt);
        return;
    }
    stage = Stage::Fetching;
    // Restarts the stage clock, so time spent signing in does not count against the fetch cap.
    stageStart = Now();
    fetch = cloudSaveManager->FetchCloudJsonAsync();
}

void CloudSyncScene::Decide(const std::optional<std::string>& cloudText) {
    // Set first so that Update stops polling; it changes to Prompt further down if the player has
    // to choose.
    stage = Stage::Done;
    auto* dm = DataManager::Instance();
    GameData* live = dm ? dm->gameData : nullptr;
    if (!cloudText || cloudText->empty()) {
        Info("No cloud data found. Loading local save");
        if (dm) dm->LoadLocal();
        LoadMainMenu();
        return;
    }
    if (!live) {
        Fail("no save record is configured");
        return;
    }
    save::SaveRecord cloud;
    try {
        cloud = live->LoadFromJson(*cloudText);
    } catch (const std::exception& e) {
        Fail(e.what());
        return;
    }
    // Without a time the cloud save cannot be compared, so the player is not asked about it.
    if (!cloud.savedGameTime) {
        Info("Cloud save data timestamp invalid, loading local save");
        dm->LoadLocal();
        LoadMainMenu();
        return;
    }
    // Read before LoadLocal, so it describes the disk as it was before loading.
    bool existed = LocalFileExists();
    dm->LoadLocal();
    engine::DateTime localTime = live->savedGameTime ? live->savedGameTime->Value() : engine::DateTime{};
    engine::DateTime cloudTime = *cloud.savedGameTime;
    Info("Local save: " + ShortDateTime(localTime) + ", Cloud save: " + ShortDateTime(cloudTime));
    // Both are compared as instants, whatever offsets they were written with.
    double apart = std::fabs((localTime - cloudTime).TotalSeconds());
    // With no local file the times mean nothing, so the prompt appears however close they are.
    if (existed && apart <= SameSaveSeconds) {
        Info("Local save is up to date with cloud save, loading main menu.");
        LoadMainMenu();
        return;
    }
    Info("Showing prompt");
    // The text and the stage are both set before the popup opens, because PopupOverwrite needs
    // them when the answer comes.
    pendingCloudJson = *cloudText;
    stage = Stage::Prompt;
    if (popup) popup->Display();
    if (promptText) promptText->SetText(Replace0(promptString, ShortDateTime(cloudTime)));
    // With nothing to show the question on, the local save is kept, just as if the player had
    // chosen it.
    if (!popup) PopupIgnore();
}

void CloudSyncScene::PopupOverwrite() {
    // Whichever answer comes first moves the stage on, so a second press or the other button has
    // no effect.
    if (stage != Stage::Prompt) return;
    stage = Stage::Done;
    auto* dm = DataManager::Instance();
    bool written = false;
    if (cloudSaveManager && dm && dm->gameData)
        written = cloudSaveManager->OverwriteLocalWithCloudJson(*dm->gameData, pendingCloudJson);
    pendingCloudJson.clear();
    if (!written) {
        // The local save stays; saying it was replaced would be a lie.
        engine::Log::Error("The cloud save could not replace the local save; keeping the local save.");
        DebugConsole::Log("The cloud save could not replace the local save; keeping the local save.");
        LoadMainMenu();
        return;
    }
    // Decide loaded the old local save into memory, so the replaced file has to be read again.
    dm->LoadLocal();
    LoadMainMenu();
    engine::Log::Info("Local save overwritten with cloud data, loading main menu.");
}

void CloudSyncScene::PopupIgnore() {
    if (stage != Stage::Prompt) return;
    stage = Stage::Done;
    pendingCloudJson.clear();
    // No load is needed here, since Decide loaded the local save before showing the prompt.
    LoadMainMenu();
    Info("Player chose to keep local save, loading main menu.");
}

void CloudSyncScene::Fail(const std::string& what) {
    stage = Stage::Done;
    engine::Log::Error("[CloudSync] Cloud sync failed: " + what);
    DebugConsole::Log("[CloudSync] Cloud sync failed: " + what);
    HoldBackUncomparedNewGame(hadLocalFile);
    LoadLocalAndContinue();
}

// Without a local file at the start, the game that follows is a new one never compared with the
// cloud. Turning pushToCloud off keeps it from replacing a cloud save the player has not been
// asked about.
void CloudSyncScene::HoldBackUncomparedNewGame(bool hadFile) {
    if (hadFile) return;
    if (auto* dm = DataManager::Instance()) dm->pushToCloud = false;
}

void CloudSyncScene::LoadLocalAndContinue() {
    Info("[CloudSync] Loading local save as fallback.");
    auto* dm = DataManager::Instance();
    try {
        // An exception is logged and goes no further, so the player still reaches the menu when
        // the local save fails to load.
        if (dm) dm->LoadLocal();
        Info("[CloudSync] Local save loaded successfully.");
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[CloudSync] Failed to load local save during fallback: ") + e.what());
        DebugConsole::Log(std::string("[CloudSync] Failed to load local save during fallback: ") + e.what());
    }
    Info("[CloudSync] Loading main menu after fallback.");
    // Skips the fade-out that LoadMainMenu plays and requests the scene directly.
    LoadMainMenuScene();
}

void CloudSyncScene::LoadMainMenu() {
    if (!canvasFader) {
        LoadMainMenuScene();
        return;
    }
    // The scene object may be gone when the fade ends, so the callback checks a handle instead of
    // using this.
    engine::Handle<CloudSyncScene> self(this);
    canvasFader->PlayOut([self] {
        if (self) self->LoadMainMenuScene();
    });
}

void CloudSyncScene::LoadMainMenuScene() {
    // A fallback and a finished fade could both arrive here; the flag lets the scene be requested
    // once.
    if (menuRequested) return;
    menuRequested = true;
    engine::World::Get().LoadScene(mainMenuScene);
    if (auto* dm = DataManager::Instance()) dm->suppressSave = false;
}

}  // namespace game
