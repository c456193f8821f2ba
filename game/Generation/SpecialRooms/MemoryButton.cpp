/*
 * Switches a button's glow and its usability together, each half skipped when its handle is empty.
 */
#include "game/Generation/SpecialRooms/MemoryButton.h"

#include "game/Tiles/TileInteractable.h"

namespace game {

void MemoryButton::Enable() {
    if (auto* r = meshRenderer.Get()) r->material().SetFloat(EmissionGlow, emissiveIntensity);
    if (auto* i = interactable.Get()) i->Interactable = true;
}

void MemoryButton::Disable() {
    if (auto* r = meshRenderer.Get()) r->material().SetFloat(EmissionGlow, 0);
    if (auto* i = interactable.Get()) i->Interactable = false;
}

bool MemoryButton::IsEnabled() const {
    const TileInteractable* i = interactable.Get();
    // Usability alone decides, so a button with no interactable reads as disabled even while it
    // glows.
    return i && i->Interactable;
}

}  // namespace game
