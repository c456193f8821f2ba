/*
 * Lays a bush over a rock and gives the rock back when the bush goes. Init restarts both tiles,
 * links the rock to this object and switches off the rock's interaction. The bush's destroyed
 * event then runs OnBushDestroyed, which undoes the link, hands the cell to the rock and destroys
 * this object.
 */
#include "game/Gimmicks/CoverBush.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Generation/CellSync.h"
#include "game/Managers/LevelManager.h"
#include "game/Tiles/TileDestroyable.h"

namespace game {

void CoverBush::Init(TileDestroyable* originalTile) {
    if (!originalTile) return;
    if (TileDestroyable* bush = mainTile.Get()) {
        if (bush->tileData) bush->Init(bush->tileData);
        destroyed = bush->OnTileDestroyed.Subscribe([this] { OnBushDestroyed(); });
    }
    overwriteTile = originalTile;
    // The rock's re-init would destroy whatever lies over it: this bush.
    originalTile->overwriteObject = {};
    originalTile->Init(originalTile->tileData);
    originalTile->overwriteObject = gameObject();
    originalTile->overwriteDestroy = true;
    originalTile->ToggleInteraction(false);
}

void CoverBush::OnBushDestroyed() {
    // Ends the subscription first, so the bush's event can't run this a second time.
    destroyed.Reset();
    if (TileDestroyable* rock = overwriteTile.Get()) {
        rock->ToggleInteraction(true);
        rock->overwriteObject = {};
        rock->overwriteDestroy = false;
        rock->isOverwrite = false;
    }
    if (Cell* c = LevelManager::PositionToTile(transform()->position())) {
        c->Tile = Cell::Tiles::Environment;
        // Without a live rock the tile map entry is left alone, though the cell still becomes
        // Environment.
        if (overwriteTile) LevelManager::Tiles.Set(c->AsVector2(), overwriteTile.Get());
        CellSync::RefreshCell(c->x, c->y);
    }
    if (auto* fx = revealParticles.Get()) {
        // Detached before this object is destroyed, or the effect would go with its parent.
        fx->transform()->SetParent(nullptr, true);
        fx->Play();
        engine::Destroy(fx->gameObject(), 2);
    }
    if (revealSound) revealSound->PlayOneShot(transform()->position());
    engine::Destroy(gameObject());
}

}  // namespace game
