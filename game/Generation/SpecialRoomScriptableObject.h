#pragma once
// A special floor: its whole generation settings and what makes it special.
#include "game/Generation/GenerationSettingsScriptableObject.h"
#include "game/Generation/SpecialRoomSettings.h"

namespace game {

class SpecialRoomScriptableObject : public GenerationSettingsScriptableObject {
    QUELMIRE_ASSET(SpecialRoomScriptableObject)
public:
    SpecialRoomSettings specialRoomSettings;
    bool showBounds = false;

    void ToggleBounds() { showBounds = !showBounds; }
    // The settings with the room template looked up by name (none when the
    // room has no template).
    SpecialRoomSettings ResolvedSettings() const;

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::ContentErrors& errors) const override;
};

}  // namespace game
