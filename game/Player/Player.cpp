/*
 * Keeps the player's shared state and turns an enemy's hit into everything it causes. Awake links
 * the sibling behaviours back to this one and resets the shared values; StartLevel then places the
 * player. A hit runs from OnAttacked, which stuns and pushes, to OnTakeDamage, which takes health
 * and starts the blink; both do nothing while InvulnerabilityTime is above 0. That time is worked
 * out from the held flags, which the blink, ghost mode and the collision switch set and clear.
 * Collision comes back through a routine that waits for free space.
 */
#include "game/Player/Player.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Managers/GameManager.h"
#include "game/Misc/TweenUtility.h"
#include "game/Player/PlayerAbilities.h"
#include "game/Player/PlayerAnimator.h"
#include "game/Player/PlayerAttack.h"
#include "game/Player/PlayerCamera.h"
#include "game/Player/PlayerHealth.h"
#include "game/Player/PlayerInteract.h"
#include "game/Player/PlayerMovement.h"
#include "game/Player/StatModifiers.h"
#include "game/PowerRocks/TeleportPowerRocks.h"
#include "game/Skills/SkillSO.h"
#include "game/Tiles/TileDestroyable.h"
#include "game/Unlockables/AbilitySO.h"
#include "game/Unlockables/StatSO.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/FloatVariable.h"
#include "game/Variables/Vector3Variable.h"

