#pragma once
// The five best named scores, kept in the preference "HighScores". A score
// above the lowest entry asks for a name first. What is stored is trusted no
// further than its shape: the table read back is always five rows, best
// first, with names of at most 16 characters.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "game/UI/HighScoreItem.h"
#include "game/UI/HighScoreList.h"

namespace engine {
class CanvasGroup;
class GameObject;
class InputField;
}  // namespace engine

namespace game {

class HighscoreDisplay;

class Highscores : public engine::Behaviour {
public:
    static constexpr const char* PrefsKey = "HighScores";
    static constexpr size_t TableSize = 5;
    static constexpr size_t MaxNameLength = 16;  // characters

    std::vector<HighScoreItem> highscores;
    // Configured.
    engine::InputField* textField = nullptr;
    engine::GameObject* newHighscore = nullptr;      // the name-entry panel
    engine::GameObject* highscoreDisplay = nullptr;  // the table
    std::vector<HighscoreDisplay*> displays;
    HighscoreDisplay* yourScore = nullptr;
    engine::GameObject* replayButton = nullptr;
    engine::GameObject* backButton = nullptr;  // selected once the table shows
    // The name field's confirm, wired by the scene to AcceptName.
    engine::Subscription acceptResponse;

    std::string tempName;
    float tempScore = 0;

    void Show(bool showReplay, bool updateScores);
    void Hide();
    void AcceptName();
    // Asks for a name when `s` beats the lowest entry, else shows the table
    // with `s` on the own-score row.
    void CheckScore(float s);
    bool WaitingForName() const { return waitingForName; }

    // The stored text as a table, or nothing when it does not read as one.
    static std::optional<std::vector<HighScoreItem>> Parse(const std::string& text);
    static std::string Serialize(const std::vector<HighScoreItem>& table);

    void Awake() override;
    void Start() override;

private:
    void Load();
    void Write();
    void AddEntry();
    void Display(bool withOwnRow);
    engine::Routine NameWait();
    void SetInteractable(bool on);

    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Tween fadeTween;
    bool waitingForName = false;
};

}  // namespace game
