#pragma once
// The player's three abilities. The dash pushes forward with contact damage
// (level 1), through walls (level 2) or through walls with an explosion at
// both ends (level 3). Energise raises the speed and damage multipliers and
// grants bonus hearts; from level 2 the player is unhittable and deals
// contact damage, at level 3 it also breaks the tiles it runs into. The blast
// charges, then shoots an exploding shot (levels 1, 2: the second pierces,
// each later burst weaker) or fires a beam along the facing (level 3).
#include <memory>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/physics/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

namespace game {

class AbilitySO;
class AudioEventSO;
class BonusHealthGameEvent;
class BoolVariable;
class Enemy;
class FloatVariable;
class IntEvent;
class IntVariable;
class Player;
class StatSO;

class PlayerAbilities : public engine::Behaviour {
public:
    Player* mainScript = nullptr;
    BoolVariable* autoPickupItems = nullptr;
    IntEvent* generateHeatEvent = nullptr;
    IntVariable* totalAbilityCount = nullptr;
    static inline engine::Event<> OnPlayerBlast, OnPlayerDash, OnPlayerEnergise;
    FloatVariable* playerSpeed = nullptr;
    FloatVariable* playerDamage = nullptr;
    BoolVariable* playerImpactDamage = nullptr;
    BoolVariable* isPlayerGhost = nullptr;

    // Dash.
    AbilitySO* dashAbility = nullptr;
    StatSO* dashDamage = nullptr;
    StatSO* dashPower = nullptr;
    float dashDrag = 8;
    std::shared_ptr<engine::Material> basePlayerMaterial;
    engine::ParticleSystem* dash1Vfx = nullptr;
    AudioEventSO* dash1Sfx = nullptr;
    float dash1MotionBlurStrength = 2, dash1BlurStrength = 30, dash1BlurIn = 0.1f, dash1BlurOut = 0.5f;
    float dash1ZoomIn = 0.9f, dash1ZoomInLength = 0.1f, dash1ZoomOutLength = 0.25f;
    engine::ParticleSystem* dash2Vfx = nullptr;
    AudioEventSO* dash2Sfx = nullptr;
    engine::ParticleSystem* dash2TrailVfx = nullptr;
    float dash2FadeIn = 0.25f, dash2FadeOut = 0.1f, dash2AlphaDelay = 0.05f, dash2AlphaIn = 0.25f, dash2AlphaOut = 0.1f;
    float dash2Length = 0.5f, dash2ZoomIn = 0.9f, dash2ZoomInLength = 0.1f, dash2ZoomOutLength = 0.25f;
    engine::ParticleSystem* dash3Vfx = nullptr;
    AudioEventSO* dash3Sfx = nullptr;
    engine::ParticleSystem* dash3TrailVfx = nullptr;
    float dash3ZoomIn = 0.9f;
    int dash3ExplodeRadius = 2;
    float dash3ZoomInLength = 0.1f, dash3ZoomOutLength = 0.25f, dash3ShakeStrength = 0.1f, dash3ShakeFrequency = 5;

    // Energise.
    AbilitySO* energiseAbility = nullptr;
    StatSO* energiseDuration = nullptr;
    StatSO* energiseMultiplier = nullptr;
    AudioEventSO* energiseStartSfx = nullptr;
    float energiseSoundDelay = 0.75f;
    float energiseSoundEndOffset = 0.5f;
    float energiseSpeedMultiplier = 1;
    float energiseDamageMultiplier = 1;
    float energiseBonusHealth = 2;
    std::shared_ptr<engine::Material> defaultMaterial;
    BonusHealthGameEvent* onAddBonusHealth = nullptr;
    struct EnergiseLevel {
        engine::ParticleSystem* vfx = nullptr;
        AudioEventSO* sfx = nullptr;
        std::shared_ptr<engine::Material> material;  // none: keep the sprite's
        float shakeStrength = 10, shakeMultiplier = 0.2f, overlayGlow = 3, overlayBlend = 0.5f;
    };
    EnergiseLevel energise[3] = {{nullptr, nullptr, nullptr, 10, 0.2f, 3, 0.5f},
                                 {nullptr, nullptr, nullptr, 15, 0.2f, 5, 0.5f},
                                 {nullptr, nullptr, nullptr, 20, 0.25f, 8, 0.5f}};
    // The running energise's duration; alive while it lasts.
    engine::Tween EnergiseTween;
    engine::EventInstance energiseSound;

