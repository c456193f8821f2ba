/*
 * Declares the lever's state, its hitbox sizes and the entry points that set it up, reset it and
 * respond to the player. Init has to run before a lever is used again, because it clears the latch
 * that OnInteract sets.
 */
#pragma once
// The lever that opens the exit: every pull flicks it, the first on a floor
// raises the lever-found channel.
#include <functional>

#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Tiles/ITileInteractable.h"

namespace game {

class AudioEventSO;
class GameEvent;

class TileLever : public engine::Behaviour, public ITileInteractable {
public:
    static constexpr const char* IsFlicked = "IsFlicked";

    // True from the first pull until Init; it blocks a second event, sound and hitbox change, but
    // not the animation.
    bool isFlicked = false;
    // Called with true and the rarity colour on hover, and with false when hover ends; may be
    // empty.
    std::function<void(bool, engine::Color)> outline;
    ItemScriptableObject::ItemRarities tileRarity = ItemScriptableObject::ItemRarities::Rare;
    GameEvent* OnLeverFound = nullptr;
    AudioEventSO* leverSound = nullptr;
    // Restored by Init; a pull swaps it for endHitboxSize, which is narrower in x and z but
    // equally tall by default.
    engine::Vector3 baseHitboxSize{1, 1, 1};
    engine::Vector3 endHitboxSize{0.6f, 1, 0.6f};
    engine::Handle<engine::BoxCollider> hitbox;
    engine::Handle<engine::Animator> animator;

    void Setup();
    void Init();
    void OnInteract(Cell* cell, PlayerInteract* playerInteract) override;
    void OnHover() override;
    void OnStopHover() override;
    engine::GameObject* GetGameObject() override { return gameObject(); }

    static std::shared_ptr<engine::AnimatorController> Controller();

private:
    engine::Routine Flick();
    void FindAnimator();
};

}  // namespace game
