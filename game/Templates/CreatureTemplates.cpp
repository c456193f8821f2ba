/*
 * Assembles creatures and their shots in code: each builder receives a root object, adds
 * components and children to it, and wires their fields to one another and to named assets. The
 * public functions wrap the builders in function-local static templates, so a template is made on
 * first use and its address stays valid until the program ends. That lets builders link templates
 * by pointer: an enemy points at the shot, a shot at its impact, a spawner at the enemy. These
 * links are taken inside the builders, not while a template is being made, so the statics don't
 * depend on each other's construction.
 */
#include "game/Templates/CreatureTemplates.h"

#include <cstdint>
#include <memory>

#include "engine/assets/AssetRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Audio/AudioOneShotter.h"
#include "game/Enemy/Enemy.h"
#include "game/Enemy/EnemyAI.h"
#include "game/Enemy/EnemyAnimator.h"
#include "game/Enemy/Bugs.h"
#include "game/Enemy/EnemyAttacker.h"
#include "game/Enemy/EnemySpawner.h"
#include "game/Enemy/EnemyMovement.h"
#include "game/Enemy/Projectile.h"
#include "game/Enemy/VisionCone.h"
#include "game/Events/BonusHealthGameEvent.h"
#include "game/Events/EnemyGameEvent.h"
#include "game/Events/GameEvent.h"
#include "game/Events/IntEvent.h"
#include "game/Interfaces/IAchievementTrigger.h"
#include "game/Loot/LootTableScriptableObject.h"
#include "game/Skills/SkillSO.h"
#include "game/Templates/ContentCache.h"
#include "game/Unlockables/PotionSO.h"
#include "game/Unlockables/AbilitySO.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/FloatVariable.h"
#include "game/Variables/IntVariable.h"
#include "game/Variables/Vector3Variable.h"

