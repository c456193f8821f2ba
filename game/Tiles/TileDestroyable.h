#pragma once
// A minable tile: rock, ore, gem, plant or grass. The pickaxe, the sword,
// explosions and chain reactions wear it down; at zero it drops its loot,
// clears its cell, tells the floor loop and the quests and may set off a
// power rock. Pooled: Init sets it up for a new cell, DisableObject parks it.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"
#include "game/Generation/IPoolable.h"
#include "game/Tiles/IDamageable.h"
#include "game/Tiles/TileInteractable.h"

namespace engine {
struct Template;
}

namespace game {

class AudioEventSO;
class BoolVariable;
class Cell;
class FloatVariable;
class GameEvent;
class Healthbar;
class IntEvent;
class ItemScriptableObject;
class LootTableScriptableObject;
class ManualAchievementTrigger;
class PowerRocks;
class PowerRocksGameEvent;
class SkillSO;
class StatSO;
class TileDestroyGameEvent;
class TileScriptableObject;

class TileDestroyable : public TileInteractable, public IDamageable, public IPoolable {
public:
    static constexpr float CRIT_DAMAGE = 10000;
    static constexpr float gamblerSkill1Chance = 0.05f;
    static constexpr float gamblerSkill2Chance = 0.05f;
    static constexpr float gamblerSkill3Chance = 0.005f;
    static constexpr float resourcefulOrePowerupChance = 0.15f;
    static constexpr int chainReactionRadius = 3;
    static constexpr float chainReation1Chance = 0.1f;
    static constexpr float chainReation2Chance = 0.25f;
    static constexpr float beginnersLuckChance = 0.25f;
    static constexpr float beginnersLuckMultiplier = 3;
    static constexpr float miningManiacPerLevel = 0.01f;
    static constexpr float explosiveStrikeChance = 0.01f;
    static constexpr float explosiveStrikeSize = 4;
    static constexpr float explosiveStrikeDamage = 3;
    static constexpr float nuclearStrikeChance = 0.001f;
    static constexpr float nuclearexplosiveStrikeSize = 20;
    static constexpr float nuclearexplosiveStrikeDamage = 10;
    static constexpr float luckyCritMultiplier = 2;
    static constexpr int CHAIN_REACTION_MAX = 10;

    // What the tile needs from the player, power rocks and achievements.
    // Those parts install them; unset ones are skipped.
    struct Hooks {
        std::function<float(PlayerInteract*)> playerDamage;
        std::function<void(PowerRocks*, engine::Vector3, PowerRocksGameEvent*)> triggerPowerRock;
        std::function<void(ManualAchievementTrigger*)> fireAchievement;
    };
    struct Statics {
        int chainReactionCount = 0;
        Hooks hooks;
    };
    static Statics statics;
    static void ResetStatics();
    static inline int& chainReactionCount = statics.chainReactionCount;
    // The definition of every broken tile (tile quests).
    static inline engine::Event<TileScriptableObject*> OnTileDestroyedStatic;
    static constexpr const char* EmissionGlow = "_EmissionGlow";

    // What every tile of a kind shares: templates, sounds, texts, channels,
    // skills and the cave's break effect. Deep floors pool hundreds of
    // tiles, so they hold one copy between them rather than one each.
    struct Shared {
        // The bar made under a tile at its first hit that it survives.
        const engine::Template* healthbarTemplate = nullptr;
        const engine::Template* textPopupPrefab = nullptr;
        AudioEventSO* chainSound = nullptr;
        AudioEventSO* critSound = nullptr;
        AudioEventSO* beginnersLuckSound = nullptr;
        AudioEventSO* gamblerSound = nullptr;
        // Keys in the tiles locale table.
        std::string chainString = "tile.popup.chain";
        std::string critString = "tile.popup.crit";
        std::string boomString = "tile.popup.boom";
        std::string boom2String = "tile.popup.boom2";
        engine::Color criticalColor{1, 0.85f, 0.2f, 1};
        engine::Color explosiveStrikeColor{1, 0.5f, 0.1f, 1};
        engine::Color nuclearStrikeColor{0.4f, 1, 0.3f, 1};
        engine::Color chainColor{0.4f, 0.8f, 1, 1};
        const engine::Template* explosiveStrikeParticles = nullptr;
        const engine::Template* nuclearStrikeParticles = nullptr;
        float scaleSize = 0.25f;
        float scaleTime = 0.2f;
        // The sprite's size at rest, for tiles whose sprite is their model.
        engine::Vector2 modelSize{1, 1};
        // The cave's break effect and its parts (see PlayBreakEffect).
        engine::Handle<engine::ParticleSystem> destroyParticles;
        engine::Handle<engine::ParticleSystem> particleSparks, particlePieces, particleShockwave, particleSmoke;
        TileDestroyGameEvent* tileDestroyedEvent = nullptr;
        PowerRocksGameEvent* powerRocksEvent = nullptr;
        IntEvent* generateHeatEvent = nullptr;
        GameEvent* gamblerTriggeredEvent = nullptr;
        GameEvent* beginnersLuckTriggeredEvent = nullptr;
        GameEvent* onNuclearStrike = nullptr;
        SkillSO* gamblerSkill1 = nullptr;
        SkillSO* gamblerSkill2 = nullptr;
        SkillSO* gamblerSkill3 = nullptr;
        ItemScriptableObject* voidGemItem = nullptr;
        SkillSO* moolahMinerSkill = nullptr;
        engine::AnimationCurve moolahMinerCurve;
        SkillSO* resourcefulOresSkill = nullptr;
        LootTableScriptableObject* powerupsLootTable = nullptr;
        SkillSO* chainReactionSkill1 = nullptr;
        SkillSO* chainReactionSkill2 = nullptr;
        SkillSO* chainReactionSkill3 = nullptr;
        SkillSO* beginnersLuckSkill = nullptr;
        SkillSO* miningManiacSkill = nullptr;
        FloatVariable* miningManiacBonus = nullptr;
        StatSO* playerLuck = nullptr;
        TileScriptableObject* coinstone = nullptr;
        SkillSO* explosiveStrikeSkill = nullptr;
        SkillSO* nuclearStrikeSkill = nullptr;
        SkillSO* luckyCrit = nullptr;
        BoolVariable* isAdrenalineRush = nullptr;
    };
    // Unset: nothing is shared, and the tile plays no sounds, shows no texts
    // and knows no skills.
    std::shared_ptr<Shared> shared;
    const Shared& Config() const;

