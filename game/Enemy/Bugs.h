#pragma once
// A small critter on a cave wall: it idles, crawls up and down within its band
// (flying kinds only hover), and flees from the player: up out of sight, a
// fade, a wait until the player has gone, and back. Any hit kills it unless
// it hides; a few glow, drop richer loot and never come back once fled.
#include <cstdint>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/render/Material.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "game/Tiles/IDamageable.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine

namespace game {

class AudioEventSO;
class BugAttributesScriptableObject;
class IAchievementTrigger;
class IntEvent;
class IntVariable;
class LootTableScriptableObject;
class Vector3Variable;

class Bugs : public engine::Behaviour, public IDamageable {
public:
    enum class BugStates { None = 0, Idle = 1, Moving = 2, Scared = 3 };
    static constexpr const char* DIRECTION = "Direction";

    bool Frozen = false;
    // Configured.
    engine::SpriteRenderer* spriteRenderer = nullptr;
    engine::Animator* animator = nullptr;
    LootTableScriptableObject* normalLootTable = nullptr;
    LootTableScriptableObject* glowLootTable = nullptr;
    std::shared_ptr<engine::Material> normalMaterial;
    std::shared_ptr<engine::Material> glowMaterial;
    Vector3Variable* playerPosition = nullptr;
    IntEvent* generateHeatEvent = nullptr;
    IntVariable* totalBugCount = nullptr;
    IAchievementTrigger* superBugAchievement = nullptr;
    AudioEventSO* regularKillSound = nullptr;
    AudioEventSO* superKillSound = nullptr;

    BugAttributesScriptableObject* BugAttributes = nullptr;
    engine::Event<BugStates, BugStates> OnStateChanged;

    void Init(BugAttributesScriptableObject* bugData, bool faceForward);
    bool CanBeDamaged() override { return !invulnerable && !dead; }
    void OnDamage(float damage) override;
    engine::GameObject* GetGameObject() override { return gameObject(); }
    void OnGameFreeze();
    void OnGameUnfreeze();

    float PlayerDistance() const;
    LootTableScriptableObject* LootTable() const { return glow ? glowLootTable : normalLootTable; }
    bool Invulvernable() const { return invulnerable; }
    bool Glow() const { return glow; }
    BugStates BugState() const { return bugState; }
    void SetBugState(BugStates state);
    bool FacingForward() const { return facingForward; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ChangeState(BugStates oldState, BugStates newState);
    void SetFlip(float targetY);
    void Fade(float to);
    float Alpha() const;
    bool Holds(BugStates s, uint64_t entry) const { return bugState == s && stateEntry == entry; }
    engine::Routine IdleRoutine(uint64_t entry);
    engine::Routine MovingRoutine(uint64_t entry);
    engine::Routine ScareRoutine(uint64_t entry);

    bool invulnerable = false;
    bool glow = false;
    bool dead = false;
    BugStates bugState = BugStates::None;
    bool facingForward = false;
    engine::Tween fadeTween;
    float fadeTarget = -1;
    float lastSpeed = 0;
    uint64_t stateEntry = 0;
    engine::Subscription stateSubscription;
};

}  // namespace game
