/*
 * Keeps one set of holders per input, and an input counts as on while its set is empty. The
 * in-game and inventory switches reach the input manager only when their set turns empty or stops
 * being empty, as it gets just the combined state. Close and settings changes are passed on every
 * time, together with the holder.
 */
#include "game/UI/PopupInputs.h"

#include <algorithm>
#include <vector>

#include "engine/core/StaticReset.h"
#include "engine/ui/Canvas.h"

#include "game/Input/InputManager.h"

namespace game {

namespace {
struct Holders {
    std::vector<engine::Handle<engine::Object>> list;
    // Returns true when the set changed between empty and not empty.
    bool Set(bool on, const engine::Object* holder) {
        // Empty drops dead handles first, so the search below compares live holders only.
        bool wasEmpty = Empty();
        auto it = std::find_if(list.begin(), list.end(), [&](const engine::Handle<engine::Object>& h) { return h.Get() == holder; });
        if (on && it != list.end()) list.erase(it);
        // A null or repeated holder is not added. If A and B both switch off, A letting go returns
        // false and B letting go returns true.
        if (!on && it == list.end() && holder) list.push_back(engine::Handle<engine::Object>(const_cast<engine::Object*>(holder)));
        return wasEmpty != Empty();
    }
    // Not a plain query: it prunes the list, so holders that were destroyed stop counting.
    bool Empty() {
        list.erase(std::remove_if(list.begin(), list.end(), [](const engine::Handle<engine::Object>& h) { return !h; }), list.end());
        return list.empty();
    }
};
struct State {
    Holders ingame, close, settings, inventory;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

QUELMIRE_STATIC_RESET(PopupInputs) { PopupInputs::Reset(); }

void PopupInputs::SetIngame(bool on, const engine::Object* holder) {
    if (!S().ingame.Set(on, holder)) return;
    if (auto* im = InputManager::Instance()) im->ToggleInputs(S().ingame.Empty());
}

void PopupInputs::SetClose(bool on, const engine::Object* holder) {
    S().close.Set(on, holder);
    if (auto* im = InputManager::Instance()) im->ToggleCloseInputs(on, holder);
}

void PopupInputs::SetSettings(bool on, const engine::Object* holder) {
    S().settings.Set(on, holder);
    if (auto* im = InputManager::Instance()) im->ToggleSettingsInput(on, holder);
}

void PopupInputs::SetInventory(bool on, const engine::Object* holder) {
    if (!S().inventory.Set(on, holder)) return;
    if (auto* im = InputManager::Instance()) im->ToggleInventoryInput(S().inventory.Empty());
}

void PopupInputs::SetCursor(bool visible) { engine::Screen::cursorVisible = visible; }

bool PopupInputs::IngameOn() { return S().ingame.Empty(); }
bool PopupInputs::CloseOn() { return S().close.Empty(); }
bool PopupInputs::SettingsOn() { return S().settings.Empty(); }
bool PopupInputs::InventoryOn() { return S().inventory.Empty(); }
// Empty runs first so that the size counts live holders only.
size_t PopupInputs::IngameOffHolders() { return S().ingame.Empty() ? 0 : S().ingame.list.size(); }

void PopupInputs::Reset() { S() = State{}; }

}  // namespace game
