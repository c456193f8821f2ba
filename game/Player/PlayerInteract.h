#pragma once
// The pickaxe and the use button: every 0.1 s finds the tile in front of the
// player and highlights it; the mine input swings at a minable tile and lands
// one hit mid-swing (a critical one-shot every tenth hit with the skill); the
// use input works any other tile (chest, exit, lever).
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Behaviour.h"

namespace game {

class Cell;
class FloatVariable;
class HoldButton;
class ITileInteractable;
class InputPressed;
class IntVariable;
class Player;
class SkillSO;
class StatSO;

struct InteractHit {
    ITileInteractable* interactTile = nullptr;
    engine::Vector3 hitPosition;
    Cell* interactCell = nullptr;
    engine::Handle<engine::Object> tileObject;  // reads as null once the tile is gone
    InteractHit() = default;
    InteractHit(ITileInteractable* tile, engine::Vector3 position, Cell* cell);
    bool Alive() const;
};

class PlayerInteract : public engine::Behaviour {
public:
    InputPressed* inputMine = nullptr;
    InputPressed* inputInteract = nullptr;
    // The HUD's hold button: usable while something is aimed at.
    HoldButton* interactButton = nullptr;
    Player* MainScript = nullptr;
    std::shared_ptr<engine::Material> toolMaterial;
    float checkInterval = 0.1f;
    int interactMask = 0;
    int blockMask = 0;
    float minBlockDistance = 0.5f;
    engine::ParticleSystem* pickaxeImpact = nullptr;
    FloatVariable* damageMultiplier = nullptr;
    engine::Vector2 mineAnimationHitPercent{0.4f, 0.6f};
    float mineAnimationLength = 0.5f;
    StatSO* pickaxeDamage = nullptr;
    StatSO* pickaxeRange = nullptr;
    StatSO* pickaxeSpeed = nullptr;
    SkillSO* criticalStrikeSkill = nullptr;
    IntVariable* criticalSkillCount = nullptr;
    FloatVariable* miningManiacBonus = nullptr;
    bool oneShot = false;
    float intervalTime = 0;
    InteractHit currentInteract;

    static inline engine::Event<> OnPlayerMine;
    static const char* INNER_OUTLINE_ALPHA() { return "_InnerOutlineAlpha"; }

    bool IsMining() const { return isMining; }
    float GetDamage() const;
    bool OnMine();
    bool OnInteract();
    bool CanInteract() const;
    void CancelMine();
    void ResetMiningManiac();
    // Runs the target search now.
    void SearchTarget();
    bool HasTarget() const { return currentInteract.interactTile && currentInteract.Alive(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Routine Mine();
    void ImpactEffect();
    void StopHover();
    bool TargetIsDestroyable() const;
    bool isMining = false;
    engine::RoutineHandle mineRoutine;
    engine::Subscription mineSubscription, interactSubscription;
};

}  // namespace game
