/*
 * Looks for the tile in front of the player and lets the inputs mine it or interact with it.
 * Update runs SearchTarget at intervals, which keeps the chosen tile in currentInteract and its
 * hover state and button in step. OnMine starts the Mine routine for destroyable tiles, while
 * OnInteract handles the others at once. Both act on what currentInteract holds at that moment, so
 * the target can change during a swing.
 */
#include "game/Player/PlayerInteract.h"

#include "engine/ui/Graphic.h"
#include "game/UI/HoldButton.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/Input/InputPressed.h"
#include "game/Tiles/ITileInteractable.h"
#include "game/Managers/LevelManager.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerAnimator.h"
#include "game/Player/PlayerAttack.h"
#include "game/Skills/SkillSO.h"
#include "game/Tiles/TileDestroyable.h"
#include "game/Tiles/TileInteractable.h"
#include "game/Generation/TileScriptableObject.h"
#include "game/Unlockables/StatSO.h"
#include "game/Variables/FloatVariable.h"
#include "game/Variables/IntVariable.h"

namespace game {

using engine::Vector3;

QUELMIRE_STATIC_RESET(PlayerInteract) { PlayerInteract::OnPlayerMine.Clear(); }

InteractHit::InteractHit(ITileInteractable* tile, Vector3 position, Cell* cell)
    : interactTile(tile), hitPosition(position), interactCell(cell) {
    // The handle on the object lets Alive notice that the tile is gone, which the raw tile pointer
    // can't show.
    if (tile && tile->GetGameObject()) tileObject.Reset(tile->GetGameObject());
}

bool InteractHit::Alive() const { return tileObject.Get() != nullptr; }

// oneShot bypasses the stats. Otherwise a stat of 20 with a multiplier of 0.95 gives 20, since
// 0.95 counts as 1, and with 0.8 it gives 16, both before the miningManiacBonus.
float PlayerInteract::GetDamage() const {
    if (oneShot) return 10000;
    float m = damageMultiplier ? damageMultiplier->value : 1.0f;
    // Small losses (a slowing curse) leave mining untouched.
    if (m > 0.9f && m < 1) m = 1;
    return (pickaxeDamage ? pickaxeDamage->GetStatValue() : 0.0f) * m * (miningManiacBonus ? miningManiacBonus->value : 1.0f);
}

void PlayerInteract::ResetMiningManiac() {
    if (miningManiacBonus) miningManiacBonus->SetValue(1);
}

void PlayerInteract::Awake() {
    // Tiles read the mining damage from whoever swings at them.
    TileDestroyable::statics.hooks.playerDamage = [](PlayerInteract* p) { return p ? p->GetDamage() : 0.0f; };
}

void PlayerInteract::Start() {
    if (inputMine) {
        mineSubscription = inputMine->OnInput([this] { return OnMine(); });
        inputMine->CanUseInputFunction = [this] { return CanInteract(); };
        if (pickaxeSpeed) inputMine->inputCooldownMax = pickaxeSpeed->GetStatValue();
    }
    if (inputInteract) interactSubscription = inputInteract->OnInput([this] { return OnInteract(); });
}

void PlayerInteract::OnDisable() {
    // Mine clears this at its end; a swing cut short by disabling would otherwise leave it set and
    // block the next one.
    isMining = false;
    oneShot = false;
    if (toolMaterial) toolMaterial->SetFloat(INNER_OUTLINE_ALPHA(), 0);
}

void PlayerInteract::Update() {
    intervalTime += engine::Time::deltaTime;
    if (intervalTime > checkInterval) {
        SearchTarget();
        intervalTime = 0;
    }
}

bool PlayerInteract::TargetIsDestroyable() const {
    return HasTarget() && dynamic_cast<TileDestroyable*>(currentInteract.interactTile) != nullptr;
}

void PlayerInteract::StopHover() {
    if (HasTarget()) currentInteract.interactTile->OnStopHover();
    currentInteract = InteractHit{};
    if (interactButton) interactButton->SetActive(false);
}

void PlayerInteract::SearchTarget() {
    // At ground height: the tiles stand one unit tall on the floor, below the
    // player's body centre.
    Vector3 p = transform()->position();
    p.y = 0;
    Vector3 f = transform()->forward();
    float range = pickaxeRange ? pickaxeRange->GetStatValue() : 1.0f;

    engine::Collider* best = nullptr;
    Vector3 bestPoint;
    float bestDistance = 0;
    for (engine::Collider* c : engine::Physics::OverlapSphere(p + f * 0.125f, 0.25f, interactMask, engine::QueryTriggerInteraction::Collide)) {
        Vector3 point = c->ClosestPoint(p);
        float d = (point - p).magnitude();
        if (!best || d < bestDistance) {
            best = c;
            bestPoint = point;
            bestDistance = d;
        }
    }
    engine::RaycastHit hit;
    if (engine::Physics::SphereCast(p, 0.25f, f, hit, range, interactMask) && hit.collider &&
        (!best || hit.distance < bestDistance)) {
        best = hit.collider;
        bestPoint = hit.point;
        bestDistance = hit.distance;
    }

    ITileInteractable* tile = best ? best->gameObject()->GetComponent<ITileInteractable>() : nullptr;
    // Only the nearest collider is judged: when it is refused, nothing behind it is tried. The
    // second cast may be given a null tile, and then simply yields null.
    if (tile) {
        if (auto* ti = dynamic_cast<TileInteractable*>(tile); ti && !ti->Interactable) tile = nullptr;
        if (auto* td = dynamic_cast<TileDestroyable*>(tile); td && td->tileData && td->tileData->disableMining) tile = nullptr;
    }
    // Tiles within minBlockDistance skip the sight test; farther ones are refused when something
    // in blockMask stands between.
    if (tile && (bestPoint - p).magnitude() > minBlockDistance &&
        engine::Physics::Linecast(p, bestPoint, blockMask, engine::QueryTriggerInteraction::Ignore))
        tile = nullptr;

    if (!tile) {
        if (currentInteract.interactTile) StopHover();
        return;
    }
    // The same tile keeps its first record, so OnHover isn't called again and hitPosition stays
    // where the tile was first found.
    if (HasTarget() && currentInteract.interactTile == tile) return;
    // Tests the bare pointer, so a record that HasTarget rejects is cleared as well.
    if (currentInteract.interactTile) StopHover();
    currentInteract = InteractHit(tile, bestPoint, LevelManager::PositionToTile(best->transform()->position()));
    tile->OnHover();
    if (interactButton) {
        interactButton->SetActive(true);
        if (interactButton->iconImage) interactButton->iconImage->sprite = TargetIsDestroyable() ? "Pickaxe" : "Key";
    }
}

bool PlayerInteract::CanInteract() const { return !(MainScript && MainScript->IsStunned()) && HasTarget(); }

bool PlayerInteract::OnMine() {
    // Read again on each press, before any refusal, so a changed speed stat takes hold here and
    // not only at Start.
    if (inputMine && pickaxeSpeed) inputMine->inputCooldownMax = pickaxeSpeed->GetStatValue();
    if (!TargetIsDestroyable()) return false;
    if (inputInteract && pickaxeSpeed) inputInteract->inputCooldownMax = pickaxeSpeed->GetStatValue();
    if (isMining || (MainScript && MainScript->playerAttack && MainScript->playerAttack->IsAttacking)) return false;
    mineRoutine = StartRoutine(Mine(), "Mine");
    return true;
}

engine::Routine PlayerInteract::Mine() {
    float time = 0;
    bool hit = false;
    isMining = true;
    if (MainScript) MainScript->OnStartMine();
    if (criticalStrikeSkill && criticalStrikeSkill->IsUnlocked()) {
        int c = criticalSkillCount ? criticalSkillCount->value : 0;
        oneShot = c >= 10;
        // The glow builds up before the strong hit: a count of 7 gives 0, 8 about 0.17, 9 about
        // 0.33, and 10 jumps to full together with oneShot.
        float k = engine::Mathf::Clamp01(static_cast<float>(c - 7) / 3.0f);
        if (toolMaterial) toolMaterial->SetFloat(INNER_OUTLINE_ALPHA(), k < 1 ? 0.5f * k : 1.0f);
    } else {
        oneShot = false;
    }
    float speed = pickaxeSpeed ? pickaxeSpeed->GetStatValue() : 0.5f;
    // The two divisions cancel, so length equals the stat: it is the time of one swing, and a
    // smaller value is faster. An animation of 0.5 with a stat of 0.25 gives f = 2 and length
    // 0.25.
    float f = mineAnimationLength / speed;
    if (MainScript && MainScript->playerAnimator) MainScript->playerAnimator->SetMineFPS(f);
    float length = mineAnimationLength / f;
    while (time < length) {
        // The hit lands once, on the first frame inside the window that has a target; shares of
        // 0.4 and 0.9 with length 0.5 would put it between 0.2 and 0.45 s. Without a target the
        // swing ends and counts nothing.
        if (mineAnimationHitPercent.x * length < time && time < mineAnimationHitPercent.y * length && !hit && HasTarget()) {
            OnPlayerMine.Invoke();
            // Comes before oneShot is cleared, because GetDamage reads that flag when the tile
            // asks for its damage.
            currentInteract.interactTile->OnInteract(currentInteract.interactCell, this);
            ImpactEffect();
            if (MainScript) MainScript->OnMine();
            if (criticalSkillCount) criticalSkillCount->SetValue(criticalSkillCount->value + 1);
            if (oneShot) {
                // Starts again at 1, so nine more hits bring the count back to 10.
                if (criticalSkillCount) criticalSkillCount->SetValue(1);
                oneShot = false;
            }
            hit = true;
        }
        time += engine::Time::deltaTime;
        co_await engine::NextFrame{};
    }
    mineRoutine = {};
    isMining = false;
    if (toolMaterial) toolMaterial->SetFloat(INNER_OUTLINE_ALPHA(), 0);
}

bool PlayerInteract::OnInteract() {
    if (!HasTarget() || TargetIsDestroyable()) return false;
    currentInteract.interactTile->OnInteract(currentInteract.interactCell, this);
    ImpactEffect();
    return true;
}

void PlayerInteract::ImpactEffect() {
    if (TargetIsDestroyable() && pickaxeImpact) {
        pickaxeImpact->transform()->SetPosition(currentInteract.hitPosition + transform()->forward() * 0.25f);
        pickaxeImpact->Play();
    }
}

void PlayerInteract::CancelMine() {
    // Stops by the name given in OnMine; the routine's closing lines then don't run, so their
    // cleanup is repeated here.
    StopRoutine("Mine");
    mineRoutine = {};
    if (toolMaterial) toolMaterial->SetFloat(INNER_OUTLINE_ALPHA(), 0);
    isMining = false;
}

}  // namespace game
