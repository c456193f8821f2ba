/*
 * Flies a shot in a straight line and decides what ends it. Init must set heading, speed and
 * collision mask; Update then moves the shot and checks the grid and its lifetime, while
 * OnTriggerEnter handles contacts. Impact only runs the handler and sound, and its callers decide
 * whether the shot goes on or is ended through Finish, which sets the spent flag that the other
 * entry points test. A sword hit comes in through OnDamage and either destroys the shot or sends
 * it back with an explosive handler wrapped around the old one.
 */
#include "game/Enemy/Projectile.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorControllerAsset.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Enemy/Enemy.h"
#include "game/Enemy/Explosion.h"
#include "game/Events/GameEvent.h"
#include "game/Generation/Cell.h"
#include "game/Interfaces/IEnemyTarget.h"
#include "game/Managers/LevelManager.h"
#include "game/Player/PlayerCamera.h"
#include "game/Skills/SkillSO.h"

namespace game {

using engine::Vector3;
namespace Layers = engine::Layers;

void Projectile::Awake() {
    if (spriteRenderer) spriteRenderer->material();  // its own copy
}

// Mirrors the sprite once when the level's up direction points along positive y, toggling whatever
// flip was configured.
void Projectile::Start() {
    if (spriteRenderer && LevelManager::UpDirection.y > 0) spriteRenderer->flipX = !spriteRenderer->flipX;
}

void Projectile::Init(Vector3 direction, const engine::Sprite& sprite, float projectileSpeed, float size,
                      float shadowSize, engine::AnimatorControllerAsset* animation, engine::LayerMask layerMask,
                      bool sizeAffectTransform, AudioEventSO* sound, ImpactHandler impact, Enemy* shooter) {
    // Shots fly level, so height is dropped before normalising. A direction with no horizontal
    // part leaves the current heading untouched.
    direction.y = 0;
    direction = direction.normalized();
    if (direction.sqrMagnitude() > 0) transform()->SetForward(direction);
    speed = projectileSpeed;
    if (spriteRenderer) spriteRenderer->sprite = sprite;
    if (size > 0 && sphereCollider) sphereCollider->size.x = size;
    if (animator) animator->SetController(animation ? animation->Controller() : nullptr);
    if (size > 0 && sizeAffectTransform) transform()->localScale = Vector3{size, size, size};
    onImpact = std::move(impact);
    // Must follow SetForward, as the start point is pulled back a quarter unit along the new
    // heading, on top of the configured offset.
    transform()->SetPosition(transform()->position() + offset - transform()->forward() * 0.25f);
    if (sphereCollider) {
        // The two masks are complements, so the collider meets exactly the layers in layerMask.
        // targetLayers is separate and decides who may be hurt on contact.
        sphereCollider->includeLayers = layerMask;
        sphereCollider->excludeLayers = engine::LayerMask(~layerMask.value);
    }
    if (shadow) shadow->localScale = Vector3{shadowSize, shadowSize, shadowSize};
    impactSound = sound;
    owner = shooter;
}

void Projectile::Update() {
    if (spent) return;
    const float dt = engine::Time::deltaTime;
    transform()->SetPosition(transform()->position() + transform()->forward() * (speed * dt));
    lifetime += dt;
    const Vector3 pos = transform()->position();
    Cell* cell = LevelManager::PositionToTile(pos);
    // The grid test is skipped while xLength is 0, so a shot can fly where no cave has been laid
    // out; the lifetime limit still ends it.
    if (!cell && LevelManager::xLength > 0) return Failsafe("Projectile left the cave grid, destroying as failsafe");
    if (cell && cell->Type == Cell::Types::Null) return Failsafe("Projectile escaped cave, destroying as failsafe");
    if (lifetime >= MaxLifetime) return Failsafe("Projectile flew too long, destroying as failsafe");
    // A solid cell with no wall object still stops the shot, as a wall would.
    if (engine::Physics::HasStaticGrid()) {
        engine::Vector2Int c = engine::Physics::WorldToCell(pos);
        const auto& g = engine::Physics::Grid();
        // Bounds come first because the cell indexes the grid. Cells that do have a collider are
        // left to OnTriggerEnter, which keeps a wall from being counted twice.
        if (c.x >= 0 && c.y >= 0 && c.x < g.width && c.y < g.height && engine::Physics::IsCellSolid(c.x, c.y) &&
            !engine::Physics::CellCollider(c.x, c.y) && sphereCollider && sphereCollider->includeLayers.Contains(Layers::Walls)) {
            Impact();
            if (!piercing) {
                if (impactParticles) {
                    impactParticles->Play();
                    // Detached so the burst can finish playing after the shot's own object is
                    // destroyed. A piercing shot spawns a separate effect instead, but ends here
                    // as well.
                    impactParticles->transform()->SetParent(nullptr, true);
                }
            } else {
                SpawnParticles(impactParticlesTemplate);
            }
            Finish();
        }
    }
}

// Rolls the sprite to match the flight direction. Angle gives only 0 to 180, so the sign of z
// picks the side: heading +z gives 90 + 180 = 270, heading -z gives -270. The -yaw cancels the
// turn a sprite under this transform would inherit.
void Projectile::LateUpdate() {
    if (!billboardSprite || !spriteRenderer || spent) return;
    Vector3 f = transform()->forward();
    float angle = Vector3::Angle(f, Vector3::right());
    float b = angle + 180;
    if (f.z < 0) b = -b;
    float yaw = transform()->eulerAngles().y;
    spriteRenderer->transform()->localRotation = engine::Quaternion::Euler(0, -yaw, b);
}

// Ends a stray shot as an impact would, handler and sound included, so an explosive shot still
// goes off; only the particles are left out.
void Projectile::Failsafe(const char* why) {
    engine::Log::Warning(why);
    const Vector3 pos = transform()->position();
    if (onImpact) onImpact(pos);
    if (impactSound) impactSound->PlayOneShot(pos);
    Finish();
}

// The flag is set before Destroy because the object is only marked until the frame ends and could
// still receive contacts or updates.
void Projectile::Finish() {
    spent = true;
    engine::Destroy(gameObject());
}

// Does not end the shot: a piercing one calls this for each thing it passes through, and callers
// that want it gone call Finish afterwards.
void Projectile::Impact() {
    const Vector3 pos = transform()->position();
    if (onImpact) {
        // The handler may add to itself (a deflection); run the one we have.
        ImpactHandler run = onImpact;
        run(pos);
    }
    if (impactSound) impactSound->PlayOneShot(pos);
}

void Projectile::SpawnParticles(const engine::Template* tmpl) const {
    if (!tmpl) return;
    engine::GameObject* fx = engine::Instantiate(*tmpl, transform()->position(), {});
    if (auto* ps = fx ? fx->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr) ps->Play();
}

namespace {
// Interfaces such as IEnemyTarget are not components, hence the cast over the component list. Only
// this object is searched, not its parents, and components awaiting destruction are passed over.
template <class T>
T* FindOn(engine::GameObject* go) {
    for (auto& c : go->Components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) return t;
    return nullptr;
}
}  // namespace

void Projectile::OnTriggerEnter(engine::Collider* other) {
    // A spent projectile ignores every later contact.
    if (spent || !other) return;
    const int layer = other->layer();
    engine::GameObject* go = other->gameObject();
    if (layer == Layers::Projectile) return;
    if (layer == Layers::Enemy) {
        Enemy* e = go->GetComponentInParent<Enemy>();
        // Returning here leaves the shot flying, so it passes through creatures that are dead,
        // invulnerable or not among its targets.
        if (!targetLayers.Contains(Layers::Enemy) || !e || e->InvulerableTime() > 0 || e->Dead()) return;
        // Raised only around OnDamage so the creature can tell a deflected hit from others, then
        // cleared so that later damage is not mistaken for one.
        if (deflected) Enemy::WasDeflectedProjectile = true;
        if (impactDamage) e->OnDamage(static_cast<float>(damage));
        Enemy::WasDeflectedProjectile = false;
    } else if (layer == Layers::Player) {
        IEnemyTarget* t = FindOn<IEnemyTarget>(go);
        if (!targetLayers.Contains(Layers::Player) || !t || t->InvulnerabilityTime() > 0) return;
        // Recorded before the event is raised, so listeners can already see who fired. The event
        // carries no amount; `damage` applies to creatures only.
        if (owner) Enemy::LastDamagedPlayer = owner;
        if (impactDamage && onDamagePlayer) onDamagePlayer->Raise();
    } else if (layer == Layers::Walls && wallProtection) {
        // Lets a shot slip past walls it does not fly against. Head-on the dot product is -1 and
        // it bursts; skimming along the wall gives about 0 and is ignored, as is anything above
        // -0.25.
        if (Vector3::Dot(other->transform()->forward(), transform()->forward()) > -0.25f) return;
    }
    // Layers without a branch above also arrive here, so the shot bursts on them without dealing
    // contact damage.
    Impact();
    if (piercing) {
        SpawnParticles(impactParticlesTemplate);
        // Walls are the one contact that stops a piercing shot.
        if (layer == Layers::Walls) Finish();
        return;
    }
    if (impactParticles) {
        impactParticles->Play();
        impactParticles->transform()->SetParent(nullptr, true);
    }
    Finish();
}

// Both skills must be assigned, though one unlocked is enough.
bool Projectile::CanBeDamaged() {
    if (!amateurNinja || !masterNinja || spent) return false;
    return amateurNinja->IsUnlocked() || masterNinja->IsUnlocked();
}

void Projectile::OnDamage(float damageAmount) {
    if (!amateurNinja || !masterNinja || spent) return;
    // The master skill is tested first, so with both unlocked the shot is deflected rather than
    // destroyed.
    if (masterNinja->IsUnlocked()) {
        if (ninjaSound) ninjaSound->PlayOneShot(transform()->position());
        Deflect(damageAmount, true);
    } else if (amateurNinja->IsUnlocked()) {
        if (ninjaSound) ninjaSound->PlayOneShot(transform()->position());
        SpawnParticles(impactParticlesTemplate);
        Finish();
    }
}

void Projectile::Deflect(float damageAmount, bool makeExplosive) {
    deflected = true;
    transform()->SetForward(transform()->forward() * -1.0f);
    // Creatures must be added in three places: targetLayers lets OnTriggerEnter hurt them, and the
    // collider's two masks let the contact happen at all.
    targetLayers = targetLayers.With(Layers::Enemy);
    if (sphereCollider) {
        sphereCollider->includeLayers = sphereCollider->includeLayers.With(Layers::Enemy);
        sphereCollider->excludeLayers = sphereCollider->excludeLayers.Without(Layers::Enemy);
        sphereCollider->size.y = 5;
    }
    damage = static_cast<int>(damageAmount);
    SpawnParticles(impactParticlesTemplate);
    if (makeExplosive) {
        // baseDamage acts as a multiplier on the truncated sword damage: 2 with a hit of 12.9
        // becomes 2 * 12 = 24.
        baseDamage *= static_cast<float>(damage);
        ImpactHandler before = onImpact;
        int radius = static_cast<int>(baseRadius);
        float blastDamage = baseDamage;
        const engine::Template* particles = baseExplodeParticles;
        const float amp = baseCameraShakeAmplitude, freq = baseCameraShakeFrequency, len = baseCameraShakeLength,
                    fall = baseCameraShakeFalloff;
        // Captures plain copies instead of the projectile, and runs the earlier handler first so
        // the shot's original effect is kept.
        onImpact = [before, radius, blastDamage, particles, amp, freq, len, fall](Vector3 at) {
            if (before) before(at);
            if (PlayerCamera* cam = PlayerCamera::Instance()) cam->ShakeCamera(amp, freq, len, fall, false);
            // The player is left out of this blast.
            Explosion::Explode(at, radius, blastDamage, false, false);
            if (particles) {
                engine::GameObject* fx = engine::Instantiate(*particles, at, {});
                if (auto* ps = fx ? fx->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr) ps->Play();
            }
        };
    }
}

// Calls Finish directly, so shots cleared by a reset set off no handler, sound or particles.
void Projectile::DestroyAll() {
    for (Projectile* p : engine::World::Get().FindObjectsOfType<Projectile>(true)) p->Finish();
}

}  // namespace game
