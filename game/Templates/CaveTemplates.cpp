/*
 * Fills bare root objects with the colliders, renderers, particles and UI that cave objects are
 * made of, then wires those parts into the gameplay component on the same root. Register puts the
 * build functions into the template registry under fixed names, and a build function runs when a
 * template is used. Tiles differ from the rest: they share one block of assets and templates, held
 * in a cache that refills only when the asset registry's serial changes. The text popup and
 * healthbar templates must be registered before that block is first filled. Chests, tiles, exits
 * and levers also get an outline callback, which adds its component only at the first hover.
 */
#include "game/Templates/CaveTemplates.h"

#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/assets/AssetRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Events/GameEvent.h"
#include "game/Events/IntEvent.h"
#include "game/Events/TileDestroyGameEvent.h"
#include "game/Generation/TileScriptableObject.h"
#include "game/Generation/WallSetter.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Loot/LootTableScriptableObject.h"
#include "game/Skills/SkillSO.h"
#include "game/Templates/ContentCache.h"
#include "game/Unlockables/StatSO.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/FloatVariable.h"
#include "game/Variables/IntVariable.h"
#include "game/Variables/Vector3Variable.h"
#include "game/Loot/LootObject.h"
#include "game/Misc/Outlinable.h"
#include "game/Misc/WallRenderers.h"
#include "game/Templates/TemplateRegistry.h"
#include "game/Tiles/TileChest.h"
#include "game/Tiles/TileDestroyable.h"
#include "game/Tiles/TileEntrance.h"
#include "game/Tiles/TileExit.h"
#include "game/Tiles/TileLever.h"
#include "game/Tiles/Torch.h"
#include "game/UI/Healthbar.h"
#include "game/UI/TextPopup.h"

