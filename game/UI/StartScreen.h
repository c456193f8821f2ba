#pragma once
// The title's start and high-score buttons: start a run from the table's
// replay button, or show and hide the table over the main menu.
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class Highscores;

class StartScreen : public engine::Behaviour {
public:
    engine::CanvasGroup* mainMenu = nullptr;
    Highscores* highscores = nullptr;

    void StartGame();
    void ShowHighscores() { ShowHighscores(true, true); }
    void ShowHighscores(bool showReplay, bool updateScores);
    // Reached from configured responses; shows the table alone whatever the flag.
    void ShowHighscores(bool showReplay);
    void HideHighscores();

private:
    engine::Tween menuFade;
};

}  // namespace game