namespace game {

using engine::GameObject;
using engine::Vector3;
namespace Layers = engine::Layers;

namespace {
// The name and the type T together pick the asset. Callers store the result as it comes, so a name
// here has to match the one in the loaded content.
template <class T>
T* Asset(const char* assetName) {
    return engine::AssetRegistry::Get().Find<T>(assetName);
}

// Puts the sprite on its own child so that it can be moved or animated apart from the root.
// Returning the renderer is enough, because callers reach the child through gameObject().
engine::SpriteRenderer* SpriteChild(GameObject& root, const char* childName, const char* spriteName, int order) {
    GameObject* go = GameObject::Create(childName, root.transform());
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sprite = spriteName;
    r->sortingOrder = order;
    return r;
}

// The assets every creature is wired to, looked up once for the loaded
// content rather than once per creature; looked up again once assets change.
struct CreatureAssets {
    // The fields stay null until LookUpCreatureAssets fills them. A new asset needs three edits: a
    // field here, a lookup there and an assignment to the hub in BuildEnemy.
    EnemyGameEvent* onEnemyKilled = nullptr;
    EnemyGameEvent* onEnemyDespawn = nullptr;
    BoolVariable* targetImpactDamage = nullptr;
    EnemyGameEvent* onTargetImpact = nullptr;
    IntEvent* generateHeatEvent = nullptr;
    BoolVariable* isPlayerGhost = nullptr;
    IntVariable* totalEnemyCount = nullptr;
    SkillSO* soulSuckerSkill = nullptr;
    BonusHealthGameEvent* bonusHealthEvent = nullptr;
    GameEvent* onKilledWithAbility = nullptr;
    SkillSO* swordScalerSkill = nullptr;
    FloatVariable* swordScalerBonus = nullptr;
    AbilitySO* dashAbility = nullptr;
};

using CreatureAssetCache = ContentCache<CreatureAssets>;

// Handed to the cache as a function, so the cache decides when the lookups run. It returns a
// complete new set and changes nothing else.
CreatureAssets LookUpCreatureAssets() {
    CreatureAssets a;
    a.onEnemyKilled = Asset<EnemyGameEvent>("OnEnemyKilled");
    a.onEnemyDespawn = Asset<EnemyGameEvent>("OnEnemyDespawn");
    // The field and asset names differ here: the flag is stored under the player's name in the
    // content.
    a.targetImpactDamage = Asset<BoolVariable>("PlayerImpactDamage");
    a.onTargetImpact = Asset<EnemyGameEvent>("OnTargetImpact");
    a.generateHeatEvent = Asset<IntEvent>("GenerateHeat");
    a.isPlayerGhost = Asset<BoolVariable>("IsPlayerGhost");
    a.totalEnemyCount = Asset<IntVariable>("TotalEnemyCount");
    a.soulSuckerSkill = Asset<SkillSO>("Skill soulSucker");
    a.bonusHealthEvent = Asset<BonusHealthGameEvent>("OnAddBonusHealth");
    a.onKilledWithAbility = Asset<GameEvent>("OnKilledWithAbility");
    a.swordScalerSkill = Asset<SkillSO>("Skill swordScaler");
    a.swordScalerBonus = Asset<FloatVariable>("SwordScalerBonus");
    a.dashAbility = Asset<AbilitySO>("Ability Dash");
    return a;
}

// Builds one creature from the parts that all types share. The cache comes in by reference from
// the template, so every creature built from that template uses the same lookup results.
void BuildEnemy(GameObject& root, CreatureAssetCache& cache) {
    root.layer = Layers::Enemy;
    // The hub first: it wakes before its siblings and wires them.
    auto* hub = root.AddComponent<Enemy>();
    auto* ai = root.AddComponent<EnemyAI>();
    auto* movement = root.AddComponent<EnemyMovement>();
    auto* attacker = root.AddComponent<EnemyAttacker>();
    auto* body = root.AddComponent<engine::Rigidbody>();
    // A kinematic body is not pushed by forces or collisions, which leaves the creature's position
    // to the movement code.
    body->isKinematic = true;
    auto* col = root.AddComponent<engine::SphereCollider>();
    col->radius = 0.4f;
    // Shots and the player's hits reach the creature whatever its body ignores.
    col->includeLayers = engine::LayerMask((1 << Layers::Projectile) | (1 << Layers::Player));
    // Movement gets the agent and the body together, so the body has to exist before this line.
    movement->UseParts(root.AddComponent<engine::NavMeshAgent>(), body);
    hub->footstepPlayer = root.AddComponent<AudioOneShotter>();

    hub->shadowSprite = SpriteChild(root, "Shadow", "Shadow", 1);
    hub->enemyRenderer = SpriteChild(root, "Sprite", "", 10);
    hub->enemyRenderer->lit = true;
    // The animator sits on the sprite's child, not on the root. EnemyAnimator is added to the same
    // object straight after it.
    hub->enemyAnimator = hub->enemyRenderer->gameObject()->AddComponent<engine::Animator>();
    hub->enemyRenderer->gameObject()->AddComponent<EnemyAnimator>();
    hub->cooldownSprite = SpriteChild(root, "Cooldown", "ring:#ffe060", 20);

    // The cone has a child of its own that carries the script, the mesh filter and the mesh
    // renderer; the script gets pointers to the other two.
    GameObject* coneGo = GameObject::Create("VisionCone", root.transform());
    auto* cone = coneGo->AddComponent<VisionCone>();
    cone->viewMeshFilter = coneGo->AddComponent<engine::MeshFilter>();
    cone->viewMeshRenderer = coneGo->AddComponent<engine::MeshRenderer>();
    cone->viewMeshRenderer->shape = engine::MeshRenderer::Shape::Mesh;
    // Sorts between the shadow at 1 and the body sprite at 10, with the cooldown ring at 20.
    cone->viewMeshRenderer->sortingOrder = 5;
    cone->viewMeshRenderer->material().SetMainColor(engine::Color{1, 0.95f, 0.6f, 1});
    cone->regularAlpha = 0.25f;
    cone->iceAlpha = 0.4f;
    // Has to come after the cone is complete, as the hub receives all four parts in one call.
    hub->UseParts(ai, attacker, movement, cone);

    hub->enemyMaterial = engine::Material::Create("Sprite", "Enemy");
    hub->flashMaterial = engine::Material::Create("SpriteFlash", "EnemyFlash");
    // Takes the address of the static template, not of a built shot, so the pointer outlives every
    // creature.
    hub->projectileTemplate = &CreatureTemplates::Shot();

    // The pointers are copied out of the cached set at once and the reference is not kept.
    // Creatures already built therefore hold on to their old pointers when the cache looks the
    // assets up again.
    const CreatureAssets& assets = cache.Get(LookUpCreatureAssets);
    hub->OnEnemyKilled = assets.onEnemyKilled;
    hub->OnEnemyDespawn = assets.onEnemyDespawn;
    hub->targetImpactDamage = assets.targetImpactDamage;
    hub->onTargetImpact = assets.onTargetImpact;
    hub->generateHeatEvent = assets.generateHeatEvent;
    hub->isPlayerGhost = assets.isPlayerGhost;
    hub->totalEnemyCount = assets.totalEnemyCount;
    hub->soulSuckerSkill = assets.soulSuckerSkill;
    hub->bonusHealthEvent = assets.bonusHealthEvent;
    hub->onKilledWithAbility = assets.onKilledWithAbility;
    hub->swordScalerSkill = assets.swordScalerSkill;
    hub->swordScalerBonus = assets.swordScalerBonus;
    hub->dashAbility = assets.dashAbility;
}

// Shots and darts share this whole setup; the dart flag only adds two settings at the end.
void BuildProjectile(GameObject& root, bool dart) {
    root.layer = Layers::Projectile;
    auto* p = root.AddComponent<Projectile>();
    auto* col = root.AddComponent<engine::BoxCollider>();
    // A trigger reports overlaps without pushing what it touches.
    col->isTrigger = true;
    col->size = Vector3{0.3f, 1, 0.3f};
    // Despite the field's name, the collider stored here is the box made above.
    p->sphereCollider = col;
    p->spriteRenderer = SpriteChild(root, "Sprite", "", 15);
    p->animator = p->spriteRenderer->gameObject()->AddComponent<engine::Animator>();
    p->shadow = SpriteChild(root, "Shadow", "Shadow", 2)->transform();
    // A mask with the single bit of the Player layer, so a new shot targets nothing else.
    p->targetLayers = engine::LayerMask(1 << Layers::Player);
    p->onDamagePlayer = Asset<GameEvent>("OnProjectileDamagePlayer");
    p->impactParticlesTemplate = &CreatureTemplates::ShotImpact();
    p->amateurNinja = Asset<SkillSO>("Skill amateurNinja");
    p->masterNinja = Asset<SkillSO>("Skill masterNinja");
    p->ninjaSound = Asset<AudioEventSO>("NinjaDeflect");
    // The base explosion of a deflected shot.
    p->baseRadius = 2;
    p->baseDamage = 1;
    p->baseCameraShakeAmplitude = 0.5f;
    p->baseCameraShakeFrequency = 5;
    p->baseCameraShakeLength = 0.3f;
    p->baseCameraShakeFalloff = 0.3f;
    // The same particle template serves the plain impact and the explosion, so a change to
    // BuildImpact shows in both.
    p->baseExplodeParticles = &CreatureTemplates::ShotImpact();
    if (dart) {
        p->billboardSprite = true;
        p->wallProtection = true;
    }
}

// The bug carries both of its looks from the start: a normal and a glowing material, each with its
// own loot table and kill sound.
void BuildBug(GameObject& root) {
    root.layer = Layers::Environment;
    auto* bug = root.AddComponent<Bugs>();
    auto* col = root.AddComponent<engine::SphereCollider>();
    col->radius = 0.2f;
    col->isTrigger = true;
    bug->spriteRenderer = SpriteChild(root, "Sprite", "Bug", 12);
    bug->spriteRenderer->size = {0.5f, 0.5f};
    bug->animator = bug->spriteRenderer->gameObject()->AddComponent<engine::Animator>();
    bug->normalMaterial = engine::Material::Create("Sprite", "Bug");
    bug->glowMaterial = engine::Material::Create("SpriteGlow", "BugGlow");
    // Only the glow material is tinted; the normal one keeps the colour it was created with.
    bug->glowMaterial->SetMainColor(engine::Color{0.6f, 1, 0.7f, 1});
    bug->normalLootTable = Asset<LootTableScriptableObject>("LootTable Bug");
    bug->glowLootTable = Asset<LootTableScriptableObject>("LootTable GlowBug");
    bug->playerPosition = Asset<Vector3Variable>("PlayerPosition");
    bug->generateHeatEvent = Asset<IntEvent>("GenerateHeat");
    bug->totalBugCount = Asset<IntVariable>("TotalBugCount");
    bug->regularKillSound = Asset<AudioEventSO>("BugSquish");
    bug->superKillSound = Asset<AudioEventSO>("GlowBugSquish");
}

void BuildSpawner(GameObject& root) {
    auto* spawner = root.AddComponent<EnemySpawner>();
    spawner->spawnCountMinFloor = {2, 4};
    spawner->spawnCountMaxFloor = {8, 12};
    spawner->distanceFromSpawn = 10;
    // The class prefix is needed: a bare Enemy would name the component class in this namespace.
    spawner->enemy = &CreatureTemplates::Enemy();
    spawner->floorNumber = Asset<IntVariable>("FloorNumber");
    spawner->enemyPotion = Asset<PotionSO>("EnemyPotion");
}

// A single puff of eight particles that removes its own object.
void BuildImpact(GameObject& root) {
    auto* ps = root.AddComponent<engine::ParticleSystem>();
    ps->loop = false;
    // Nothing plays by itself, so whoever creates the impact has to start it.
    ps->playOnAwake = false;
    ps->duration = 0.3f;
    ps->startLifetime = 0.3f;
    ps->startSpeed = 3;
    ps->startSize = 0.15f;
    // With no steady rate, all the particles come from the burst.
    ps->emission.rateOverTime = 0;
    ps->emission.burstCount = 8;
    ps->startColor = engine::ParticleSystem::ColorRange(engine::Color{1, 0.8f, 0.4f, 1}, engine::Color{1, 0.4f, 0.2f, 1});
    // The delay must outlast the effect: 0.3 s of duration plus 0.3 s of particle life is at most
    // 0.6 s, which leaves 0.4 s to spare if it is played at once.
    engine::Destroy(&root, 1.0f);
}
}  // namespace

const engine::Template& CreatureTemplates::Enemy() {
    // The lambda owns the cache through a shared pointer, so copies of the template's function
    // still use one cache instead of repeating the lookups.
    static const engine::Template t{
        "Enemy", [cache = std::make_shared<CreatureAssetCache>()](GameObject& root) { BuildEnemy(root, *cache); }};
    return t;
}

const engine::Template& CreatureTemplates::Shot() {
    static const engine::Template t{"Shot", [](GameObject& root) { BuildProjectile(root, false); }};
    return t;
}

const engine::Template& CreatureTemplates::Dart() {
    static const engine::Template t{"Dart", [](GameObject& root) { BuildProjectile(root, true); }};
    return t;
}

const engine::Template& CreatureTemplates::ShotImpact() {
    static const engine::Template t{"ShotImpact", BuildImpact};
    return t;
}

const engine::Template& CreatureTemplates::Bug() {
    static const engine::Template t{"Bug", BuildBug};
    return t;
}

const engine::Template& CreatureTemplates::EnemySpawner() {
    static const engine::Template t{"EnemySpawner", BuildSpawner};
    return t;
}

// Compares names exactly, including case: "Dart" gives the dart template, "dart" gives null. The
// pointer refers to a static, so callers may keep it and must not delete it.
const engine::Template* CreatureTemplates::Find(const std::string& templateName) {
    // Inside this class the names mean the static functions, not the component classes. Building
    // the list creates any template not used before, and a new template has to be added here to be
    // found.
    for (const engine::Template* t : {&Enemy(), &Shot(), &Dart(), &ShotImpact(), &Bug(), &EnemySpawner()})
        if (t->name == templateName) return t;
    return nullptr;
}

}  // namespace game