    // Blast.
    AbilitySO* blastAbility = nullptr;
    StatSO* blastDamage = nullptr;
    StatSO* blastSize = nullptr;
    FloatVariable* playerSpeedPercentage = nullptr;
    BoolVariable* disableButtons = nullptr;
    float blastClampThreshold = 10;
    struct BlastLevel {
        engine::ParticleSystem* vfx = nullptr;
        AudioEventSO* sfx = nullptr;
        const engine::Template* projectile = nullptr;
        float chargeZoom = 0.8f, chargeIn = 1, chargeOut = 0.2f, chargeMovement = 0.5f, speed = 2;
        float shakeAmplitude = 1, shakeFrequency = 1;
        float impactShakeAmplitude = 5, impactShakeFrequency = 5, impactShakeLength = 0.5f, impactShakeFalloff = 0.25f;
        int radius = 3;
    };
    BlastLevel blast[3];
    int blastProjectileCollisionMask = 0;
    int blast2ReductionCount = 6;
    engine::Vector2 blast2ReductionDamage{0.5f, 0.05f};
    engine::Vector2 blast2ReductionShake{0.6f, 0.1f};
    int blast3BeamMask = 0;
    engine::GameObject* blast3BeamOrigin = nullptr;
    float blast3BeamLength = 20, blast3BeamDuration = 2, blast3BeamInterval = 0.25f;
    float blast3ShakeInAmplitude = 1, blast3ShakeInFrequency = 1, blast3ShakeAmplitude = 1, blast3ShakeFrequency = 1;
    float blast3DefaultWidth = 1;
    // The ability keys' handlers (until the HUD's buttons take them over).
    std::vector<engine::Subscription> abilityInputs;

    static const char* MotionBlurDist() { return "_MotionBlurDist"; }
    static const char* BlurIntensity() { return "_BlurIntensity"; }
    static const char* FadeAmount() { return "_FadeAmount"; }
    static const char* Alpha() { return "_Alpha"; }

    // An ability kill is tracked while any hit that counts holds it.
    static void HoldAbilityKills();
    static void ReleaseAbilityKills();
    static void ResetStatics();

    void UseDashAbility();
    void UseEnergiseAbility();
    void UseBlastAbility();
    void StopEnergiseSound();
    void OnGameOver();
    // Ends whatever runs, with every flag, bonus and look back to neutral.
    void EndAllAbilities();
    engine::Vector3 ClampForward(engine::Vector3 forward) const;
    void BlastBeamFire();
    // Explosions so far of a level-2 shot: each shot counts its own.
    void OnBlastImpact(int level, engine::Vector3 position, int& pierceCount);
    std::shared_ptr<engine::Material> playerMaterial() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Heat(int amount);
    void Zoom(float in, float inLength, float outLength, float delay = 0);
    void Shake(float amplitude, float frequency, float time, float fadeOut, bool overwrite);
    void DashEnd(int level);
    void EnergiseUpdate(int level);
    void EnergiseEnd(int level);
    void BlastFire(int level);
    void ShootProjectile(int level);
    void Explode(engine::Vector3 at, int radius, float damage);
    engine::Routine BlastBeam();

    engine::Tween dashTween, dashWait, energiseEndSound, blastCharge, blastBeamWait;
    bool blastHoldsKills = false;
    struct Statics {
        int abilityKillHolds = 0;
    };
    static Statics statics;
};

inline PlayerAbilities::Statics PlayerAbilities::statics{};

}  // namespace game