namespace game {

using engine::Vector3;

QUELMIRE_STATIC_RESET(Player) { Player::ResetStatics(); }

void Player::ResetStatics() { statics = Statics{}; }

PlayerCamera* Player::MainPlayerCamera() { return statics.mainPlayerCamera.Get(); }

engine::Transform* Player::SpriteTransform() const { return PlayerSprite ? PlayerSprite->transform() : nullptr; }
bool Player::IsPlayerGhost() const { return isPlayerGhost && isPlayerGhost->value; }
// An unassigned variable reads as false, so without canMove the player cannot move.
bool Player::CanMove() const { return canMove && canMove->value; }

// The open-ended sources win outright; otherwise the larger of the outside value and the hit
// window counts. With External at 0.5 and a hit window of 1 the result is 1. Neither value counts
// down here: each stays the same until its source is released.
float Player::InvulnerabilityTime() const {
    using I = Invulnerability;
    for (I s : {I::Ghost, I::Dash, I::Energise, I::CollisionOff})
        if (Holds(s)) return UntilCleared;
    float t = Holds(I::External) ? externalValue : 0.0f;
    if (Holds(I::HitWindow) && invulnerableLength > t) t = invulnerableLength;
    return t;
}

// Zero and negative values both let go of the External source; the other sources are untouched.
void Player::SetInvulnerabilityTime(float value) {
    externalValue = value;
    if (value > 0) Hold(Invulnerability::External);
    else Release(Invulnerability::External);
}

void Player::Hold(Invulnerability source) { held[static_cast<size_t>(source)] = true; }
void Player::Release(Invulnerability source) { held[static_cast<size_t>(source)] = false; }

void Player::Awake() {
    auto* go = gameObject();
    playerMovement = go->GetComponent<PlayerMovement>();
    playerAttack = go->GetComponent<PlayerAttack>();
    playerInteract = go->GetComponent<PlayerInteract>();
    playerHealth = go->GetComponent<PlayerHealth>();
    playerAbilities = go->GetComponent<PlayerAbilities>();
    playerAnimator = go->GetComponentInChildren<PlayerAnimator>(true);
    // The siblings reach the player through these back pointers, so they are unset until this
    // Awake has run.
    if (playerMovement) playerMovement->MainScript = this;
    if (playerAttack) playerAttack->MainScript = this;
    if (playerInteract) playerInteract->MainScript = this;
    if (playerHealth) playerHealth->MainScript = this;
    if (playerAbilities) playerAbilities->mainScript = this;
    if (playerAnimator) playerAnimator->MainScript = this;
    statics.mainPlayerCamera.Reset(playerCamera);
    if (PlayerSprite && PlayerSprite->sharedMaterial) PlayerSprite->sharedMaterial->SetFloat(HitEffectBlend(), 0);
    if (isPlayerGhost) isPlayerGhost->SetValue(false);
    StatModifiers::SetBase(speedMultiplier, 1);
    StatModifiers::SetBase(speedPercentage, 1);
    StatModifiers::SetBase(damageMultiplier, 1);
    // The flags are cleared before the collision check starts, so that the check is the last step
    // to decide on CollisionOff.
    held = {};
    externalValue = 0;
    StartCollisionCheck();
}

void Player::StartLevel() {
    if (playerHealth) playerHealth->dead = false;
    TeleportPowerRocks::DropPendingTeleports();
    // The 1.1 added here has no effect on the result, because Teleport sets the height to 1.1
    // itself.
    Teleport((startPosition ? startPosition->value : Vector3{}) + Vector3{0, 1.1f, 0});
    if (canMove) canMove->SetValue(true);
    // A cave variant with no entry in stepColors leaves the step colour as it was.
    if (auto it = stepColors.find(LevelManager::CaveVariant); it != stepColors.end() && playerMovement)
        playerMovement->SetStepColor(it->second);
    if (playerAnimator) playerAnimator->Init();
    // Both causes are cleared along with the combined flag; a leftover one would freeze the player
    // again at the next Freeze or OnUnfreeze call.
    isFrozen = gameFrozen = trapFrozen = false;
}

// Only x and z of the target are used. The camera is told after the move, when the new position is
// already in place.
void Player::Teleport(Vector3 target) {
    if (playerMovement) playerMovement->Teleport({target.x, 1.1f, target.z});
    else transform()->SetPosition({target.x, 1.1f, target.z});
    if (followCamera) followCamera->OnTargetObjectWarped();
}

void Player::Update() {
    if (playerPosition) playerPosition->SetValue(transform()->position());
    // The timer runs on below 0, which is harmless because IsStunned only asks whether it is above
    // 0.
    stunTimer -= engine::Time::deltaTime;
}

void Player::LateUpdate() {
    // Set again after the frame's Update calls, so the sprite does not turn with the body.
    if (auto* t = SpriteTransform()) t->SetRotation(engine::Quaternion{});
}

void Player::OnAttacked(Vector3 attackDirection, float knockback) {
    if (InvulnerabilityTime() > 0) return;
    if (playerHealth && playerHealth->dead) return;
    Vector3 d{attackDirection.x, 0, attackDirection.z};
    float len = d.magnitude();
    // A direction with almost no horizontal length becomes zero instead of being divided by nearly
    // 0; the hit then still counts but has no push direction.
    d = len > 0.00001f ? d / len : Vector3{};
    bool energised = playerAbilities && playerAbilities->energiseAbility && playerAbilities->energiseAbility->IsActive();
    // An active energise ability spares the player the stun and the push, but not the particles or
    // the damage call below.
    if (!energised) {
        // Resistance scales stun and push alike: at 0.5 a knockback of 25 pushes with 12.5. The
        // push goes against d, while the particles appear on the side d points to.
        float r = resistance ? resistance->GetStatValue() : 1.0f;
        stunTimer = stunLength * r;
        if (playerMovement) playerMovement->Impulse(-d, r * knockback, false, 0);
    }
    if (hurtParticles) {
        hurtParticles->transform()->SetPosition(transform()->position() - Vector3{0, 0.2f, 0} + d * hurtParticlesDistance);
        hurtParticles->Play();
    }
    OnTakeDamage(knockback);
}

// With the player's own forward as the direction, the push goes straight backwards.
void Player::OnAttackedDefault() { OnAttacked(transform()->forward(), 25); }

// Repeats the checks of OnAttacked because it is public and can be called without it.
void Player::OnTakeDamage(float knockback) {
    if (InvulnerabilityTime() > 0) return;
    if (!playerHealth || playerHealth->dead) return;
    playerHealth->TakeDamage(1);
    if (PlayerSprite && PlayerSprite->sharedMaterial) TweenUtility::FlashSprite(damageFlashLength, PlayerSprite->sharedMaterial);
    // Read after TakeDamage, so it tells whether this very hit was the last. A deadly hit gets its
    // own shake and still resets the sword, but starts no skill effects and no invulnerability
    // window.
    bool down = playerHealth->CurrentHealth() <= 0;
    if (down && playerCamera) playerCamera->ShakeCamera(0.2f, 5, 0.5f, 0.25f, false);
    if (playerAttack) playerAttack->ResetSwordScaler();
    if (down) return;
    if (playerCamera) playerCamera->ShakeCamera(knockback * 0.1f, 5, 0.2f, 0.25f, false);
    // The delayed call goes first because its callback is what creates damageSequence. Both must
    // be over before the colour is reset, or an old blink would go on writing to the sprite.
    if (invulnerableTween.IsActive()) invulnerableTween.Complete();
    if (damageSequence.IsActive()) damageSequence.Complete();
    if (PlayerSprite) PlayerSprite->color = engine::Color{1, 1, 1, 1};

    if (scaredyCatSkill1 && scaredyCatSkill1->IsUnlocked()) {
        // The earlier call is finished before the bonus is added. Left running, its Remove would
        // use the same key, the address of the tween member, and cut the new bonus short.
        if (scaredyCat1Tween.IsActive()) scaredyCat1Tween.Complete();
        StatModifiers::Add(speedMultiplier, &scaredyCat1Tween, scaredyCatSpeedBonus);
        scaredyCat1Tween = engine::Tweens::DelayedCall(scaredyCatLength, [this] { StatModifiers::Remove(speedMultiplier, &scaredyCat1Tween); }).SetLink(this);
    }
    if (scaredyCatSkill2 && scaredyCatSkill2->IsUnlocked()) {
        if (scaredyCat2Tween.IsActive()) scaredyCat2Tween.Complete();
        StatModifiers::Add(damageMultiplier, &scaredyCat2Tween, scaredyCatDamageBonus);
        scaredyCat2Tween = engine::Tweens::DelayedCall(scaredyCatLength, [this] { StatModifiers::Remove(damageMultiplier, &scaredyCat2Tween); }).SetLink(this);
    }
    if (scaredyCatSkill3 && scaredyCatSkill3->IsUnlocked()) {
        if (scaredyCat3Tween.IsActive()) scaredyCat3Tween.Complete();
        // Must come before the new window is scheduled below, since EnterGhostMode completes
        // invulnerableTween and damageSequence. The sprite is white by now, so that is the colour
        // ExitGhostMode restores.
        EnterGhostMode();
        scaredyCat3Tween = engine::Tweens::DelayedCall(scaredyCatLength, [this] { ExitGhostMode(); }).SetLink(this);
    }

    Hold(Invulnerability::HitWindow);
    // Taken after the skills have run: in ghost mode the blink goes between alpha 0.25 and 0
    // instead of 1 and 0.
    blinkStart = PlayerSprite ? PlayerSprite->color : engine::Color::white();
    blinkEnd = blinkStart;
    blinkEnd.a = 0;
    // Half of one cycle's share of the window: 1 / (2 * 3) is about 0.167 s, so with a flash of
    // 0.15 s the first blink starts after about 0.317 s. damageAnimCycles must not be 0.
    float wait = invulnerableLength / (2.0f * static_cast<float>(damageAnimCycles));
    invulnerableTween = engine::Tweens::DelayedCall(damageFlashLength + wait, [this] { StartBlink(); }).SetLink(this);
}

void Player::StartBlink() {
    if (!GameManager::Ingame || !PlayerSprite) return;
    float wait = invulnerableLength / (2.0f * static_cast<float>(damageAnimCycles));
    // The setters hold a handle rather than the raw pointer, so a sprite that is destroyed during
    // the blink is skipped.
    engine::Handle<engine::SpriteRenderer> sprite(PlayerSprite);
    auto setColor = [sprite](engine::Color c) {
        if (auto* s = sprite.Get()) s->color = c;
    };
    damageSequence = engine::Tweens::NewSequence();
    damageSequence.Append(engine::Tweens::FromTo<engine::Color>(blinkStart, blinkEnd, 0.05f, setColor).SetEase(engine::Ease::Linear))
        .AppendInterval(wait)
        .Append(engine::Tweens::FromTo<engine::Color>(blinkEnd, blinkStart, 0.05f, setColor).SetEase(engine::Ease::Linear))
        .AppendInterval(wait)
        .AppendCallback([this, sprite] {
            if (GameManager::Ingame && sprite.Get()) Release(Invulnerability::HitWindow);
        });
    damageSequence.SetLoops(damageAnimCycles, engine::LoopType::Restart);
    damageSequence.SetEase(engine::Ease::Linear);
    damageSequence.SetLink(this);
}

void Player::EnterGhostMode() {
    // Any blink is ended first, so that regularColor does not pick up a half-faded colour.
    if (invulnerableTween.IsActive()) invulnerableTween.Complete();
    if (damageSequence.IsActive()) damageSequence.Complete();
    if (PlayerSprite) {
        regularColor = PlayerSprite->color;
        PlayerSprite->color = engine::Color{1, 1, 1, 0.25f};
    }
    DisableCollision();
    Hold(Invulnerability::Ghost);
    if (isPlayerGhost) isPlayerGhost->SetValue(true);
}

// Releasing Ghost does not end the protection at once: CollisionOff stays held until the check
// finds free space, so a player who is still inside a wall remains invulnerable.
void Player::ExitGhostMode() {
    if (PlayerSprite) PlayerSprite->color = regularColor;
    Release(Invulnerability::Ghost);
    StartCollisionCheck();
    if (isPlayerGhost) isPlayerGhost->SetValue(false);
}

void Player::SetLayerPairs(bool ignore) {
    // Standing walls are on "Walls", tiles on "Environment": a ghost passes both.
    engine::Physics::IgnoreLayerCollision(collisionPlayerLayer, collisionEnvironmentLayer, ignore);
    engine::Physics::IgnoreLayerCollision(collisionPlayerLayer, engine::Layers::Walls, ignore);
}

void Player::DisableCollision() {
    SetLayerPairs(true);
    // Ends a waiting CollisionCheck at its next wake-up; otherwise it would switch collision back
    // on.
    checkCollisionDisabled = false;
    HasCollision = false;
    Hold(Invulnerability::CollisionOff);
}

// Switches collision on at once, without testing for overlap. CollisionCheck calls it after its
// own test, ForceEnableCollision without one.
void Player::EnableCollisionSet() {
    SetLayerPairs(false);
    checkCollisionDisabled = false;
    HasCollision = true;
    Release(Invulnerability::CollisionOff);
}

void Player::ForceEnableCollision() {
    Release(Invulnerability::External);
    EnableCollisionSet();
}

// Lets go of the outside invulnerability now, but leaves collision off until the player is clear.
void Player::EnableCollision() {
    Release(Invulnerability::External);
    StartCollisionCheck();
}

void Player::StartCollisionCheck() {
    // The flag is set before the routine starts because the loop tests it first. Stopping the old
    // routine keeps a single wait running; an inactive player starts none.
    checkCollisionDisabled = true;
    StopRoutine("CollisionCheck");
    if (isActiveAndEnabled()) StartRoutine(CollisionCheck(), "CollisionCheck");
}

engine::Routine Player::CollisionCheck() {
    // A mask of 0 means not configured and falls back to the walls and environment layers; with
    // environment on layer 8 its bit is 256.
    int mask = collisionLayerMask ? collisionLayerMask : (1 << engine::Layers::Walls) | (1 << collisionEnvironmentLayer);
    while (checkCollisionDisabled) {
        // A free spot on the first test restores collision without any wait; otherwise the test
        // repeats every collisionCheckInterval seconds at the player's current position.
        if (engine::Physics::CheckSphere(transform()->position(), collisionCheckRadius, mask,
                                         engine::QueryTriggerInteraction::Ignore)) {
            co_await engine::WaitSeconds{collisionCheckInterval};
            continue;
        }
        EnableCollisionSet();
        break;
    }
}

void Player::SlowDown(float percentage, float duration) {
    // A new slow-down replaces the running one instead of stacking, and the old call cannot remove
    // the new modifier early.
    if (slowDownTween.IsActive()) slowDownTween.Complete();
    StatModifiers::Multiply(speedPercentage, &slowDownTween, percentage);
    slowDownTween = engine::Tweens::DelayedCall(duration, [this] { StatModifiers::Remove(speedPercentage, &slowDownTween); }).SetLink(this);
}

void Player::SlowDownCancel() {
    // Completed rather than killed, because the modifier is removed by the tween's own callback.
    if (slowDownTween.IsActive()) slowDownTween.Complete();
}

void Player::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
    // Running into tiles breaks them only in phase 2 of an active energise.
    if (!playerAbilities || !playerAbilities->EnergiseTween.IsActive() || !playerAbilities->energiseAbility ||
        playerAbilities->energiseAbility->CurrentPhase() != 2)
        return;
    // Moved 0.1 forward from the contact point, so the lookup lands inside the tile that was hit
    // and not on the border between two cells.
    Cell* cell = LevelManager::PositionToTile(hit.point + transform()->forward() * 0.1f);
    if (!cell || !hit.collider) return;
    if (auto* tile = hit.collider->GetComponent<TileDestroyable>()) tile->DealDamage(cell, 10000, false, false);
}

