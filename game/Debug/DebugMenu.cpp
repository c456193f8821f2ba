/*
 * Drives a developer panel whose buttons raise a game event or collect loot through the loot's own
 * OnCollect. Start hides the panel and fills the dropdown with item ids, and GiveItem later looks
 * up the chosen id in LootManager. An instance that fails to claim the singleton marks itself a
 * duplicate, and its enable, start and update steps then do nothing.
 */
#include "game/Debug/DebugMenu.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/scene/PersistentSingleton.h"
#include "game/Events/GameEvent.h"
#include "game/Loot/Coin.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LootManager.h"
#include "game/Powerups/HealthPowerups.h"

namespace game {

QUELMIRE_STATIC_RESET(DebugMenu) { DebugMenu::ResetStatics(); }

int DebugMenu::ParseAmount(const std::string& text) {
    int v = 0;
    // The whole text must be a number: "12" gives 12, while "12a", an empty field or an
    // overflowing value gives 0. "-5" parses as -5, so callers check the sign themselves.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return v;
}

void DebugMenu::Awake() {
    if (!engine::ClaimPersistentSingleton(this, instance)) isDuplicate = true;
}

void DebugMenu::OnEnable() {
    if (!isDuplicate && toggleMenu) toggleMenu->Enable();
}

void DebugMenu::OnDisable() {
    if (!isDuplicate && toggleMenu) toggleMenu->Disable();
}

void DebugMenu::Start() {
    if (isDuplicate) return;
    ToggleMenu(false);
    if (!itemsDropdown) return;
    itemsDropdown->ClearOptions();
    std::vector<std::string> ids;
    // The registry holds several kinds of loot; the cast keeps the items only.
    for (ILoot* loot : LootManager::LootScriptableObjects())
        if (auto* item = dynamic_cast<ItemScriptableObject*>(loot)) ids.push_back(item->itemId);
    itemsDropdown->AddOptions(ids);
}

void DebugMenu::Update() {
    if (!isDuplicate && toggleMenu && toggleMenu->WasPressedThisFrame()) ToggleMenu();
}

void DebugMenu::ToggleMenu() { ToggleMenu(!active); }

void DebugMenu::ToggleMenu(bool value) {
    // The flag, the canvas and the group's input settings change together, so a hidden panel takes
    // no clicks.
    active = value;
    if (canvas) canvas->SetEnabled(value);
    if (canvasGroup) {
        canvasGroup->interactable = value;
        canvasGroup->blocksRaycasts = value;
    }
}

void DebugMenu::SkipFloor() {
    if (skipFloor) skipFloor->Raise();
}

void DebugMenu::GiveItem() {
    if (!itemsDropdown) return;
    int index = itemsDropdown->value();
    // An empty dropdown or an out-of-range selection gives nothing.
    if (index < 0 || index >= static_cast<int>(itemsDropdown->options.size())) return;
    const std::string& id = itemsDropdown->options[static_cast<size_t>(index)].text;
    ItemScriptableObject* item = LootManager::GetItemScriptableObject(id);
    if (!item) {
        engine::Log::Error("Item with ID " + id + " not found.");
        return;
    }
    int amount = itemAmountInput ? ParseAmount(itemAmountInput->text()) : 0;
    // One collection of the whole amount: one sound, one popup.
    if (amount >= 1) item->OnCollect(amount, {0, 0, 0});
}

void DebugMenu::AddCoins() {
    int amount = coinAmountInput ? ParseAmount(coinAmountInput->text()) : 0;
    if (amount > 0 && coin) coin->OnCollect(amount, {0, 0, 0});
}

void DebugMenu::AddHealth() {
    if (healthPowerup) healthPowerup->OnCollect(1, {0, 0, 0});
}

}  // namespace game
