#pragma once
// The input switches a popup flips while it is open, kept as holder sets so
// stacked panels never switch an input back on while another still needs it
// off. Each change is forwarded to the input manager when there is one.
#include <cstddef>

#include "engine/scene/Object.h"

namespace game {

class PopupInputs {
public:
    // false: `holder` wants the in-game map off; true: it lets go.
    static void SetIngame(bool on, const engine::Object* holder);
    static void SetClose(bool on, const engine::Object* holder);
    static void SetSettings(bool on, const engine::Object* holder);
    static void SetInventory(bool on, const engine::Object* holder);
    static void SetCursor(bool visible);

    static bool IngameOn();
    static bool CloseOn();
    static bool SettingsOn();
    static bool InventoryOn();
    static size_t IngameOffHolders();
    static void Reset();
};

}  // namespace game
