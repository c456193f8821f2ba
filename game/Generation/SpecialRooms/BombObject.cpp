/*
 * Carries one bomb from being laid over a rock to its destruction. Init with a tile ties it to the
 * rock, and Init without arguments arms it and enters its cell in BombRoom's shared list.
 * OnTileDestroy uncovers the body when the rock breaks, and DestroyBomb takes the cell off the
 * list again. The primed flag gates the event handlers and gone prevents a second arming. The cell
 * is kept as a CellRef and looked up in the current LevelGrid, so a bomb can notice that its floor
 * has been replaced.
 */
#include "game/Generation/SpecialRooms/BombObject.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Audio/AudioManager.h"
#include "game/Generation/CellSync.h"
#include "game/Generation/SpecialRooms/BombRoom.h"
#include "game/Managers/LevelManager.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerCamera.h"
#include "game/Tiles/TileDestroyable.h"
#include "game/Variables/IntVariable.h"

namespace game {

using Tiles = Cell::Tiles;

void BombObject::Init(TileDestroyable* original) {
    if (!original) return;
    // The rock's re-init would destroy whatever lies over it: the bomb.
    original->overwriteObject = {};
    if (rockTileData) original->Init(rockTileData);
    targetTile = original;
    if (auto* body = bombObject ? bombObject->GetComponent<TileDestroyable>() : nullptr; body && body->tileData)
        body->Init(body->tileData);
    // The link dropped above is put back only now that the rock's own Init has run.
    original->overwriteObject = gameObject();
    original->overwriteDestroy = true;
}

void BombObject::Init() {
    if (primed || gone) return;
    Cell* c = LevelManager::PositionToTile(transform()->position());
    tile = CellRef(c, LevelManager::LevelGrid);
    // The body stays inactive while the rock covers it; OnTileDestroy switches it on.
    if (auto* body = bombObject.Get()) body->SetActive(false);
    if (TileDestroyable* rock = targetTile.Get())
        rock->ShowModel(true);
    // Once init2 is set, BombRoom::Update treats an empty list as a cleared room, so the cell has
    // to be added within this same call.
    BombRoom::statics.init2 = true;
    BombRoom::Add(tile);
    Shake(5);
    if (tickingSound) {
        tickingInstance = AudioManager::CreateInstance(tickingSound->eventReference);
        AudioManager::AttachInstanceToSceneObject(tickingInstance, gameObject());
        tickingInstance.setParameterByName("bomb_muffled", 1);
        tickingInstance.start();
    }
    if (auto* icon = bombIcon.Get()) {
        icon->gameObject()->SetActive(true);
        icon->transform()->SetRotation({});
    }
    if (auto* icon = pickaxeIcon.Get()) {
        icon->gameObject()->SetActive(false);
        icon->transform()->SetRotation({});
    }
    primed = true;
}

void BombObject::Shake(int frequency) {
    auto endless = [&](engine::GameObject* go) {
        if (!go) return;
        // A tween with -1 loops never ends by itself, so each one is kept in shakes for
        // DestroyBomb to kill.
        shakes.push_back(engine::Tweens::ShakeScale(go->transform(), 1, shakeStrenth, frequency).SetLoops(-1).SetLink(go));
    };
    if (TileDestroyable* rock = targetTile.Get()) shakes.push_back(rock->ShakeModel(1, shakeStrenth, frequency).SetLoops(-1));
    endless(bombObject.Get());
}

// Compares coordinates rather than pointers. A bomb whose cell no longer resolves in the current
// grid matches nothing.
bool BombObject::IsMyCell(const Cell* cell) const {
    const Cell* mine = tile.Get(LevelManager::LevelGrid);
    return cell && mine && cell->x == mine->x && cell->y == mine->y;
}

void BombObject::OnTileDestroy(TileDestroyedData data) {
    if (!primed || exposed || !IsMyCell(data.cell)) return;
    TileDestroyable* rock = targetTile.Get();
    // While the rock exists, only its own destruction uncovers the bomb; other tiles reported for
    // this cell are ignored. Without a rock the matching cell is enough.
    if (rock && data.tile != rock) return;
    exposed = true;
    // The broken rock stays where it is, out of sight and out of reach.
    if (rock) {
        rock->ToggleInteraction(false);
        rock->ShowModel(false);
    }
    Cell* c = tile.Get(LevelManager::LevelGrid);
    if (auto* body = bombObject.Get()) {
        body->SetActive(true);
        // The body becomes the tile registered for this cell. DestroyBomb erases that entry only
        // if it still holds the body.
        if (auto* bodyTile = body->GetComponent<TileDestroyable>(); bodyTile && c) LevelManager::Tiles.Set(c->AsVector2(), bodyTile);
    }
    if (c) {
        // The type is set before the refresh, and the cell stays an environment tile until
        // DestroyBomb clears it.
        c->Tile = Tiles::Environment;
        CellSync::RefreshCell(c->x, c->y);
    }
    tickingInstance.setParameterByName("bomb_muffled", 0);
    if (auto* icon = bombIcon.Get()) icon->gameObject()->SetActive(false);
    if (auto* icon = pickaxeIcon.Get()) icon->gameObject()->SetActive(true);
}

void BombObject::OnBombDestroy(TileDestroyedData data) {
    if (primed && IsMyCell(data.cell)) DestroyBomb();
}

void BombObject::StopTicking() {
    tickingInstance.stop(engine::StopMode::Immediate);
    tickingInstance.release();
    tickingInstance = {};
}

void BombObject::DestroyBomb() {
    if (!primed) return;
    Cell* c = tile.Get(LevelManager::LevelGrid);
    BombRoom::Remove(c);
    if (auto* fx = primedParticles.Get()) {
        // The effect is detached, keeping its world placement, so that its last particles do not
        // depend on the bomb's own object.
        fx->transform()->SetParent(nullptr, true);
        fx->Stop();
        // A spent effect is freed once its last particles have faded.
        engine::Destroy(fx->gameObject(), 2);
        primedParticles = {};
    }
    StopTicking();
    if (explodeSound) explodeSound->PlayOneShot(transform()->position());
    for (auto& s : shakes) s.Kill();
    shakes.clear();
    if (auto* body = bombObject.Get()) body->SetActive(false);
    // The bomb's cell is open floor again.
    if (c) {
        if (LevelManager::Tiles.Get(c->AsVector2()) == (bombObject ? bombObject->GetComponent<TileDestroyable>() : nullptr))
            LevelManager::Tiles.Erase(c->AsVector2());
        // Only an exposed bomb has turned its cell into an environment tile, so only then is there
        // something to clear.
        if (exposed) {
            c->ClearTile();
            CellSync::RefreshCell(c->x, c->y);
        }
    }
    if (TileDestroyable* rock = targetTile.Get()) {
        // OnTileDestroy may have switched off the model and the interaction; both are turned back
        // on before the rock is disabled, so the object does not keep them off.
        rock->ShowModel(true);
        rock->ToggleInteraction(true);
        rock->DisableObject();
    }
    if (totalBombCount) totalBombCount->SetValue(totalBombCount->Value() + 1);
    if (auto* icon = pickaxeIcon.Get()) icon->gameObject()->SetActive(false);
    primed = false;
    gone = true;
}

void BombObject::LateUpdate() {
    if (!primed) return;
    // This case only silences the bomb. Going through DestroyBomb would play the explosion and
    // raise totalBombCount for a bomb nobody broke.
    if (!tile.Get(LevelManager::LevelGrid)) {
        // Another floor has been built: the bomb was never destroyed in play.
        StopTicking();
        primed = false;
        gone = true;
        return;
    }
    Cell* under = LevelManager::PositionToTile(transform()->position());
    // Catches a bomb that has left its cell, or whose cell is no longer floor, even when no
    // destroy event arrived for it.
    if (!IsMyCell(under) || under->Type != Cell::Types::Floor) DestroyBomb();
}

void BombObject::OnDisable() { StopTicking(); }

void BombObject::OnFail() {
    if (!primed) return;
    // The bomb stays primed and listed; just the ticking ends before the failure effects play.
    StopTicking();
    if (PlayerCamera* cam = Player::MainPlayerCamera()) cam->ShakeCamera(failShakeStrength, failShakeFrequency, 1, 0, false);
    if (auto* fx = failParticles.Get()) fx->Play();
    if (failSound) failSound->PlayOneShot(transform()->position());
}

void BombObject::IncreaseShake() { Shake(10); }

}  // namespace game
