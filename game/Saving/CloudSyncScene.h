#pragma once
// The boot scene's sync: signs in, fetches the cloud copy when it can, always
// loads the local save, and asks the player when the two differ by more than
// 15 s (or when there was no local file). Then it loads the title. Each stage
// is checked once per frame against the real clock: sign-in 10 s, fetch 15 s,
// the whole sync 15 s. Saving stays suppressed until the title loads.
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Text;
}

namespace game {

class CanvasFader;
class CloudSaveManager;
class Popup;

class CloudSyncScene : public engine::Behaviour {
public:
    static constexpr double SyncCap = 15;
    static constexpr double SignInCap = 10;
    static constexpr double FetchCap = 15;
    static constexpr double SameSaveSeconds = 15;

    // Configured.
    float canvasFadeDelay = 0.5f;
    CanvasFader* canvasFader = nullptr;
    Popup* popup = nullptr;
    engine::Text* promptText = nullptr;
    std::string promptString = "A cloud save from {0} was found. Load it and replace this device's save?";
    CloudSaveManager* cloudSaveManager = nullptr;
    std::string mainMenuScene = "Title";

    std::string pendingCloudJson;

    void PopupOverwrite();
    void PopupIgnore();

    enum class Stage { Idle, SigningIn, Fetching, Prompt, Done };
    Stage CurrentStage() const { return stage; }

    void Start() override;
    void Update() override;

private:
    void AfterSignIn();
    void Decide(const std::optional<std::string>& cloudText);
    void Fail(const std::string& what);
    void LoadLocalAndContinue();
    void LoadMainMenu();
    void LoadMainMenuScene();
    // A new game made without a finished comparison must not reach the cloud
    // this session: it would overwrite a cloud copy we never looked at.
    void HoldBackUncomparedNewGame(bool hadLocalFile);
    static void Info(const std::string& line, bool console = true);
    static void Warn(const std::string& line);
    bool LocalFileExists() const;

    Stage stage = Stage::Idle;
    double syncStart = 0, stageStart = 0;
    bool hadLocalFile = false;
    std::optional<engine::async::Task<bool>> signIn;
    std::optional<engine::async::Task<std::optional<std::string>>> fetch;
    bool menuRequested = false;
};

}  // namespace game
