/*
 * Hovering outlines the tile in its rarity's colour, and interacting raises the event channel
 * before it calls the tile's own callback; either of the two may be unset.
 */
#include "game/Tiles/TileInteractable.h"

#include "game/Events/GameEvent.h"
#include "game/Managers/LootManager.h"

namespace game {

void TileInteractable::OnHover() {
    LootManager* loot = LootManager::Instance();
    if (!loot || disableOutline || !outline) return;
    ShowOutline(true, loot->GetRarityColor(tileRarity));
}

void TileInteractable::OnStopHover() {
    ShowOutline(false, engine::Color{0, 0, 0, 0});
}

void TileInteractable::OnInteract(Cell*, PlayerInteract*) {
    if (onInteraction) onInteraction->Raise();
    if (onInteract) onInteract();
}

}  // namespace game
