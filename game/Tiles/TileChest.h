/*
 * Declares a chest whose parts are wired from outside through public handles, while its look,
 * loot, rarity and opening sound come from Init. The `opened` flag guards against a second
 * opening, and two tweens time the end: one waits before Despawn, the other runs during it.
 */
#pragma once
// A chest on a cell: opens once, spills its loot after a delay, then goes
// away. Pooled and parked between floors.
#include <functional>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "game/Generation/ChestData.h"
#include "game/Generation/IPoolable.h"
#include "game/Tiles/ITileInteractable.h"

namespace game {

class AudioEventSO;
class GameEvent;
class LootTableScriptableObject;

class TileChest : public engine::Behaviour, public ITileInteractable, public IPoolable {
public:
    static constexpr const char* OpenClip = "ChestOpen";
    static constexpr const char* RemoveClip = "ChestRemove";

    // Called with true and the rarity colour on hover, and with false on leaving. May be empty.
    std::function<void(bool, engine::Color)> outline;
    engine::Handle<engine::BoxCollider> col;
    engine::Handle<engine::GameObject> modelRoot;
    engine::Handle<engine::SpriteRenderer> meshRendererTop, meshRendererBottom;
    // May be left unset: FindAnimator then looks for one among the children.
    engine::Handle<engine::Animator> chestAnimation;
    // Set back to OpenClip by each Init.
    std::string openAnimation = OpenClip;
    bool opened = false;
    // Seconds from opening to loot. despawnDelay is added after it, and despawnLength runs from
    // Despawn until the collider is turned off.
    float lootDelay = 0;
    float despawnDelay = 0.5f;
    float despawnLength = 0.75f;
    LootTableScriptableObject* lootTable = nullptr;
    ItemScriptableObject::ItemRarities tileRarity = ItemScriptableObject::ItemRarities::Common;
    GameEvent* onChestOpened = nullptr;
    GameEvent* onChestDespawn = nullptr;
    AudioEventSO* openSound = nullptr;
    // Not touched by Init, unlike openSound, so it stays the same across reuse.
    AudioEventSO* despawnSound = nullptr;
    engine::Tween despawnTween;
    ChestData chestData;

    void Init(const ChestData& data);
    void OnInteract(Cell* cell, PlayerInteract* playerInteract) override;
    void Despawn();
    void OnHover() override;
    void OnStopHover() override;
    engine::GameObject* GetGameObject() override { return gameObject(); }
    void DisableObject() override;
    void ChangeOpenAnimation(const std::string& clip);
    void ChangeOpenSound(AudioEventSO* sound) { openSound = sound; }

private:
    engine::Routine LootRoutine();
    void FindAnimator();
    void CancelTimers();
    // The wait between opening and Despawn; despawnTween covers the time after it.
    engine::Tween despawnDelayTween;
};

}  // namespace game
