#pragma once
// The settings screen: a popup with a tab per settings group (General, Audio,
// Graphics, Accessibility, Controls) plus Language and Credits. Every shown
// setting has its control bound by name and a reset to its default; the
// Controls tab also opens the controls page.
#include <map>
#include <string>

#include "engine/scene/Object.h"

namespace engine {
class Button;
class CanvasGroup;
class Transform;
}  // namespace engine

namespace game {

class GameSettings;
class Popup;
class SettingsResolution;
class TabManager;

struct SettingsScreen {
    Popup* popup = nullptr;
    TabManager* tabs = nullptr;
    SettingsResolution* resolution = nullptr;
    // Opens the controls page; its response is set by whoever builds that page.
    engine::Button* controlsButton = nullptr;
    engine::Button* backButton = nullptr;
    // Control objects by setting name (the toggle, slider or dropdown's object).
    std::map<std::string, engine::GameObject*> controls;
    std::map<std::string, engine::Button*> resets;
    Popup* controlsPage = nullptr;
    // The screen's own controls, switched off for navigation under the controls page.
    engine::CanvasGroup* panelGroup = nullptr;  // the controls page, when built with the screen
};

class SettingsScreenTemplate {
public:
    // Builds the screen on its own canvas (drawn at `order`) under `parent`
    // (nullptr: the scene root), bound to `settings`.
    static SettingsScreen Build(engine::Transform* parent, GameSettings* settings, int order = 80);
    // Adds the settings screen to the current scene with its controls page,
    // opened by `opener` (a Settings button) when given.
    static SettingsScreen AddToScene(engine::Button* opener);
    // While `top` is open, the controls under `below` take no navigation or
    // clicks, so moving the selection stays on the page in front.
    static void HoldBelow(Popup* top, engine::CanvasGroup* below);

};

}  // namespace game