    // Configured.
    TileScriptableObject* tileData = nullptr;
    // The visible model, scaled by the hit punch. Unset: the sprite is the
    // model, on the tile's own object, and the punch sizes the sprite (a cave
    // pools hundreds of tiles; a second object each was most of their cost).
    // The tile's own object or one under it, so it goes with the tile.
    engine::GameObject* model = nullptr;
    // Parts of the tile's own object or of its model, which go with it.
    engine::Collider* col = nullptr;
    engine::SpriteRenderer* meshRenderer = nullptr;
    Healthbar* healthbar = nullptr;
    // An object laid over this tile that takes its hits. Its handle is made
    // at the first cover: most tiles of a cave never have one.
    class Cover {
    public:
        Cover& operator=(engine::GameObject* cover) {
            if (cover && !handle) handle = std::make_unique<engine::Handle<engine::GameObject>>();
            if (handle) handle->Reset(cover);
            return *this;
        }
        engine::GameObject* Get() const { return handle ? handle->Get() : nullptr; }
        explicit operator bool() const { return Get() != nullptr; }

    private:
        std::unique_ptr<engine::Handle<engine::GameObject>> handle;
    };
    Cover overwriteObject;
    engine::Tween scaleTween;
    // This tile broke (the cover bush listens).
    engine::Event<> OnTileDestroyed;
    // Small fields last, to leave no holes (a cave pools hundreds of tiles).
    int TileValue = 1;
    float hitPoints = 0;
    bool overwriteDestroy = false;
    bool isOverwrite = false;
    bool wasCrit = false;
    bool disabled = false;

    engine::GameObject* Model() const { return model; }
    // Shows or hides the model (the sprite, where that is the model).
    void ShowModel(bool visible);
    // Shakes the model's scale (the sprite's size, where that is the model).
    engine::Tween ShakeModel(float duration, engine::Vector3 strength, int vibrato);
    Healthbar* GetHealthbar() const { return healthbar; }
    // True from the break until the next Init: a tile breaks once.
    bool IsBroken() const { return broken; }

    void Init(TileScriptableObject* data);
    // The player's pickaxe hit: the damage comes from the player.
    void OnInteract(Cell* cell, PlayerInteract* playerInteract) override;
    // The same hit with its damage already known.
    void OnInteract(Cell* cell, float damage);
    void DealDamage(Cell* cell, float damage, bool canChain, bool disableSound);
    void Destroyed(Cell* cell, bool canChain, bool disableSound);
    void TriggerChainReaction(TileDestroyable* origin, bool isRecursive);
    bool CanBeDamaged() override;
    void OnDamage(float damage) override;
    void OnDamageNoChain(float damage);
    void DisableObject() override;
    void ToggleInteraction(bool value);
    void SpawnTextPopup(engine::Vector3 position, const std::string& text, engine::Color colour, float speedMultiplier);
    engine::GameObject* GetGameObject() override { return gameObject(); }
    // Hands the standing tile's box to its cell of the physics grid (see
    // Physics::BindCellColliderAsBox); a parked or re-made tile leaves it.
    void BindToCell();

    void OnDestroy() override;

private:
    // DealDamage; `findCell`: the cell under the tile is looked up only if the hit breaks it.
    void Hit(Cell* cell, bool findCell, float damage, bool canChain, bool disableSound);
    // The hit punch on the sprite (tiles with no model object).
    void PunchSprite(float duration);
    bool HasKeptPunch(float duration) const;
    void StartChainIfRolled(bool canChain);
    void PlayBreakEffect();
    void AttachHealthbar();
    void PlaceHealthbar();
    void HideHealthbar();
    void PlayAtTile(const AudioEventSO* sound) const;
    void ReleaseCell();
    // An offset tween on the sprite's size, as the scale shortcuts are on a transform's scale.
    engine::Tween SizeSprite(float duration, std::function<engine::Vector3(float)> offset);
    bool broken = false;
    // What the definition sets off at the break, copied at Init. Made only
    // where one is set: few kinds have either.
    struct BreakHooks {
        PowerRocks* powerRock = nullptr;
        ManualAchievementTrigger* achievement = nullptr;
    };
    std::unique_ptr<BreakHooks> breakHooks;
};

}  // namespace game
