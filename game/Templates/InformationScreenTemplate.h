#pragma once
// The camp's codex: a tabbed popup with the items (and each item's page),
// the effects and the creatures the player has met.
#include "engine/scene/Object.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace game {

class EffectsList;
class EnemyFrameManager;
class EnemyPopup;
class EffectPopup;
class InfoPopup;
class InformationUIInitialiser;
class InventoryUI;
class Popup;
class TabManager;

struct InformationScreen {
    Popup* popup = nullptr;
    TabManager* tabs = nullptr;
    InventoryUI* inventory = nullptr;
    InfoPopup* itemPage = nullptr;
    EffectsList* effects = nullptr;
    EffectPopup* effectPage = nullptr;
    EnemyFrameManager* creatures = nullptr;
    EnemyPopup* creaturePage = nullptr;
    InformationUIInitialiser* switcher = nullptr;
};

class InformationScreenTemplate {
public:
    static InformationScreen Build(engine::Transform* parent, int order = 70);
    // The codex in the current scene, opened by the inventory input and by
    // `opener` when given.
    static InformationScreen AddToScene(engine::Button* opener);
};

}  // namespace game
