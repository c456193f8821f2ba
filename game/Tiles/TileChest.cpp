/*
 * Takes a chest from setup to removal. Init resets a pooled chest and dresses it from its data;
 * OnInteract opens it once, starts the loot routine and sets a delayed call to Despawn, which
 * plays the removal and later turns off the collider. DisableObject parks the chest. Both Init and
 * DisableObject cancel pending timers, so none from an earlier use reaches the next one.
 */
#include "game/Tiles/TileChest.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Events/GameEvent.h"
#include "game/Loot/LootTableScriptableObject.h"
#include "game/Managers/LevelManager.h"
#include "game/Managers/LootManager.h"

namespace game {

namespace {
constexpr const char* kLootRoutine = "ChestLoot";

// Built on the first call and then shared by the chests that bring no controller of their own.
std::shared_ptr<engine::AnimatorController> ChestController() {
    static std::shared_ptr<engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "Chest";
        engine::AnimatorState closed;
        closed.name = "Closed";
        engine::AnimatorState open;
        open.name = TileChest::OpenClip;
        open.loop = false;
        open.length = 0.4f;
        engine::AnimatorState remove;
        remove.name = TileChest::RemoveClip;
        remove.loop = false;
        // Equals the default despawnLength, so the collider goes as the clip ends; change the two
        // together.
        remove.length = 0.75f;
        c->states = {closed, open, remove};
        return c;
    }();
    return controller;
}
}  // namespace

void TileChest::FindAnimator() {
    // The true argument includes inactive children in the search.
    if (!chestAnimation) chestAnimation = gameObject()->GetComponentInChildren<engine::Animator>(true);
    if (chestAnimation && !chestAnimation->runtimeAnimatorController) chestAnimation->SetController(ChestController());
}

// Kills the tweens instead of completing them, so their callbacks do not run.
void TileChest::CancelTimers() {
    StopRoutine(kLootRoutine);
    if (despawnDelayTween.IsActive()) despawnDelayTween.Kill();
    if (despawnTween.IsActive()) despawnTween.Kill();
}

void TileChest::Init(const ChestData& data) {
    chestData = data;
    for (auto* r : {meshRendererTop.Get(), meshRendererBottom.Get()})
        if (r) {
            r->SetEnabled(true);
            r->color = data.material;
        }
    CancelTimers();
    if (col) col->SetEnabled(true);
    // Clears any pose the model was left in by its last use.
    if (auto* root = modelRoot.Get()) {
        root->transform()->localPosition = {};
        root->transform()->localRotation = {};
        root->transform()->localScale = {1, 1, 1};
    }
    if (meshRendererTop) meshRendererTop->sprite = engine::Sprite{data.chestTop};
    if (meshRendererBottom) meshRendererBottom->sprite = engine::Sprite{data.chestBottom};
    lootTable = data.lootTable;
    tileRarity = data.rarity;
    FindAnimator();
    if (chestAnimation) {
        chestAnimation->Play("Closed", 0);
        // A zero-length update applies the closed state at once, without waiting for the next
        // frame.
        chestAnimation->Update(0);
    }
    openAnimation = OpenClip;
    openSound = data.openSound;
    opened = false;
}

void TileChest::OnInteract(Cell*, PlayerInteract*) {
    if (opened) return;
    FindAnimator();
    // Set before the events and sounds, so a listener that uses the chest again is turned away.
    opened = true;
    if (chestAnimation) chestAnimation->Play(openAnimation, 0);
    // The lid is off while the chest stands open.
    if (meshRendererTop) meshRendererTop->SetEnabled(false);
    // Started under a name so that CancelTimers can stop it.
    StartRoutine(LootRoutine(), kLootRoutine);
    if (onChestOpened) onChestOpened->Raise();
    if (openSound) openSound->PlayOneShot(transform()->position());
    engine::Handle<TileChest> self(this);
    // Counted from the opening, so loot comes first: with lootDelay 1 and despawnDelay 0.5, loot
    // spills at 1 second and Despawn runs at 1.5.
    despawnDelayTween = engine::Tweens::DelayedCall(lootDelay + despawnDelay, [self] {
                            if (self) self->Despawn();
                        }).SetLink(gameObject());
}

// Without a loot table or a manager the chest opens and spills nothing.
engine::Routine TileChest::LootRoutine() {
    co_await engine::WaitSeconds{lootDelay};
    if (lootTable)
        if (LootManager* manager = LootManager::Instance())
            manager->SpawnLoot(transform()->position() + engine::Vector3{0, 1, 0}, lootTable->GenerateLoot(), 0.3f, 0,
                               false);
}

void TileChest::Despawn() {
    // The delayed call or another caller may arrive when the object is already going.
    if (!gameObject() || gameObject()->IsDestroyPending()) return;
    if (onChestDespawn) onChestDespawn->Raise();
    FindAnimator();
    if (chestAnimation) {
        chestAnimation->Play(RemoveClip, 0);
        chestAnimation->Update(0);
    }
    if (despawnSound) despawnSound->PlayOneShot(transform()->position());
    // The callback needs just the collider, which stays on until despawnLength has passed.
    engine::Handle<engine::BoxCollider> collider = col;
    despawnTween = engine::Tweens::DelayedCall(despawnLength, [collider] {
                       if (collider) collider->SetEnabled(false);
                   }).SetLink(gameObject());
}

void TileChest::OnHover() {
    LootManager* loot = LootManager::Instance();
    if (!loot || !outline) return;
    outline(true, loot->GetRarityColor(tileRarity));
}

void TileChest::OnStopHover() {
    if (outline) outline(false, engine::Color{0, 0, 0, 0});
}

// Parks the chest for reuse. Init shows it again but does not move it back, so whoever reuses it
// must place it.
void TileChest::DisableObject() {
    for (auto* r : {meshRendererTop.Get(), meshRendererBottom.Get()})
        if (r) r->SetEnabled(false);
    transform()->SetPosition(LevelManager::DisabledPosition);
    CancelTimers();
}

void TileChest::ChangeOpenAnimation(const std::string& clip) {
    FindAnimator();
    // Init puts OpenClip back, so a different clip has to be set after Init.
    openAnimation = clip;
}

}  // namespace game
