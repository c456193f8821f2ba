#pragma once
// The pair of default settings assets. Only the mobile one is used.
#include "engine/assets/FieldVisitor.h"

namespace game {

class GameSettings;

struct DefaultSettings {
    GameSettings* mobile = nullptr;
    GameSettings* desktop = nullptr;

    // Writes the display's current resolution into the mobile asset and gives that asset
    // itself (none when it is not configured).
    GameSettings* GetDefaultSettings() const;

    void Describe(engine::FieldVisitor& v) {
        v.Field("mobile", mobile);
        v.Field("desktop", desktop);
    }
};

}  // namespace game
