/*
 * Swaps the title between its main menu and the high-score table, and passes a start request to
 * the game manager. The menu is switched off at once but returns through a half-second fade.
 */
#include "game/UI/StartScreen.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UITweens.h"
#include "game/Managers/GameManager.h"
#include "game/UI/Highscores.h"

namespace game {

void StartScreen::StartGame() {
    if (auto* gm = GameManager::Instance()) gm->EnterCamp(true);
}

void StartScreen::ShowHighscores(bool showReplay, bool updateScores) {
    if (mainMenu) {
        mainMenu->gameObject()->SetActive(false);
        mainMenu->interactable = false;
    }
    if (highscores) highscores->Show(showReplay, updateScores);
}

void StartScreen::ShowHighscores(bool) { ShowHighscores(false, false); }

void StartScreen::HideHighscores() {
    if (highscores) highscores->Hide();
    if (!mainMenu) return;
    // Made transparent before activation, so the menu does not appear at full strength before
    // fading in.
    mainMenu->alpha = 0;
    mainMenu->gameObject()->SetActive(true);
    menuFade.Kill();
    engine::CanvasGroup* menu = mainMenu;
    // Input returns only when the fade is complete, so a half-visible menu takes no clicks.
    menuFade = engine::UITweens::Fade(menu, 1, 0.5f).SetLink(this).OnComplete([menu] { menu->interactable = true; });
}

}  // namespace game