void Player::OnStartAttack() {
    if (playerAnimator) playerAnimator->AnimateAttack();
    if (attackSound) attackSound->PlayOneShot();
}

void Player::OnAttack() {
    if (playerCamera) {
        playerCamera->ZoomCamera(attackInZoom, attackInLength, attackOutLength, 0);
        playerCamera->ShakeCamera(attackShakeAmplitude, attackShakeFrequency, attackShakeLength, attackShakeOutLength, false);
    }
    if (attackImpactSound) attackImpactSound->PlayOneShot();
}

void Player::OnStartMine() {
    if (playerAnimator) playerAnimator->AnimateMine();
    if (mineSound) mineSound->PlayOneShot();
}

void Player::OnMine() {
    if (playerCamera) playerCamera->ShakeCamera(mineAmplitude, mineFrequency, mineLength, mineOutLength, false);
    if (mineImpactSound) mineImpactSound->PlayOneShot();
}

void Player::StopFootsteps() {
    if (!playerMovement) return;
    // Stopped before it is released, while the instance is still held.
    playerMovement->MovingInstance.stop(engine::StopMode::Immediate);
    playerMovement->MovingInstance.release();
}

void Player::SetMaterial(std::shared_ptr<engine::Material> material) {
    // Later damage flashes run on this material, since OnTakeDamage reads the sprite's material at
    // the time of the hit.
    if (PlayerSprite) PlayerSprite->sharedMaterial = std::move(material);
}

void Player::OnDisable() {
    invulnerableTween.Kill();
    damageSequence.Kill();
    slowDownTween.Kill();
    scaredyCat1Tween.Kill();
    scaredyCat2Tween.Kill();
    scaredyCat3Tween.Kill();
    // Killing the tweens drops the callbacks that would have taken the modifiers off, so they are
    // removed here by the same keys. Without this a disabled player would keep its slow-down or
    // bonuses.
    StatModifiers::Remove(speedPercentage, &slowDownTween);
    StatModifiers::Remove(speedMultiplier, &scaredyCat1Tween);
    StatModifiers::Remove(damageMultiplier, &scaredyCat2Tween);
}

void Player::OnDestroy() { invulnerableTween.Kill(); }

}  // namespace game
