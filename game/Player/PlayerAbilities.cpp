#include "game/Player/PlayerAbilities.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/StaticReset.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Audio/AudioManager.h"
#include "game/Enemy/Explosion.h"
#include "game/Enemy/Projectile.h"
#include "game/Events/BonusHealthGameEvent.h"
#include "game/Events/IntEvent.h"
#include "game/Managers/GameManager.h"
#include "game/Player/BonusHealthData.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerCamera.h"
#include "game/Player/PlayerInteract.h"
#include "game/Player/PlayerMovement.h"
#include "game/Player/StatModifiers.h"
#include "game/Tiles/IDamageable.h"
#include "game/Tiles/TileDestroyable.h"
#include "game/Unlockables/AbilitySO.h"
#include "game/Unlockables/StatSO.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/FloatVariable.h"
#include "game/Variables/IntVariable.h"

namespace game {

using engine::Vector3;
using Inv = Player::Invulnerability;

QUELMIRE_STATIC_RESET(PlayerAbilities) { PlayerAbilities::ResetStatics(); }

namespace {
// Modifier sources: one per ability, so each end takes off only its own.
char dashKey, energiseKey, blastKey;
void Set(BoolVariable* v, bool value) {
    if (v) v->SetValue(value);
}
float Stat(const StatSO* s, float fallback = 0) { return s ? s->GetStatValue() : fallback; }
int Level(const AbilitySO* a) { return a ? static_cast<int>(a->CurrentPhase()) : 0; }
}  // namespace

void PlayerAbilities::ResetStatics() {
    statics = Statics{};
    OnPlayerBlast.Clear();
    OnPlayerDash.Clear();
    OnPlayerEnergise.Clear();
}

void PlayerAbilities::HoldAbilityKills() {
    ++statics.abilityKillHolds;
    AbilitySO::TrackAbilityKill = true;
}

void PlayerAbilities::ReleaseAbilityKills() {
    if (statics.abilityKillHolds > 0) --statics.abilityKillHolds;
    AbilitySO::TrackAbilityKill = statics.abilityKillHolds > 0;
}

std::shared_ptr<engine::Material> PlayerAbilities::playerMaterial() const {
    return mainScript && mainScript->PlayerSprite ? mainScript->PlayerSprite->sharedMaterial : nullptr;
}

void PlayerAbilities::Awake() {
    Set(playerImpactDamage, false);
    if (blast3BeamOrigin) blast3BeamOrigin->SetActive(false);
    EndAllAbilities();
}

void PlayerAbilities::OnEnable() {
    enabledSubscriptions += GameManager::OnGameOver.Subscribe([this] { OnGameOver(); });
}

void PlayerAbilities::OnDisable() { EndAllAbilities(); }

void PlayerAbilities::OnGameOver() { EndAllAbilities(); }

void PlayerAbilities::EndAllAbilities() {
    for (engine::Tween* t : {&dashTween, &dashWait, &EnergiseTween, &energiseEndSound, &blastCharge, &blastBeamWait}) t->Kill();
    StopRoutine("BlastBeam");
    energiseSound.stop(engine::StopMode::Immediate);
    energiseSound.release();
    energiseSound = {};
    StatModifiers::Remove(playerDamage, &dashKey);
    StatModifiers::Remove(playerSpeed, &energiseKey);
    StatModifiers::Remove(playerDamage, &energiseKey);
    StatModifiers::Remove(playerSpeedPercentage, &blastKey);
    Set(autoPickupItems, false);
    Set(disableButtons, false);
    Set(playerImpactDamage, false);
    if (blastHoldsKills) ReleaseAbilityKills();
    blastHoldsKills = false;
    for (AbilitySO* a : {dashAbility, energiseAbility, blastAbility})
        if (a) {
            a->isActive = false;
            a->progress = 0;
        }
    if (basePlayerMaterial) {
        basePlayerMaterial->SetFloat(MotionBlurDist(), 0);
        basePlayerMaterial->SetFloat(BlurIntensity(), 0);
        basePlayerMaterial->SetFloat(FadeAmount(), -0.1f);
        basePlayerMaterial->SetFloat(Alpha(), 1);
    }
    if (auto m = playerMaterial())
        for (const char* p : {"_ShakeUvSpeed", "_ShakeUvX", "_ShakeUvY", "_OverlayGlow", "_OverlayBlend"}) m->SetFloat(p, 0);
    if (mainScript) {
        if (defaultMaterial && mainScript->PlayerSprite) mainScript->PlayerSprite->sharedMaterial = defaultMaterial;
        mainScript->Release(Inv::Dash);
        mainScript->Release(Inv::Energise);
    }
    if (blast3BeamOrigin) blast3BeamOrigin->SetActive(false);
}

void PlayerAbilities::Heat(int amount) {
    if (generateHeatEvent) generateHeatEvent->Raise(amount);
}

void PlayerAbilities::Zoom(float in, float inLength, float outLength, float delay) {
    if (mainScript && mainScript->playerCamera) mainScript->playerCamera->ZoomCamera(in, inLength, outLength, delay);
}

void PlayerAbilities::Shake(float amplitude, float frequency, float time, float fadeOut, bool overwrite) {
    if (mainScript && mainScript->playerCamera) mainScript->playerCamera->ShakeCamera(amplitude, frequency, time, fadeOut, overwrite);
}

void PlayerAbilities::Explode(Vector3 at, int radius, float damage) {
    Set(autoPickupItems, true);
    Explosion::Explode(at, radius, damage, false, false);
    Set(autoPickupItems, false);
}

// --- Dash ---

void PlayerAbilities::UseDashAbility() {
    if (!dashAbility || !mainScript) return;
    dashAbility->isActive = true;
    if (totalAbilityCount) totalAbilityCount->SetValue(totalAbilityCount->value + 1);
    OnPlayerDash.Invoke();
    int level = Level(dashAbility);
    auto push = [this] {
        if (mainScript->playerMovement)
            mainScript->playerMovement->Impulse(transform()->forward(), Stat(dashPower), false, dashDrag);
    };
    dashTween.Kill();
    dashWait.Kill();
    auto* mat = basePlayerMaterial.get();
    Vector3 p = transform()->position();
    if (level == 0) {
        StatModifiers::Add(playerDamage, &dashKey, Stat(dashDamage));
        mainScript->Hold(Inv::Dash);
        Set(playerImpactDamage, true);
        Set(autoPickupItems, true);
        push();
        auto seq = engine::Tweens::NewSequence();
        auto f = [mat](const char* prop, float to, float d) {
            return mat ? engine::Tweens::MaterialFloat(mat, prop, to, d) : engine::Tweens::DelayedCall(d, [] {});
        };
        seq.Append(f(MotionBlurDist(), dash1MotionBlurStrength, dash1BlurIn)).Join(f(BlurIntensity(), dash1BlurStrength, dash1BlurIn));
        seq.Append(f(MotionBlurDist(), 0, dash1BlurOut)).Join(f(BlurIntensity(), 0, dash1BlurOut).OnUpdate([this] {
            Set(playerImpactDamage, true);
            Set(autoPickupItems, true);
        }));
        seq.OnComplete([this] { DashEnd(0); });
        seq.SetLink(this);
        dashTween = seq;
        if (dash1Vfx) dash1Vfx->Play();
        if (dash1Sfx) dash1Sfx->PlayOneShot(p);
        Zoom(dash1ZoomIn, dash1ZoomInLength, dash1ZoomOutLength);
        Heat(3);
        return;
    }
    bool three = level == 2;
    if (auto* v = three ? dash3Vfx : dash2Vfx) v->Play();
    if (auto* s = three ? dash3Sfx : dash2Sfx) s->PlayOneShot(p);
    if (auto* t = three ? dash3TrailVfx : dash2TrailVfx) t->Play();
    push();
    if (three) {
        Zoom(dash3ZoomIn, dash3ZoomInLength, dash3ZoomOutLength);
        Shake(dash3ShakeStrength, dash3ShakeFrequency, dash3ZoomInLength + dash3ZoomOutLength, 0.05f, false);
    } else {
        Zoom(dash2ZoomIn, dash2ZoomInLength, dash2ZoomOutLength);
    }
    mainScript->DisableCollision();
    mainScript->Hold(Inv::Dash);
    Set(autoPickupItems, true);
    if (three) {
        Explode(p, dash3ExplodeRadius, Stat(dashDamage) * (mainScript->playerInteract ? mainScript->playerInteract->GetDamage() : 0));
        Heat(10);
    } else {
        Set(playerImpactDamage, true);
        StatModifiers::Add(playerDamage, &dashKey, Stat(dashDamage));
        Heat(5);
    }
    if (mat) {
        mat->SetFloat(FadeAmount(), -0.1f);
        dashTween = engine::Tweens::MaterialFloat(mat, FadeAmount(), 1.0f, dash2FadeIn).SetLink(this);
    }
    dashWait = engine::Tweens::DelayedCall(dash2AlphaDelay, [this, mat, three] {
        if (mat) engine::Tweens::MaterialFloat(mat, Alpha(), 0.0f, dash2AlphaIn).SetLink(this);
        dashWait = engine::Tweens::DelayedCall(dash2Length, [this, three] { DashEnd(three ? 2 : 1); })
                       .OnUpdate([this, three] {
                           if (!gameObject()->activeInHierarchy()) return;
                           mainScript->Hold(Inv::Dash);
                           if (!three) {
                               Set(playerImpactDamage, true);
                               Set(autoPickupItems, true);
                           }
                       })
                       .SetLink(this);
    }).SetLink(this);
}

void PlayerAbilities::DashEnd(int level) {
    if (!mainScript) return;
    if (level == 0) {
        Set(playerImpactDamage, false);
        Set(autoPickupItems, false);
        StatModifiers::Remove(playerDamage, &dashKey);
        mainScript->Release(Inv::Dash);
        if (dashAbility) dashAbility->isActive = false;
        return;
    }
    if (auto* mat = basePlayerMaterial.get()) {
        engine::Tweens::MaterialFloat(mat, FadeAmount(), -0.1f, dash2FadeOut).SetLink(this);
        engine::Tweens::MaterialFloat(mat, Alpha(), 1.0f, dash2AlphaOut).SetLink(this);
    }
    bool three = level == 2;
    if (three) Zoom(dash3ZoomIn, dash3ZoomInLength, dash3ZoomOutLength);
    else Zoom(dash2ZoomIn, dash2ZoomInLength, dash2ZoomOutLength);
    // A ghost's own timer brings collision back.
    mainScript->Release(Inv::Dash);
    if (!mainScript->IsPlayerGhost()) mainScript->StartCollisionCheck();
    if (three) {
        if (dash3Vfx) dash3Vfx->Play();
        Explode(transform()->position(), dash3ExplodeRadius,
                Stat(dashDamage) * (mainScript->playerInteract ? mainScript->playerInteract->GetDamage() : 0));
    } else {
        StatModifiers::Remove(playerDamage, &dashKey);
        Set(playerImpactDamage, false);
        Set(autoPickupItems, false);
    }
    if (dashAbility) dashAbility->isActive = false;
}

// --- Energise ---

void PlayerAbilities::StopEnergiseSound() { AudioManager::SetGlobalParameter("energise_end", 1); }

void PlayerAbilities::UseEnergiseAbility() {
    if (!energiseAbility || !mainScript) return;
    energiseAbility->isActive = true;
    if (totalAbilityCount) totalAbilityCount->SetValue(totalAbilityCount->value + 1);
    if (EnergiseTween.IsActive()) EnergiseTween.Complete();
    energiseAbility->isActive = true;
    OnPlayerEnergise.Invoke();
    if (energiseStartSfx) energiseStartSfx->PlayOneShot();
    float duration = Stat(energiseDuration);
    // A second use must not cut the new sound short with the old end.
    energiseEndSound.Kill();
    energiseEndSound = engine::Tweens::DelayedCall(duration - energiseSoundEndOffset, [this] { StopEnergiseSound(); }).SetLink(this);

    int level = engine::Mathf::Clamp(Level(energiseAbility), 0, 2);
    const EnergiseLevel& L = energise[level];
    static const int heat[3] = {5, 12, 25};
    Heat(heat[level]);
    if (L.vfx) L.vfx->Play();
    if (L.sfx) {
        energiseSound.stop(engine::StopMode::Immediate);
        energiseSound.release();
        energiseSound = AudioManager::CreateInstance(L.sfx->eventReference);
        engine::EventInstance sound = energiseSound;
        engine::Tweens::DelayedCall(energiseSoundDelay, [sound]() mutable { sound.start(); }).SetLink(this);
    }
    AudioManager::SetGlobalParameter("energise_end", 0);
    float mult = Stat(energiseMultiplier);
    StatModifiers::Add(playerSpeed, &energiseKey, mult * energiseSpeedMultiplier);
    StatModifiers::Add(playerDamage, &energiseKey, mult * energiseDamageMultiplier);
    if (onAddBonusHealth)
        onAddBonusHealth->Raise(std::make_shared<BonusHealthData>(static_cast<int>(mult * energiseBonusHealth), duration));
    if (level > 0 && L.material && mainScript->PlayerSprite) mainScript->PlayerSprite->sharedMaterial = L.material;
    if (auto m = playerMaterial()) {
        m->SetFloat("_ShakeUvSpeed", L.shakeStrength);
        m->SetFloat("_ShakeUvX", L.shakeMultiplier);
        m->SetFloat("_ShakeUvY", L.shakeMultiplier);
        m->SetFloat("_OverlayGlow", L.overlayGlow);
        m->SetFloat("_OverlayBlend", L.overlayBlend);
    }
    if (level == 0) Set(autoPickupItems, true);
    EnergiseTween = engine::Tweens::DelayedCall(duration, [this, level] { EnergiseEnd(level); })
                        .OnUpdate([this, level] { EnergiseUpdate(level); })
                        .SetLink(this);
}

void PlayerAbilities::EnergiseUpdate(int level) {
    if (!gameObject()->activeInHierarchy() || !mainScript) return;
    if (energiseAbility) energiseAbility->progress = EnergiseTween.ElapsedPercentage();
    Set(autoPickupItems, true);
    if (level == 0) return;
    if (level == 2 && mainScript->IsPlayerGhost() && !mainScript->HasCollision) mainScript->EnableCollisionSet();
    mainScript->Hold(Inv::Energise);
    Set(playerImpactDamage, true);
}

void PlayerAbilities::EnergiseEnd(int level) {
    StatModifiers::Remove(playerSpeed, &energiseKey);
    StatModifiers::Remove(playerDamage, &energiseKey);
    if (auto m = playerMaterial())
        for (const char* p : {"_ShakeUvSpeed", "_ShakeUvX", "_ShakeUvY", "_OverlayGlow", "_OverlayBlend"}) m->SetFloat(p, 0);
    if (auto* v = energise[level].vfx) v->Stop();
    if (energiseAbility) energiseAbility->isActive = false;
    Set(autoPickupItems, false);
    if (level == 0) {
        StopEnergiseSound();
        return;
    }
    if (mainScript) {
        if (defaultMaterial && mainScript->PlayerSprite) mainScript->PlayerSprite->sharedMaterial = defaultMaterial;
        mainScript->Release(Inv::Energise);
        Set(playerImpactDamage, false);
        if (level == 2 && mainScript->IsPlayerGhost()) mainScript->DisableCollision();
    }
}

// --- Blast ---

Vector3 PlayerAbilities::ClampForward(Vector3 forward) const {
    float a = std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg;
    float k = std::nearbyint(a / 90.0f);
    Vector3 d = forward;
    if (std::fabs(a - 90.0f * k) < blastClampThreshold) {
        float r = k * 90.0f * engine::Mathf::Deg2Rad;
        d = {std::sin(r), 0, std::cos(r)};
    }
    float len = d.magnitude();
    return len > 0.00001f ? d / len : Vector3{};
}

void PlayerAbilities::UseBlastAbility() {
    if (!blastAbility || !mainScript) return;
    blastAbility->isActive = true;
    if (totalAbilityCount) totalAbilityCount->SetValue(totalAbilityCount->value + 1);
    int level = engine::Mathf::Clamp(Level(blastAbility), 0, 2);
    const BlastLevel& L = blast[level];
    if (L.vfx) L.vfx->Play();
    if (L.sfx) L.sfx->PlayOneShot();
    Zoom(L.chargeZoom, L.chargeIn, L.chargeOut, level == 2 ? blast3BeamDuration : 0);
    if (level == 2) Shake(blast3ShakeInAmplitude, blast3ShakeInFrequency, L.chargeIn, 0, true);
    StatModifiers::Multiply(playerSpeedPercentage, &blastKey, L.chargeMovement);
    Set(disableButtons, true);
    blastCharge.Kill();
    blastCharge = engine::Tweens::DelayedCall(L.chargeIn, [this, level] { BlastFire(level); }).SetLink(this);
}

void PlayerAbilities::BlastFire(int level) {
    OnPlayerBlast.Invoke();
    if (level < 2) {
        Heat(level == 0 ? 15 : 30);
        ShootProjectile(level);
        StatModifiers::Remove(playerSpeedPercentage, &blastKey);
        Set(disableButtons, false);
        if (blastAbility) blastAbility->isActive = false;
        return;
    }
    Heat(50);
    Set(autoPickupItems, true);
    HoldAbilityKills();
    blastHoldsKills = true;
    StartRoutine(BlastBeam(), "BlastBeam");
    Shake(blast3ShakeAmplitude, blast3ShakeFrequency, blast3BeamDuration, blast[2].chargeOut, true);
    if (blast3BeamOrigin) blast3BeamOrigin->SetActive(true);
    blastBeamWait = engine::Tweens::DelayedCall(blast3BeamDuration, [this] {
                        StatModifiers::Remove(playerSpeedPercentage, &blastKey);
                        Set(disableButtons, false);
                        if (blastHoldsKills) ReleaseAbilityKills();
                        blastHoldsKills = false;
                        if (blast3BeamOrigin) blast3BeamOrigin->SetActive(false);
                        Set(autoPickupItems, false);
                        if (blastAbility) blastAbility->isActive = false;
                    })
                        .OnUpdate([this] {
                            if (gameObject()->activeInHierarchy()) Set(autoPickupItems, true);
                        })
                        .SetLink(this);
}

void PlayerAbilities::ShootProjectile(int level) {
    const BlastLevel& L = blast[level];
    if (!L.projectile) return;
    auto* go = engine::Instantiate(*L.projectile, transform()->position());
    auto* shot = go ? go->GetComponent<Projectile>() : nullptr;
    if (!shot) return;
    auto pierces = std::make_shared<int>(0);
    engine::Handle<PlayerAbilities> self(this);
    shot->Init(ClampForward(transform()->forward()), engine::Sprite{}, L.speed, 0, 0, nullptr,
               engine::LayerMask(blastProjectileCollisionMask), false, nullptr,
               [self, level, pierces](Vector3 at) {
                   if (auto* a = self.Get()) a->OnBlastImpact(level, at, *pierces);
               },
               nullptr);
    Shake(L.shakeAmplitude, L.shakeFrequency, 10, 0.05f, true);
}

void PlayerAbilities::OnBlastImpact(int level, Vector3 position, int& pierceCount) {
    Set(autoPickupItems, true);
    HoldAbilityKills();
    const BlastLevel& L = blast[level];
    float damage = Stat(blastDamage);
    float s = 1;
    if (level == 1 && pierceCount > 0) {
        float t = engine::Mathf::Clamp01(static_cast<float>(pierceCount) / static_cast<float>(blast2ReductionCount));
        damage *= engine::Mathf::LerpUnclamped(blast2ReductionDamage.x, blast2ReductionDamage.y, t);
        s = engine::Mathf::LerpUnclamped(blast2ReductionShake.x, blast2ReductionShake.y, t);
    }
    Shake(s * L.impactShakeAmplitude, s * L.impactShakeFrequency, L.impactShakeLength, L.impactShakeFalloff, true);
    Explosion::Explode(position, L.radius, damage, false, false);
    if (level == 1) ++pierceCount;
    ReleaseAbilityKills();
    Set(autoPickupItems, false);
}

engine::Routine PlayerAbilities::BlastBeam() {
    float t = 0;
    while (t < blast3BeamDuration) {
        BlastBeamFire();
        co_await engine::WaitSeconds{blast3BeamInterval};
        t += blast3BeamInterval;
    }
}

void PlayerAbilities::BlastBeamFire() {
    Vector3 p = transform()->position();
    Vector3 end = p + transform()->forward() * blast3BeamLength;
    float damage = Stat(blastDamage);
    for (engine::Collider* c : engine::Physics::OverlapCapsule(p, end, blast3DefaultWidth * Stat(blastSize, 1), blast3BeamMask)) {
        if (!c->IsLive()) continue;
        auto* target = c->gameObject()->GetComponent<IDamageable>();
        if (!target || !target->CanBeDamaged()) continue;
        if (auto* tile = dynamic_cast<TileDestroyable*>(target)) tile->OnDamageNoChain(damage);
        else target->OnDamage(damage);
    }
}

}  // namespace game
