#pragma once
// The developer panel (only with --developer): skip the floor, give any item
// of the loot registry, add coins, grant a health powerup. Its toggle action
// is on only while the menu is enabled.
#include "engine/input/InputAction.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"

namespace game {

class Coin;
class GameEvent;
class HealthPowerups;

class DebugMenu : public engine::Behaviour {
public:
    static DebugMenu* Instance() { return instance.Get(); }

    // Configured.
    engine::InputAction* toggleMenu = nullptr;
    engine::Handle<engine::Canvas> canvas;
    engine::Handle<engine::CanvasGroup> canvasGroup;
    GameEvent* skipFloor = nullptr;
    Coin* coin = nullptr;
    HealthPowerups* healthPowerup = nullptr;
    engine::Handle<engine::Dropdown> itemsDropdown;
    engine::Handle<engine::InputField> itemAmountInput;
    engine::Handle<engine::InputField> coinAmountInput;

    bool active = false;

    void ToggleMenu();
    void ToggleMenu(bool value);
    void SkipFloor();
    void GiveItem();
    void AddCoins();
    void AddHealth();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    static void ResetStatics() { instance.Reset(); }
    // A whole number as typed, 0 when it is not one.
    static int ParseAmount(const std::string& text);

private:
    static inline engine::Handle<DebugMenu> instance;
    bool isDuplicate = false;
};

}  // namespace game
