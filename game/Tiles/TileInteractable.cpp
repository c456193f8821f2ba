#include "game/Tiles/TileInteractable.h"

#include "game/Events/GameEvent.h"
#include "game/Managers/LootManager.h"

namespace game {

void TileInteractable::OnHover() {
    LootManager* loot = LootManager::Instance();
    if (!loot || disableOutline || !outline) return;
    outline(true, loot->GetRarityColor(tileRarity));
}

void TileInteractable::OnStopHover() {
    if (outline) outline(false, engine::Color{0, 0, 0, 0});
}

void TileInteractable::OnInteract(Cell*, PlayerInteract*) {
    if (onInteraction) onInteraction->Raise();
    if (onInteract) onInteract();
}

}  // namespace game
