/*
 * Builds the traps, bushes and barrels of a level from code and registers each builder as a named
 * template. The builders share helpers for the lit sprite child, the trigger box and the particle
 * burst, then set the fields of the gimmick's own component. Register has to run before these
 * templates can be found in the registry. The dart trap also links to the dart from the creature
 * templates.
 */
#include "game/Templates/GimmickTemplates.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Enemy/EnemyAttributesScriptableObject.h"
#include "game/Events/GameEvent.h"
#include "game/Events/IntEvent.h"
#include "game/Events/TileDestroyGameEvent.h"
#include "game/Generation/TileScriptableObject.h"
#include "game/Gimmicks/CoverBush.h"
#include "game/Gimmicks/DartTrap.h"
#include "game/Gimmicks/ExplosiveBarrel.h"
#include "game/Gimmicks/GasBush.h"
#include "game/Gimmicks/SawBlade.h"
#include "game/Gimmicks/TrapBush.h"
#include "game/Templates/CreatureTemplates.h"
#include "game/Templates/TemplateRegistry.h"
#include "game/Tiles/TileDestroyable.h"
#include "game/Variables/Vector3Variable.h"

namespace game {

namespace {

template <class T>
T* Asset(const char* name) {
    return engine::AssetRegistry::Get().Find<T>(name);
}

// Adds a square, lit sprite to the object itself; Model uses it to put the picture on a child.
engine::SpriteRenderer* Sprite(engine::GameObject& go, const char* sprite, int order, float size) {
    auto* r = go.AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprite{sprite};
    r->sortingOrder = order;
    r->size = {size, size};
    r->lit = true;
    return r;
}

// Returns the child object, so a builder that needs the renderer fetches it with GetComponent.
engine::GameObject* Model(engine::GameObject& root, const char* sprite, int order, float size) {
    engine::GameObject* model = engine::GameObject::Create("Model", root.transform());
    Sprite(*model, sprite, order, size);
    return model;
}

// For gimmicks that react to being entered but do not block. The barrel and the cover bush make
// their own boxes instead, without the trigger flag.
engine::BoxCollider* Trigger(engine::GameObject& root, engine::Vector3 size) {
    auto* box = root.AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    return box;
}

// Makes a one-time effect on its own child. It neither loops nor starts by itself, so the
// component that gets the pointer must play it.
engine::ParticleSystem* Burst(engine::GameObject& root, const char* name, int count, engine::Color colour) {
    engine::GameObject* go = engine::GameObject::Create(name, root.transform());
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->loop = false;
    ps->playOnAwake = false;
    ps->emission.rateOverTime = 0;
    ps->emission.burstCount = count;
    ps->startColor = colour;
    return ps;
}

void BuildSawBlade(engine::GameObject& root) {
    auto* saw = root.AddComponent<SawBlade>();
    saw->sawCollider = Trigger(root, {0.8f, 1, 0.8f});
    // The sprite is 0.9 wide and the trigger 0.8, so the blade's edge reaches slightly past the
    // area that counts as a touch.
    Model(root, "star:#c0c0c8:#303038", 9, 0.9f);
}

// The box is not made a trigger, and the root is put on the Environment layer.
void BuildBarrel(engine::GameObject& root) {
    root.layer = engine::Layers::Environment;
    auto* barrel = root.AddComponent<ExplosiveBarrel>();
    auto* box = root.AddComponent<engine::BoxCollider>();
    box->size = {0.8f, 1, 0.8f};
    barrel->col = box;
    Model(root, "Barrel", 10, 0.85f);
    barrel->explosionParticles = Burst(root, "Explosion", 24, {1, 0.55f, 0.15f, 1});
}

void BuildDartTrap(engine::GameObject& root) {
    auto* plate = root.AddComponent<DartTrap>();
    plate->boxCollider = Trigger(root, {0.7f, 1, 0.7f});
    // The plate's model is kept in a field, and its order of 3 is the lowest here.
    plate->model = Model(root, "square:#807060:#302820", 3, 0.8f);
    // Points at the static dart template, which lives as long as the program, so the trap does not
    // own it.
    plate->projectilePrefab = &CreatureTemplates::Dart();
    plate->enemyProjectileAttributes = Asset<EnemyAttributesScriptableObject>("Enemy Dart");
    plate->delay = 1;
    plate->shootSound = Asset<AudioEventSO>("DartShoot");
    plate->inSound = Asset<AudioEventSO>("DartPlateIn");
    plate->outSound = Asset<AudioEventSO>("DartPlateOut");
}

void BuildTrapBush(engine::GameObject& root) {
    root.layer = engine::Layers::Environment;
    auto* bush = root.AddComponent<TrapBush>();
    bush->boxCollider = Trigger(root, {0.8f, 1, 0.8f});
    engine::GameObject* model = Model(root, "Bush", 9, 0.95f);
    // The component takes a list of renderers; this bush has just the one on its model.
    bush->renderers.emplace_back(model->GetComponent<engine::SpriteRenderer>());
    bush->animator = model->AddComponent<engine::Animator>();
    // Both materials are created for this bush alone, so recolouring one leaves other bushes
    // unchanged.
    bush->hiddenMaterial = std::make_shared<engine::Material>();
    bush->hiddenMaterial->SetColor("_Color", {0.55f, 0.75f, 0.45f, 1});
    bush->visibleMaterial = std::make_shared<engine::Material>();
    bush->visibleMaterial->SetColor("_Color", {1, 0.5f, 0.45f, 1});
    // Freezing and unfreezing are separate events, so the bush must raise the second to undo the
    // first.
    bush->freezePlayerEvent = Asset<GameEvent>("OnTrapFreezePlayer");
    bush->unfreezePlayerEvent = Asset<GameEvent>("OnTrapUnfreezePlayer");
    // Two separate effects: 10 particles for the trap and 14 for the bush being cut.
    bush->trapParticles = Burst(root, "Trap", 10, {0.4f, 0.8f, 0.3f, 1});
    bush->destroyParticles = Burst(root, "Cut", 14, {0.4f, 0.8f, 0.3f, 1});
    bush->triggerSound = Asset<AudioEventSO>("TrapBushTrigger");
    bush->destroySound = Asset<AudioEventSO>("TrapBushCut");
    bush->playerPosition = Asset<Vector3Variable>("PlayerPosition");
    bush->trapDelay = 1;
}

void BuildGasBush(engine::GameObject& root) {
    auto* bush = root.AddComponent<GasBush>();
    bush->boxCollider = Trigger(root, {0.8f, 1, 0.8f});
    engine::GameObject* model = Model(root, "Bush", 9, 0.95f);
    bush->model = model;
    // Despite its name, the field holds the model's sprite renderer.
    bush->meshFilter = model->GetComponent<engine::SpriteRenderer>();
    // Each entry has a sprite and two colours with an alpha of 0.55. The first uses the same
    // sprite the model starts with.
    bush->gasBushTypes = {{"Bush", {0.55f, 0.9f, 0.3f, 0.55f}, {0.8f, 1, 0.35f, 0.55f}},
                          {"circle:#9a60c0:#301840", {0.7f, 0.4f, 0.9f, 0.55f}, {0.9f, 0.6f, 1, 0.55f}}};
    bush->triggerParticles = Burst(root, "Trigger", 12, {0.6f, 0.9f, 0.3f, 0.7f});
    // Overrides two of Burst's settings: this effect repeats and emits 12 particles a second on
    // top of its burst, until it is stopped. The gas and impact effects stay single bursts.
    bush->triggerParticles->loop = true;
    bush->triggerParticles->emission.rateOverTime = 12;
    bush->gasParticles = Burst(root, "Gas", 8, {0.6f, 0.9f, 0.3f, 0.5f});
    bush->impactParticles = Burst(root, "Impact", 6, {0.6f, 0.9f, 0.3f, 1});
    bush->playerPosition = Asset<Vector3Variable>("PlayerPosition");
    bush->onDamagePlayer = Asset<GameEvent>("OnHazardHit");
    bush->triggerSound = Asset<AudioEventSO>("GasBushTrigger");
    bush->damageInterval = 1;
}

// The cover bush: its own destroyable tile takes the covered rock's hits.
void BuildCoverBush(engine::GameObject& root) {
    root.layer = engine::Layers::Environment;
    auto* box = root.AddComponent<engine::BoxCollider>();
    box->size = {0.9f, 1, 0.9f};
    // Size 1 and order 11 are the largest here, so the bush sorts above the other gimmicks and
    // covers what it hides.
    engine::GameObject* model = Model(root, "Bush", 11, 1);
    auto* tile = root.AddComponent<TileDestroyable>();
    tile->isOverwrite = true;
    tile->col = box;
    tile->model = model;
    tile->meshRenderer = model->GetComponent<engine::SpriteRenderer>();
    tile->tileData = Asset<TileScriptableObject>("Tile CoverBush");
    // Each cover bush gets a Shared record of its own, so its events are set here and not taken
    // from other tiles.
    tile->shared = std::make_shared<TileDestroyable::Shared>();
    tile->shared->tileDestroyedEvent = Asset<TileDestroyGameEvent>("OnTileDestroyed");
    tile->shared->generateHeatEvent = Asset<IntEvent>("GenerateHeat");
    // Added after the tile, because it needs the tile as its main one.
    auto* bush = root.AddComponent<CoverBush>();
    bush->mainTile = tile;
    bush->revealParticles = Burst(root, "Reveal", 12, {0.4f, 0.8f, 0.3f, 1});
    bush->revealSound = Asset<AudioEventSO>("CoverBushReveal");
}

}  // namespace

// Inside this class the names are the template name constants, not the component classes. The
// comparison is by exact text, and the list has to match the set in Register.
bool GimmickTemplates::IsGimmickTemplate(const std::string& name) {
    for (const char* n : {SawBlade, ExplosiveBarrel, DartTrap, TrapBush, GasBush, CoverBush})
        if (name == n) return true;
    return false;
}

void GimmickTemplates::Register() {
    // One name stands for the whole set: if the saw blade is registered, the other five are taken
    // to be as well. This makes repeated calls harmless as long as all six are registered together
    // here.
    if (TemplateRegistry::Has(SawBlade)) return;
    TemplateRegistry::Register(engine::Template{SawBlade, &BuildSawBlade});
    TemplateRegistry::Register(engine::Template{ExplosiveBarrel, &BuildBarrel});
    TemplateRegistry::Register(engine::Template{DartTrap, &BuildDartTrap});
    TemplateRegistry::Register(engine::Template{TrapBush, &BuildTrapBush});
    TemplateRegistry::Register(engine::Template{GasBush, &BuildGasBush});
    TemplateRegistry::Register(engine::Template{CoverBush, &BuildCoverBush});
}

}  // namespace game