namespace game {

namespace {

// The transform passed to Create makes the new object a child, so it moves with the parent.
engine::GameObject* Child(engine::GameObject& parent, const char* name) {
    return engine::GameObject::Create(name, parent.transform());
}

// Sets one square size for both axes and turns lighting on. A caller that wants an unlit sprite
// must clear lit afterwards, as BuildDrop does.
engine::SpriteRenderer* Sprite(engine::GameObject& go, const char* sprite, int order, float size = 1) {
    auto* r = go.AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprite{sprite};
    r->sortingOrder = order;
    r->size = {size, size};
    r->lit = true;
    return r;
}

// Makes a one-shot effect on a child object. It stays silent until something plays it, because
// playOnAwake is off, and the zero rate leaves the burst as its only source of particles: a count
// of 16 gives 16 per play.
engine::ParticleSystem* Burst(engine::GameObject& parent, const char* name, int count) {
    engine::GameObject* go = Child(parent, name);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->loop = false;
    ps->playOnAwake = false;
    ps->duration = 0.5f;
    ps->startLifetime = 0.5f;
    ps->startSpeed = 3;
    ps->startSize = 0.15f;
    ps->emission.rateOverTime = 0;
    ps->emission.burstCount = count;
    ps->shapeRadius = 0.3f;
    ps->sortingOrder = 20;
    return ps;
}

// Looks an asset up by type and name at the moment of the call. The result is not kept up to date,
// so a builder that stores it holds what was loaded when it ran.
template <class T>
T* Asset(const char* name) {
    return engine::AssetRegistry::Get().Find<T>(name);
}

// Each call makes a new material, so changing the colour of one result leaves the others alone.
std::shared_ptr<engine::Material> Tinted(engine::Color c) {
    auto m = std::make_shared<engine::Material>();
    m->SetColor("_Color", c);
    return m;
}

// The hover outline, made at the first hover: a floor of tiles nobody aimed
// at carries none. The call works on the tile's own object, which outlives
// it, and a flag, so it costs pooled tiles no allocation.
void ShowOutline(engine::GameObject& go, bool& made, bool on, engine::Color colour) {
    // Switching off an outline that was never made ends here, before the component lookup.
    if (!made && !on) return;
    Outlinable* outline = go.GetComponent<Outlinable>();
    // A missing component is added only when the outline is to be shown; switching off needs
    // nothing.
    if (!outline) {
        if (!on) return;
        outline = go.AddComponent<Outlinable>();
        // The renderers are gathered once, when the component is added, so the object's sprites
        // must exist by then. A renderer added later is not picked up here.
        outline->FindRenderers();
    }
    // Set even when the component was already on the object, so that a later call to switch off
    // gets past the first test.
    made = true;
    outline->SetOutline(on, colour);
}

// Gives a tile its hover callback by one of two routes, chosen at compile time from its base
// class. Both end in ShowOutline and hold a plain pointer to the root, so the callback must not be
// used after the root is gone.
template <class Tile>
void Outline(engine::GameObject& root, Tile& tile) {
    // Must be if constexpr: the branch not taken is dropped for that tile type, so a type needs
    // only the member that its own branch uses.
    if constexpr (std::is_base_of_v<TileInteractable, Tile>) {
        tile.SetOutline({&ShowOutline, &root});
    } else {
        // The made flag lives inside the callback itself. The lambda is mutable because
        // ShowOutline writes to that flag.
        tile.outline = [go = &root, made = false](bool on, engine::Color colour) mutable {
            ShowOutline(*go, made, on, colour);
        };
    }
}

}  // namespace

// The single mesh is listed twice: in WallRenderers, and as the one normal mesh of WallSetter.
// Code that swaps the mesh has to keep both lists in step.
void CaveTemplates::BuildWall(engine::GameObject& root) {
    root.layer = engine::Layers::Walls;
    auto* box = root.AddComponent<engine::BoxCollider>();
    auto* look = root.AddComponent<engine::MeshRenderer>();
    look->shape = engine::MeshRenderer::Shape::Box;
    look->sprite = engine::Sprite{"Wall"};
    look->sortingOrder = 5;
    look->lit = true;
    auto* renderers = root.AddComponent<WallRenderers>();
    renderers->data.renderers.emplace_back(look);
    auto* wall = root.AddComponent<WallSetter>();
    wall->col = box;
    wall->normalMeshes.emplace_back(look);
    wall->wallRenderer = renderers;
}

// The particle system sits on the child "Rubble"; the root itself has none, so a caller must look
// below the root to play it.
void CaveTemplates::BuildWallRubble(engine::GameObject& root) { Burst(root, "Rubble", 16); }

// Gives only a look: unlike BuildWall it sets no layer and adds no collider or WallSetter. Sorting
// order 6 puts it one step from the plain wall's 5.
void CaveTemplates::BuildSpecialWall(engine::GameObject& root, const char* sprite) {
    auto* look = root.AddComponent<engine::MeshRenderer>();
    look->shape = engine::MeshRenderer::Shape::Box;
    look->sprite = engine::Sprite{sprite};
    look->sortingOrder = 6;
    look->lit = true;
    auto* renderers = root.AddComponent<WallRenderers>();
    renderers->data.renderers.emplace_back(look);
}

namespace {

// The Tile template's shared part, looked up once for the loaded content
// rather than once per tile; looked up again once assets change.
using TileSharedCache = ContentCache<std::shared_ptr<TileDestroyable::Shared>>;

// Used for the sprite and for the shared modelSize, so the size that tile code reads matches what
// is drawn.
constexpr float kTileSpriteSize = 0.9f;

// Runs through the cache, not once per tile. What it stores is the same for all tiles that receive
// it, so nothing that belongs to a single tile may go in here.
std::shared_ptr<TileDestroyable::Shared> MakeTileShared() {
    auto shared = std::make_shared<TileDestroyable::Shared>();
    TileDestroyable::Shared& s = *shared;
    // These two come from the template registry, whose changes do not move the asset serial. A
    // template registered after this has run is not seen until the assets change and the block is
    // made again.
    s.textPopupPrefab = TemplateRegistry::Find(CaveTemplates::TextPopup);
    s.healthbarTemplate = TemplateRegistry::Find(CaveTemplates::Healthbar);
    s.modelSize = {kTileSpriteSize, kTileSpriteSize};
    s.chainSound = Asset<AudioEventSO>("TileChain");
    s.critSound = Asset<AudioEventSO>("TileCrit");
    // Crit, beginner's luck and gambler use the same "TileCrit" asset, so a change to that asset
    // alters all three.
    s.beginnersLuckSound = Asset<AudioEventSO>("TileCrit");
    s.gamblerSound = Asset<AudioEventSO>("TileCrit");
    s.tileDestroyedEvent = Asset<TileDestroyGameEvent>("OnTileDestroyed");
    s.generateHeatEvent = Asset<IntEvent>("GenerateHeat");
    s.gamblerTriggeredEvent = Asset<GameEvent>("OnGamblerTriggered");
    s.beginnersLuckTriggeredEvent = Asset<GameEvent>("OnBeginnersLuckTriggered");
    s.onNuclearStrike = Asset<GameEvent>("OnNuclearStrike");
    s.gamblerSkill1 = Asset<SkillSO>("Skill gambler1");
    s.gamblerSkill2 = Asset<SkillSO>("Skill gambler2");
    s.gamblerSkill3 = Asset<SkillSO>("Skill gambler3");
    s.voidGemItem = Asset<ItemScriptableObject>("Item VoidGem");
    s.moolahMinerSkill = Asset<SkillSO>("Skill moolahMiner");
    // A straight line from (0, 0) to (1, 1): an input of 0.25 gives 0.25. It is built in code, so
    // no curve asset has to be loaded.
    s.moolahMinerCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    s.resourcefulOresSkill = Asset<SkillSO>("Skill resourcefulOres");
    s.powerupsLootTable = Asset<LootTableScriptableObject>("LootTable Powerups");
    s.chainReactionSkill1 = Asset<SkillSO>("Skill chainReaction1");
    s.chainReactionSkill2 = Asset<SkillSO>("Skill chainReaction2");
    s.chainReactionSkill3 = Asset<SkillSO>("Skill chainReaction3");
    s.beginnersLuckSkill = Asset<SkillSO>("Skill beginnersLuck");
    s.miningManiacSkill = Asset<SkillSO>("Skill miningManiac");
    s.miningManiacBonus = Asset<FloatVariable>("MiningManiacBonus");
    s.playerLuck = Asset<StatSO>("LuckStat");
    s.coinstone = Asset<TileScriptableObject>("Tile Coinstone");
    s.explosiveStrikeSkill = Asset<SkillSO>("Skill explosiveStrike");
    s.nuclearStrikeSkill = Asset<SkillSO>("Skill nuclearStrike");
    s.luckyCrit = Asset<SkillSO>("Skill luckyCrit");
    s.isAdrenalineRush = Asset<BoolVariable>("IsAdrenalineRush");
    return shared;
}

// Builds one tile. The collider, sprite and outline are its own, while the looked-up data comes
// from the cache, so building many tiles costs one round of lookups.
void BuildTile(engine::GameObject& root, TileSharedCache& cache) {
    root.layer = engine::Layers::Environment;
    auto* box = root.AddComponent<engine::BoxCollider>();
    // The sprite is the model: one object per tile.
    auto* renderer = Sprite(root, "Rock", 10, kTileSpriteSize);
    auto* tile = root.AddComponent<TileDestroyable>();
    tile->col = box;
    tile->meshRenderer = renderer;
    Outline(root, *tile);
    // MakeTileShared is called only if the cache is empty or the asset serial has moved. A
    // refilled cache serves tiles built from then on; this function does not go back to earlier
    // ones.
    tile->shared = cache.Get(MakeTileShared);
}

}  // namespace

// The root's own system has zero rate and zero burst, so it emits nothing and serves as the parent
// of the four bursts. One full break gives 8 + 10 + 1 + 6 = 25 particles.
void CaveTemplates::BuildTileBreak(engine::GameObject& root) {
    auto* destroy = root.AddComponent<engine::ParticleSystem>();
    destroy->loop = false;
    destroy->playOnAwake = false;
    destroy->emission.rateOverTime = 0;
    destroy->emission.burstCount = 0;
    Burst(root, "Sparks", 8);
    Burst(root, "Pieces", 10);
    Burst(root, "Shockwave", 1);
    Burst(root, "Smoke", 6);
}

// The lid hangs under the model and the animator sits on the model, so moving or hiding the model
// takes the lid along while the root and its collider stay put.
void CaveTemplates::BuildChest(engine::GameObject& root) {
    root.layer = engine::Layers::Environment;
    auto* box = root.AddComponent<engine::BoxCollider>();
    engine::GameObject* model = Child(root, "Model");
    auto* bottom = Sprite(*model, "Chest", 10, 0.8f);
    engine::GameObject* lid = Child(*model, "Lid");
    // Local to the model: the lid rests 0.1 above the model's origin.
    lid->transform()->localPosition = {0, 0.1f, 0};
    auto* top = Sprite(*lid, "rounded:#b07a42:#2e1a0a", 11, 0.6f);
    auto* animator = model->AddComponent<engine::Animator>();
    auto* chest = root.AddComponent<TileChest>();
    chest->col = box;
    chest->modelRoot = model;
    chest->meshRendererBottom = bottom;
    chest->meshRendererTop = top;
    chest->chestAnimation = animator;
    chest->despawnSound = Asset<AudioEventSO>("ChestRemove");
    Outline(root, *chest);
}

// Builds a disc body and a looping flame, then hands both to the torch component, which gets one
// material for each state.
void CaveTemplates::BuildTorch(engine::GameObject& root) {
    auto* body = root.AddComponent<engine::MeshRenderer>();
    body->shape = engine::MeshRenderer::Shape::Disc;
    body->size = {0.35f, 0.35f};
    body->sprite = engine::Sprite{"Torch"};
    body->sortingOrder = 12;
    auto* flame = Child(root, "Flame")->AddComponent<engine::ParticleSystem>();
    flame->loop = true;
    flame->startColor = engine::ParticleSystem::ColorRange(engine::Color{1, 0.8f, 0.3f, 1}, engine::Color{1, 0.4f, 0.1f, 1});
    flame->startSize = 0.12f;
    flame->startSpeed = 0.6f;
    flame->emission.rateOverTime = 12;
    flame->sortingOrder = 13;
    auto* torch = root.AddComponent<game::Torch>();
    torch->meshRenderer = body;
    torch->particle = flame;
    // Both materials are made anew for each torch, so tinting one torch's material does not touch
    // another's.
    torch->onMaterial = Tinted(engine::Color{1, 0.85f, 0.5f, 1});
    torch->offMaterial = Tinted(engine::Color{0.35f, 0.3f, 0.28f, 1});
    torch->offLightLevel = 0;
    // Comes last, once the renderer, particles, materials and light level are set, so the state
    // change finds all of them in place.
    torch->ToggleState(true, false, false);
}

// Has no collider, layer or outline, in contrast to the exit.
void CaveTemplates::BuildEntrance(engine::GameObject& root) {
    Sprite(root, "Entrance", 3);
    root.AddComponent<TileEntrance>();
}

// Open and closed looks are separate children, so the exit can swap them while the collider on the
// root stays the same for both.
void CaveTemplates::BuildExit(engine::GameObject& root) {
    root.layer = engine::Layers::Environment;
    root.AddComponent<engine::BoxCollider>();
    engine::GameObject* open = Child(root, "Open");
    Sprite(*open, "Exit", 3);
    engine::GameObject* closed = Child(root, "Closed");
    Sprite(*closed, "Lock", 3);
    auto* exit = root.AddComponent<TileExit>();
    exit->openedState = open;
    exit->closedState = closed;
    exit->OnExitFound = Asset<GameEvent>("OnExitFound");
    exit->exitSound = Asset<AudioEventSO>("ExitUse");
    // Starts the exit in its false state. It must follow the assignment of openedState and
    // closedState, the two objects that the state chooses between.
    exit->ToggleState(false);
    Outline(root, *exit);
}

// The animator is on the root here, not on a child model as in the chest, and its controller comes
// from TileLever itself.
void CaveTemplates::BuildLever(engine::GameObject& root) {
    root.layer = engine::Layers::Environment;
    auto* box = root.AddComponent<engine::BoxCollider>();
    Sprite(root, "Lever", 10, 0.8f);
    auto* animator = root.AddComponent<engine::Animator>();
    animator->SetController(TileLever::Controller());
    auto* lever = root.AddComponent<TileLever>();
    lever->hitbox = box;
    lever->animator = animator;
    lever->OnLeverFound = Asset<GameEvent>("OnLeverFound");
    lever->leverSound = Asset<AudioEventSO>("LeverPull");
    Outline(root, *lever);
}

// Image and shadow are siblings, so moving the image through imageTransform leaves the shadow
// where it is. Orders 30 and 29 keep the pair next to each other in sorting.
void CaveTemplates::BuildDrop(engine::GameObject& root) {
    engine::GameObject* image = Child(root, "Image");
    auto* icon = Sprite(*image, "Coin", 30, 0.45f);
    // The Sprite helper turns lighting on; a drop's icon and shadow both turn it off again.
    icon->lit = false;
    engine::GameObject* shadow = Child(root, "Shadow");
    auto* shade = Sprite(*shadow, "Shadow", 29, 0.4f);
    shade->lit = false;
    auto* drop = root.AddComponent<LootObject>();
    drop->image = icon;
    drop->shadow = shade;
    drop->imageTransform = image->transform();
    // Only the Walls layer is in the mask, so tiles, chests and levers, which are on Environment,
    // are not part of it.
    drop->collisions = engine::LayerMask::GetMask({"Walls"}).value;
    // Lands within a few tenths of a second of its burst.
    drop->gravity = 20;
    // Two different paths from 0 to 1: the spawn curve rises evenly, while the bob curve starts
    // and ends slowly.
    drop->spawnCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    drop->bobCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    drop->playerPosition = Asset<Vector3Variable>("PlayerPosition");
    drop->maxPlayerHealth = Asset<StatSO>("MaxHealthStat");
    drop->playerHealth = Asset<IntVariable>("PlayerHealth");
    drop->voidAddictSkill = Asset<SkillSO>("Skill voidAddict");
    drop->voidGem = Asset<ItemScriptableObject>("Item VoidGem");
    drop->autoPickup = Asset<BoolVariable>("AutoPickupItems");
}

// One CanvasGroup on the root covers the label too, so a single alpha fades the whole popup. It
// starts at 0, so a new popup is invisible until its alpha is raised.
void CaveTemplates::BuildTextPopup(engine::GameObject& root) {
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::WorldSpace;
    canvas->sortingOrder = 50;
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->sizeDelta = {160, 48};
    auto* group = root.AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    engine::GameObject* label = engine::GameObject::Create("Text", root.transform());
    auto* labelRect = label->AddComponent<engine::RectTransform>();
    labelRect->sizeDelta = {160, 48};
    auto* text = label->AddComponent<engine::Text>();
    text->alignment = engine::Text::Align::Center;
    text->fontSize = 28;
    auto* popup = root.AddComponent<game::TextPopup>();
    popup->canvasGroup = group;
    popup->text = text;
}

// A new bar is hidden twice over: its canvas is disabled and its group alpha is 0. Both have to
// change before it can be seen.
void CaveTemplates::BuildHealthbar(engine::GameObject& root) {
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::WorldSpace;
    canvas->sortingOrder = 40;
    canvas->SetEnabled(false);
    auto* scaler = root.AddComponent<engine::CanvasScaler>();
    scaler->SetEnabled(false);
    root.AddComponent<engine::RectTransform>()->sizeDelta = {56, 10};
    auto* group = root.AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    // Captures root by reference, which is fine because the lambda is used only within this call.
    auto fill = [&root](const char* name, engine::Vector2 size, engine::Color colour, bool filled) {
        engine::GameObject* go = engine::GameObject::Create(name, root.transform());
        go->AddComponent<engine::RectTransform>()->sizeDelta = size;
        auto* image = go->AddComponent<engine::Image>();
        image->sprite = "BarFill";
        image->color = colour;
        image->raycastTarget = false;
        // Only a filled image can be shortened through its fill amount; the backing stays a plain
        // image at full width.
        if (filled) {
            image->type = engine::Image::Type::Filled;
            image->fillMethod = engine::Image::FillMethod::Horizontal;
        }
        return image;
    };
    // Back, Trail and Fill are created in this order, which is also their order as children. The
    // bars are 52 by 6 on a 56 by 10 backing, so a centred bar leaves 2 units free on each side.
    fill("Back", {56, 10}, {0.08f, 0.06f, 0.06f, 0.85f}, false);
    auto* bar = root.AddComponent<game::Healthbar>();
    bar->canvas = canvas;
    bar->canvasScaler = scaler;
    bar->canvasGroup = group;
    // Trail and fill start with the same size and differ in colour. They are two images so that
    // the bar component can set their fill amounts apart.
    bar->barVisualiser = fill("Trail", {52, 6}, {1, 0.85f, 0.6f, 1}, true);
    bar->bar = fill("Fill", {52, 6}, {0.9f, 0.2f, 0.15f, 1}, true);
}

void CaveTemplates::Register() {
    // Skips a name that is already taken, which makes a second Register harmless. The build
    // parameter is a plain function pointer, so only functions and lambdas without captures fit.
    auto add = [](const char* name, void (*build)(engine::GameObject&)) {
        if (!TemplateRegistry::Has(name)) TemplateRegistry::Register(engine::Template{name, build});
    };
    // The text popup first: tiles look it up while they are built.
    add(TextPopup, &BuildTextPopup);
    add(Healthbar, &BuildHealthbar);
    add(Wall, &BuildWall);
    // Registered by hand because its lambda captures the cache, which add cannot accept. The
    // shared_ptr lets copies of the lambda use one cache, so the lookups are not repeated for each
    // copy.
    if (!TemplateRegistry::Has(Tile))
        TemplateRegistry::Register(engine::Template{
            Tile, [cache = std::make_shared<TileSharedCache>()](engine::GameObject& root) { BuildTile(root, *cache); }});
    add(TileBreak, &BuildTileBreak);
    add(WallRubble, &BuildWallRubble);
    add(Chest, &BuildChest);
    add(Torch, &BuildTorch);
    add(Entrance, &BuildEntrance);
    add(Exit, &BuildExit);
    add(Lever, &BuildLever);
    add(Drop, &BuildDrop);
    // BuildSpecialWall needs a sprite as well as the root, so a small lambda fixes the sprite for
    // each variant.
    add(SpecialWallPillar, [](engine::GameObject& root) { BuildSpecialWall(root, "hexagon:#5a5048:#241f1c"); });
    add(SpecialWallCrystal, [](engine::GameObject& root) { BuildSpecialWall(root, "diamond:#8ff0ff:#1a5060"); });
}

}  // namespace game
