/*
 * Runs a minable tile from setup to breaking. Init dresses a pooled tile from its definition; hits
 * from the player, from explosions and from chains meet in Hit, which lowers the hit points and
 * calls Destroyed when they run out. Destroyed gives loot, empties the cell, tells listeners, may
 * break a neighbour through a chain and then parks the tile. The `broken` and `disabled` flags
 * keep nested calls from breaking a tile twice, and BindToCell and ReleaseCell tie its collider to
 * the physics grid.
 */
#include "game/Tiles/TileDestroyable.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Enemy/Explosion.h"
#include "game/Events/GameEvent.h"
#include "game/Events/IntEvent.h"
#include "game/Events/TileDestroyGameEvent.h"
#include "game/Generation/CellSync.h"
#include "game/Generation/TileScriptableObject.h"
#include "game/Loot/Coin.h"
#include "game/Loot/EconomyText.h"
#include "game/Loot/LootTableScriptableObject.h"
#include "game/Managers/LevelManager.h"
#include "game/Managers/LootManager.h"
#include "game/Misc/IListExtensions.h"
#include "game/Skills/SkillSO.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/Tiles/TileDestroyedData.h"
#include "game/UI/Healthbar.h"
#include "game/UI/TextPopup.h"
#include "game/Unlockables/StatSO.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/FloatVariable.h"

namespace game {

TileDestroyable::Statics TileDestroyable::statics{};

QUELMIRE_STATIC_RESET(TileDestroyable) { TileDestroyable::ResetStatics(); }

// The event list lives outside Statics, so assigning a new Statics does not empty it and it is
// cleared separately.
void TileDestroyable::ResetStatics() {
    statics = Statics{};
    OnTileDestroyedStatic.Clear();
}

namespace {

// A skill that is not configured counts as locked, so its effect is simply off.
bool Unlocked(const SkillSO* skill) { return skill && SkillsDatabase::IsSkillUnlocked(skill->skillId); }

// Nested breaks (chains, forwarded hits) run inside one top-level break.
int breakDepth = 0;

// Counts down in the destructor, so the depth is right again on every way out of Destroyed.
struct BreakScope {
    BreakScope() { ++breakDepth; }
    ~BreakScope() { --breakDepth; }
};

// Writes a kind's glow on the sprite of the tile set up last. Held through
// the tile, whose handle the floor's pool has made already: the sprite goes
// with the tile, and a handle to each sprite would cost every pooled tile
// that ever glowed.
struct GlowWriter {
    engine::Handle<TileDestroyable> tile;
    TileScriptableObject* def = nullptr;
    // Looks the tile up on each step, so once it is gone the glow writes nothing. The value goes
    // into the shared material, which is how one tile's glow shows on others using that material.
    void operator()(float v) const {
        const TileDestroyable* t = tile.Get();
        engine::SpriteRenderer* renderer = t ? t->meshRenderer : nullptr;
        if (def->glow && renderer && renderer->sharedMaterial)
            renderer->sharedMaterial->SetFloat(TileDestroyable::EmissionGlow, v);
    }
};

// The kind's glow if it was made this frame and has not run yet, else null.
// A floor sets up all its tiles of a kind in one frame: such a glow is handed
// on to the newer tile, as good as killed and made again, without making one
// per tile.
GlowWriter* FreshGlow(const engine::Sequence& glow) {
    // Accepts a sequence only if it is active, was made this frame, has neither started nor drawn,
    // and holds a single tween. One that has already run must be made again to begin from its
    // start.
    const auto& c = glow.Core();
    if (!c || !c->active || c->createdFrame != engine::Time::frameCount || c->started || c->rendered ||
        c->items.size() != 1)
        return nullptr;
    const auto& writer = c->items.front().tween;
    // std::function's target gives null when the stored callable is of another type.
    return writer && !writer->started && !writer->rendered ? writer->apply.target<GlowWriter>() : nullptr;
}

}  // namespace

// Falls back to an empty configuration, so callers can read fields without testing `shared`. The
// fallback is static, so the reference stays valid.
const TileDestroyable::Shared& TileDestroyable::Config() const {
    static const Shared none;
    return shared ? *shared : none;
}

void TileDestroyable::PlayAtTile(const AudioEventSO* sound) const {
    if (sound) sound->PlayOneShot(transform()->position());
}

// Lets the tile's collider stand for its grid cell. Does nothing for a parked or broken tile, a
// collider already bound, or a world without a static grid.
void TileDestroyable::BindToCell() {
    engine::Collider* c = col;
    if (disabled || broken || !c || !c->IsLive() || c->IsBoundToCell() || !engine::Physics::HasStaticGrid()) return;
    const engine::Vector2Int at = engine::Physics::WorldToCell(transform()->position());
    const Cell* cell = LevelManager::LevelGrid.Get(at.x, at.y);
    // A cell that is solid in its own right is left as it is.
    if (!cell || CellSync::Solid(*cell)) return;
    // Another collider already holds this cell.
    if (engine::Physics::CellCollider(at.x, at.y)) return;
    // The cell is marked solid before binding; if the bind is refused the mark is taken back, or
    // an empty spot would block movement.
    engine::Physics::SetCellSolid(at.x, at.y, true);
    if (!engine::Physics::BindCellColliderAsBox(at.x, at.y, c)) engine::Physics::SetCellSolid(at.x, at.y, false);
}

void TileDestroyable::ReleaseCell() {
    engine::Collider* c = col;
    if (!c || !c->IsBoundToCell()) return;
    // Read before unbinding, while the collider still knows its cell.
    const int idx = c->BoundCellIndex();
    engine::Physics::UnbindCollider(c);
    const int w = engine::Physics::Grid().width;
    // The index runs row by row: at width 50, index 123 is x 23, y 2. The width test avoids a
    // division by zero when there is no grid.
    if (w > 0) CellSync::RefreshPhysicsCell(idx % w, idx / w);
}

// Makes a pooled tile ready for use. Null data is accepted: flags and scale are reset, hit points
// become 0 and the look is left alone.
void TileDestroyable::Init(TileScriptableObject* data) {
    // Comes first, so the collider is not still bound to its former cell while its size and
    // trigger flag change.
    ReleaseCell();
    tileData = data;
    broken = false;
    wasCrit = false;
    SetEnabled(true);
    if (meshRenderer) meshRenderer->SetEnabled(true);
    if (col) col->SetEnabled(true);
    disabled = false;
    hitPoints = data ? static_cast<float>(data->maxHitPoints) : 0;
    disableOutline = data && data->disableMining;
    // The qualified name calls the base version directly and ends any hover left from the tile's
    // last use.
    TileInteractable::OnStopHover();

    if (healthbar && data) {
        PlaceHealthbar();
        healthbar->Setup(static_cast<float>(data->maxHitPoints));
    }

    if (model) {
        // Tweens are killed before the size is reset, since a running punch would write over it.
        // The sprite branch does the same.
        engine::Tweens::Kill(model->transform());
        model->transform()->localScale = {1, 1, 1};
    } else if (meshRenderer && shared) {
        engine::Tweens::Kill(meshRenderer);
        meshRenderer->size = shared->modelSize;
    }
    // Drops the kept punch, whose rest size belongs to the earlier use; the next hit makes a new
    // one.
    scaleTween = {};

    if (!data) return;
    // Other collider shapes keep their size.
    if (auto* box = dynamic_cast<engine::BoxCollider*>(col)) box->size = data->hitboxSize;
    if (col) col->isTrigger = data->disableCollision;

    TileMeshTypes look = data->GetMeshType();
    if (meshRenderer) {
        meshRenderer->sprite = engine::Sprite{look.mesh};
        meshRenderer->color = look.material;
    }
    tileRarity = data->rarity;

    // One glow per definition: the last tile set up drives every tile of the kind.
    GlowWriter* fresh = data->glow && meshRenderer ? FreshGlow(data->glowSequence) : nullptr;
    if (fresh) {
        // Pointing the waiting glow at this tile is enough; the sequence itself stays.
        fresh->tile = this;
    } else {
        // An older glow is stopped first, or two sequences would write the same material. This
        // also ends the glow when the definition no longer wants one.
        if (data->glowSequence.IsActive()) data->glowSequence.Kill();
        if (data->glow && meshRenderer) {
            engine::Sequence seq = engine::Tweens::NewSequence();
            seq.Append(engine::Tweens::Float(data->glowValues.x, data->glowValues.y, data->glowDuration,
                                             GlowWriter{this, data})
                           .SetEase(engine::Ease::InOutSine));
            // Runs without end, from glowValues.x to glowValues.y and back.
            seq.SetLoops(-1, engine::LoopType::Yoyo);
            data->glowSequence = seq;
            seq.Play();
        }
    }

    // Allocated just for tiles that need it. A reused tile keeps the allocation, and the branch
    // below empties it so old rewards do not carry over.
    if (data->powerRock || data->destroyAchievement) {
        if (!breakHooks) breakHooks = std::make_unique<BreakHooks>();
        *breakHooks = {data->powerRock, data->destroyAchievement};
    } else if (breakHooks) {
        *breakHooks = {};
    }

    // A reused tile starts uncovered, so whatever lay over it is removed.
    if (auto* covering = overwriteObject.Get()) engine::Destroy(covering);
    overwriteObject = nullptr;
    overwriteDestroy = false;
}

void TileDestroyable::PlayBreakEffect() {
    const Shared& cfg = Config();
    engine::ParticleSystem* fx = cfg.destroyParticles.Get();
    if (!fx) return;
    // The effect is shared by every tile of the cave, so it is placed and
    // coloured for this break and its parts emit at once: particles live in
    // the world, and tiles breaking in the same frame each keep their burst.
    fx->transform()->SetPosition(transform()->TransformPoint({0, 0.5f, 0}));
    engine::Color p = tileData ? tileData->destroyParticleColor : engine::Color::white();
    engine::Color s = tileData ? tileData->destroyParticleSecondaryColor : p;
    // Opaque black as the secondary colour is read as not set, and the main colour is used.
    if (s.r == 0 && s.g == 0 && s.b == 0 && s.a == 1) s = p;
    // Each channel is raised by 0.2 and capped at 1: 0.5 becomes 0.7 and 0.9 becomes 1. Alpha is
    // kept.
    engine::Color light{engine::Mathf::Clamp01(p.r + 0.2f), engine::Mathf::Clamp01(p.g + 0.2f),
                        engine::Mathf::Clamp01(p.b + 0.2f), p.a};
    engine::ParticleSystem::ColorRange pieces(light, engine::Color{s.r, s.g, s.b, 0.33f});
    if (cfg.particleSparks) cfg.particleSparks->startColor = pieces;
    if (cfg.particlePieces) cfg.particlePieces->startColor = pieces;
    if (cfg.particleShockwave) cfg.particleShockwave->startColor = engine::ParticleSystem::ColorRange(p);
    if (cfg.particleSmoke)
        cfg.particleSmoke->startColor =
            engine::ParticleSystem::ColorRange(engine::Color{p.r, p.g, p.b, 0.1f}, engine::Color{s.r, s.g, s.b, 0.33f});
    fx->Play();
    for (const auto* part : {&cfg.particleSparks, &cfg.particlePieces, &cfg.particleShockwave, &cfg.particleSmoke})
        if (engine::ParticleSystem* ps = part->Get()) ps->Emit(ps->emission.burstCount);
}

namespace {
// State shared by the two callbacks of one sprite tween: the size to swing about, and whether the
// last step stopped before the end.
struct SpriteRest {
    engine::Vector2 size;
    bool midway = false;
};
}  // namespace

// Makes a tween that scales the sprite's size by 1 plus an offset. Each step starts from the rest
// size, so nothing adds up: width 2 with offset 0.2 gives 2.4, and offset 0 gives 2 again. The
// link to the tile ends the tween with it, which the raw renderer pointer depends on.
engine::Tween TileDestroyable::SizeSprite(float duration, std::function<engine::Vector3(float)> offset) {
    engine::SpriteRenderer* r = meshRenderer;
    auto rest = std::make_shared<SpriteRest>();
    return engine::Tweens::Float(0, 1, duration,
                                 [r, rest, offset = std::move(offset)](float e) {
                                     const engine::Vector3 o = offset(e);
                                     r->size = {rest->size.x * (1 + o.x), rest->size.y * (1 + o.y)};
                                     // Stays true if the tween is cut short, which tells the next
                                     // start that the current size is not the rest size.
                                     rest->midway = e < 1;
                                 })
        .SetEase(engine::Ease::Linear)
        .SetTarget(r)
        .SetLink(this)
        // Taken when the tween starts, as a transform's scale would be; one
        // played again mid-way swings about the same rest.
        .OnStart([r, rest] {
            // Taking the size in mid-swing would make a swollen sprite the new rest, and repeated
            // hits would make it grow.
            if (!rest->midway) rest->size = r->size;
        });
}

// The target and duration tell this punch apart from one on a model or one made with another
// timing.
bool TileDestroyable::HasKeptPunch(float duration) const {
    return scaleTween.IsActive() && scaleTween.Target() == meshRenderer && scaleTween.Duration(false) == duration;
}

void TileDestroyable::PunchSprite(float duration) {
    // Kept after it ends and played again by the next hit: a blast punches
    // every tile it meets.
    if (HasKeptPunch(duration) && scaleTween.Replay()) return;
    // Without SetAutoKill(false) the tween would be gone when it ends and could not be replayed.
    // The strength is read on each step, so a replay uses the current setting.
    scaleTween = SizeSprite(duration, [this](float e) {
                     const float s = Config().scaleSize;
                     return engine::Tweens::PunchOffset({s, s, s}, e, 1, 1);
                 }).SetAutoKill(false);
}

// A model is switched off as a whole object; without one just the renderer is, and the tile stays
// active.
void TileDestroyable::ShowModel(bool visible) {
    if (auto* m = model) m->SetActive(visible);
    else if (meshRenderer) meshRenderer->SetEnabled(visible);
}

// Returns an empty tween when there is neither a model nor a sprite. It is not stored in
// scaleTween, so a hit does not complete it.
engine::Tween TileDestroyable::ShakeModel(float duration, engine::Vector3 strength, int vibrato) {
    if (auto* m = model) return engine::Tweens::ShakeScale(m->transform(), duration, strength, vibrato).SetLink(m);
    if (!meshRenderer) return {};
    return SizeSprite(duration, [strength, vibrato](float e) { return engine::Tweens::ShakeOffset(strength, e, vibrato); });
}

void TileDestroyable::OnInteract(Cell* cell, PlayerInteract* playerInteract) {
    // With no hook set the damage is 0, and the hit still goes through the steps below.
    const float damage = statics.hooks.playerDamage ? statics.hooks.playerDamage(playerInteract) : 0.0f;
    OnInteract(cell, damage);
}

// The player's hit. Crit text and strike explosions come first, then the tile's own damage, with
// chains allowed.
void TileDestroyable::OnInteract(Cell* cell, float damage) {
    const Shared& cfg = Config();
    if (broken || !cell || cell->Tile == Cell::Tiles::Empty) return;
    // Read once, because an explosion below may break this tile and DisableObject would move it
    // away before the later popups.
    const engine::Vector3 at = transform()->position();
    // A crit is known by its exact damage value. Destroyed reads the flag later for the lucky crit
    // bonus.
    wasCrit = damage == CRIT_DAMAGE;
    if (wasCrit) {
        PlayAtTile(cfg.critSound);
        SpawnTextPopup(at, EconomyText::Get(TileScriptableObject::TilesTable, cfg.critString), cfg.criticalColor, 1);
    }
    // During the adrenaline rush the roll is skipped and the strike is certain. Otherwise a chance
    // of 0.1 succeeds about one time in ten.
    if (Unlocked(cfg.explosiveStrikeSkill) &&
        ((cfg.isAdrenalineRush && cfg.isAdrenalineRush->Value()) || engine::Random::value() <= explosiveStrikeChance)) {
        SpawnTextPopup(at, EconomyText::Get(TileScriptableObject::TilesTable, cfg.boomString), cfg.explosiveStrikeColor, 1.5f);
        if (cfg.explosiveStrikeParticles)
            if (auto* fx = engine::World::Get().Instantiate(*cfg.explosiveStrikeParticles, at))
                if (auto* ps = fx->GetComponentInChildren<engine::ParticleSystem>()) ps->Play();
        // The cast drops any fraction of the size, so 2.9 would count as 2.
        Explosion::Explode(at, static_cast<int>(explosiveStrikeSize), damage * explosiveStrikeDamage, false, false);
    }
    if (Unlocked(cfg.nuclearStrikeSkill) && engine::Random::value() <= nuclearStrikeChance) {
        SpawnTextPopup(at, EconomyText::Get(TileScriptableObject::TilesTable, cfg.boom2String), cfg.nuclearStrikeColor, 1.5f);
        if (cfg.nuclearStrikeParticles)
            if (auto* fx = engine::World::Get().Instantiate(*cfg.nuclearStrikeParticles, at))
                if (auto* ps = fx->GetComponentInChildren<engine::ParticleSystem>()) ps->Play();
        Explosion::Explode(at, static_cast<int>(nuclearexplosiveStrikeSize), damage * nuclearexplosiveStrikeDamage, false,
                           true);
        if (cfg.onNuclearStrike) cfg.onNuclearStrike->Raise();
    }
    // The strike's explosion may already have broken this tile.
    if (broken) return;
    DealDamage(cell, damage, true, false);
}

// For callers that know the cell; OnDamage and OnDamageNoChain have Hit find it instead.
void TileDestroyable::DealDamage(Cell* cell, float damage, bool canChain, bool disableSound) {
    Hit(cell, false, damage, canChain, disableSound);
}

// All damage to the tile ends up here. `findCell` says that `cell` was not given, and it is then
// looked up only if the tile breaks, which spares the lookup for hits it survives.
void TileDestroyable::Hit(Cell* cell, bool findCell, float damage, bool canChain, bool disableSound) {
    const Shared& cfg = Config();
    if (broken) return;
    // A covering tile takes the whole hit and this one loses nothing. The cover's cell is worked
    // out from its own position.
    if (auto* cover = overwriteObject.Get()) {
        if (auto* coverTile = cover->GetComponent<TileDestroyable>(); coverTile && coverTile != this) {
            coverTile->DealDamage(LevelManager::PositionToTile(cover->transform()->position()), damage, canChain,
                                  false);
            return;
        }
    }
    // A hit that breaks the tile shows no bar: the tile is gone this frame.
    if (!healthbar && cfg.healthbarTemplate && hitPoints - damage > 0) AttachHealthbar();
    // May go below zero on a strong hit; the test below is for zero or less, so this still breaks
    // the tile.
    hitPoints -= damage;
    if (healthbar) healthbar->OnAdjust(damage);
    // A kept punch played again takes over from a running one where it stands,
    // so only a hit that breaks the tile completes it first.
    const bool punchAgain = hitPoints > 0 && !model && HasKeptPunch(cfg.scaleTime);
    // Completing the old punch brings the size back to rest before a new one starts or the tile
    // breaks.
    if (scaleTween.IsActive() && !punchAgain) scaleTween.Complete();
    if (tileData && !disableSound) PlayAtTile(tileData->impactSound);
    // Both the caller and the definition must allow a chain; a tile without a definition does not
    // forbid it.
    const bool chain = canChain && (!tileData || tileData->canChain);
    if (hitPoints <= 0) {
        Destroyed(findCell ? LevelManager::PositionToTile(transform()->position()) : cell, chain, disableSound);
    } else {
        const engine::Vector3 punch{cfg.scaleSize, cfg.scaleSize, cfg.scaleSize};
        if (model) {
            scaleTween = engine::Tweens::PunchScale(model->transform(), punch, cfg.scaleTime, 1, 1);
        } else if (meshRenderer) {
            PunchSprite(cfg.scaleTime);
        }
        // Coins for hits the tile survives; a breaking hit gets its loot in Destroyed instead.
        if (Unlocked(cfg.moolahMinerSkill) && cfg.playerLuck) {
            const float t = engine::Mathf::Clamp01(cfg.moolahMinerCurve.Evaluate(engine::Random::value()));
            // With a curve value of 0.5 and luck of 2 this gives 3 * 0.5 * 2 = 3 coins.
            const int coins = engine::Mathf::RoundToInt(3 * t * cfg.playerLuck->GetStatValue());
            LootManager* manager = LootManager::Instance();
            Coin* coin = LootManager::GetCoinObject();
            if (manager && coin) {
                LootTableScriptableObject::LootDictionary loot;
                loot[coin] = coins;
                manager->SpawnLoot(transform()->position(), loot, 0.5f, 0, false);
            }
        }
    }
    // Reached both when the tile breaks and when it survives. A hit passed on to a cover has
    // returned already, and the cover's own Hit gets here instead.
    if (cfg.generateHeatEvent) cfg.generateHeatEvent->Raise(10);
}

// Breaks the tile once. The order matters: loot is settled before HasMined is set, the cell is
// emptied before listeners hear of it, and the chain starts before the tile is moved away.
void TileDestroyable::Destroyed(Cell* cell, bool canChain, bool disableSound) {
    const Shared& cfg = Config();
    if (broken) return;
    // Set before anything else can call back, so a nested hit or chain returns at the test above.
    broken = true;
    // A top-level break starts a fresh chain; links inside it share the count.
    if (breakDepth == 0) chainReactionCount = 0;
    BreakScope scope;
    // Kept because DisableObject moves the tile before the power rock below needs its place.
    const engine::Vector3 p = transform()->position();

    if (tileData && tileData->lootTable) {
        // The bonuses work on this one table in turn, so they multiply: 4 coins tripled are 12,
        // and the coin bonus then makes them 60.
        LootTableScriptableObject::LootDictionary loot = tileData->lootTable->GenerateLoot();
        auto triggered = [this, &cfg] {
            if (cfg.gamblerTriggeredEvent) cfg.gamblerTriggeredEvent->Raise();
            PlayAtTile(cfg.gamblerSound);
        };
        if (Unlocked(cfg.gamblerSkill1) && engine::Random::value() <= gamblerSkill1Chance)
            for (auto& entry : loot) {
                entry.second *= 3;
                triggered();
            }
        if (Unlocked(cfg.gamblerSkill2) && engine::Random::value() <= gamblerSkill2Chance) {
            Coin* coin = LootManager::GetCoinObject();
            // Looked up with find, since indexing would add a coin entry of 0 to loot that had
            // none.
            if (coin && loot.find(coin) != loot.end()) {
                loot[coin] *= 5;
                triggered();
            }
        }
        if (Unlocked(cfg.gamblerSkill3) && engine::Random::value() <= gamblerSkill3Chance && cfg.voidGemItem) {
            // Indexing adds the item at 0 if it is not there, so the result is one more in either
            // case.
            loot[cfg.voidGemItem] += 1;
            triggered();
        }
        // Tests the flag before this break sets it further down, so the bonus goes to a break that
        // finds nothing mined yet.
        if (Unlocked(cfg.beginnersLuckSkill) && !LevelManager::HasMined) {
            for (auto& entry : loot)
                entry.second = static_cast<int>(std::ceil(static_cast<float>(entry.second) * beginnersLuckMultiplier));
            if (cfg.beginnersLuckTriggeredEvent) cfg.beginnersLuckTriggeredEvent->Raise();
            PlayAtTile(cfg.beginnersLuckSound);
        }
        // Rounds up, so a small stack still gains: 3 with a multiplier of 1.5 gives 5.
        if (Unlocked(cfg.luckyCrit) && wasCrit)
            for (auto& entry : loot)
                entry.second = static_cast<int>(std::ceil(static_cast<float>(entry.second) * luckyCritMultiplier));
        // Counts are added to what is there, so an item in both tables is summed.
        if (Unlocked(cfg.resourcefulOresSkill) && engine::Random::value() <= resourcefulOrePowerupChance && cfg.powerupsLootTable)
            for (auto& [extra, count] : cfg.powerupsLootTable->GenerateLoot()) loot[extra] += count;
        if (LootManager* manager = LootManager::Instance())
            manager->SpawnLoot(p, loot, 0.33f, 0, cfg.coinstone && tileData == cfg.coinstone);
    }

    PlayBreakEffect();
    if (tileData && !disableSound) PlayAtTile(tileData->destroySound);
    // A tile lying over another does not own the cell, so it leaves the cell alone. With no cell,
    // loot and events still happen.
    if (cell && !isOverwrite) {
        LevelManager::Tiles.Erase(cell->AsVector2());
        if (Cell* gridCell = LevelManager::LevelGrid.Get(cell->x, cell->y)) {
            gridCell->ClearTile();
            // Follows ClearTile so that the refresh sees the emptied cell.
            CellSync::RefreshCell(gridCell->x, gridCell->y);
        }
    }
    OnTileDestroyedStatic.Invoke(tileData);
    OnTileDestroyed.Invoke();
    // Set after the loot, which tests it for the beginner's bonus.
    LevelManager::HasMined = true;
    if (ManualAchievementTrigger* a = breakHooks ? breakHooks->achievement : nullptr; a && statics.hooks.fireAchievement)
        statics.hooks.fireAchievement(a);
    if (Unlocked(cfg.miningManiacSkill) && cfg.miningManiacBonus) cfg.miningManiacBonus->ApplyChange(miningManiacPerLevel);
    // Must run before DisableObject, because the search for neighbours starts from this tile's
    // position.
    StartChainIfRolled(canChain);
    // Tiles that cover, or are marked with overwriteDestroy, are not parked here.
    if (!overwriteDestroy && !isOverwrite) DisableObject();
    if (cfg.tileDestroyedEvent) cfg.tileDestroyedEvent->Raise(TileDestroyedData(this, cell));
    // Uses the saved position, since the tile may be parked by now.
    if (PowerRocks* rock = breakHooks ? breakHooks->powerRock : nullptr; rock && statics.hooks.triggerPowerRock)
        statics.hooks.triggerPowerRock(rock, p, cfg.powerRocksEvent);
}

void TileDestroyable::StartChainIfRolled(bool canChain) {
    const Shared& cfg = Config();
    if (!canChain) return;
    // The second roll is made only if the first fails. With both skills at a chance of 0.1 the
    // total is 1 - 0.9 * 0.9 = 0.19.
    const bool rolled = (Unlocked(cfg.chainReactionSkill1) && engine::Random::value() <= chainReation1Chance) ||
                        (Unlocked(cfg.chainReactionSkill2) && engine::Random::value() <= chainReation2Chance);
    if (rolled) TriggerChainReaction(this, Unlocked(cfg.chainReactionSkill3));
}

// Breaks one random tile near `origin`. When `isRecursive` is true that tile may roll for a link
// of its own, otherwise the chain ends with it.
void TileDestroyable::TriggerChainReaction(TileDestroyable* origin, bool isRecursive) {
    const Shared& cfg = Config();
    if (!origin) return;
    // The count is shared by the links of one top-level break, so this bounds how deep the nested
    // calls go.
    if (chainReactionCount >= CHAIN_REACTION_MAX) return;
    ++chainReactionCount;
    std::vector<TileDestroyable*> nearby = LevelManager::GetNearbyDestructibleTiles(
        LevelManager::GetGridPosition(origin->transform()->position()), chainReactionRadius);
    // Taking the first suitable tile from a shuffled list gives a random choice among them.
    IListExtensions::Shuffle(nearby);
    for (TileDestroyable* link : nearby) {
        // Skips the origin itself, tiles without a definition and kinds that do not take part in
        // chains.
        if (link == origin || !link->tileData || !link->tileData->canChain) continue;
        const engine::Vector3 at = link->transform()->position();
        link->SpawnTextPopup(at, EconomyText::Get(TileScriptableObject::TilesTable, cfg.chainString), cfg.chainColor, 1);
        link->PlayAtTile(cfg.chainSound);
        // Damage equal to the remaining hit points brings an uncovered tile to exactly 0. It
        // breaks inside the outer break, so the chain count is not reset.
        link->DealDamage(LevelManager::PositionToTile(at), link->hitPoints, isRecursive, false);
        // One link per call; further links come from the broken tile's own roll.
        return;
    }
}

bool TileDestroyable::CanBeDamaged() { return !disabled && !broken; }

void TileDestroyable::OnDamage(float damage) {
    if (disabled || broken) return;
    // No cell is given, so Hit finds it from the position if the tile breaks.
    Hit(nullptr, true, damage, true, false);
}

// Same as OnDamage, but a break caused this way does not start a chain.
void TileDestroyable::OnDamageNoChain(float damage) {
    if (disabled || broken) return;
    Hit(nullptr, true, damage, false, false);
}

// Parks the tile for the pool; a second call does nothing. Init is what clears `disabled` again.
void TileDestroyable::DisableObject() {
    if (disabled) return;
    disabled = true;
    // The collider gives up its cell before the tile leaves, so the spot left behind is not kept
    // solid by it.
    ReleaseCell();
    transform()->SetPosition(LevelManager::DisabledPosition);
    if (meshRenderer) meshRenderer->SetEnabled(false);
    if (col) col->SetEnabled(false);
    HideHealthbar();
}

// Hides or shows the tile where it stands. Unlike DisableObject it neither moves the tile nor
// changes `disabled`. The bar is hidden in both directions.
void TileDestroyable::ToggleInteraction(bool value) {
    if (meshRenderer) meshRenderer->SetEnabled(value);
    if (col) col->SetEnabled(value);
    SetEnabled(value);
    HideHealthbar();
}

void TileDestroyable::AttachHealthbar() {
    const Shared& cfg = Config();
    if (!cfg.healthbarTemplate) return;
    engine::GameObject* go = engine::World::Get().Instantiate(*cfg.healthbarTemplate, transform());
    // Stays null if the template could not be made or has no Healthbar, and the hit then goes on
    // without a bar.
    healthbar = go ? go->GetComponent<Healthbar>() : nullptr;
    if (!healthbar) return;
    PlaceHealthbar();
    // The bar is scaled to the full hit points and then set to what is left, so earlier damage
    // shows. Hit subtracts the current damage after this.
    healthbar->Setup(tileData ? static_cast<float>(tileData->maxHitPoints) : hitPoints);
    healthbar->current = hitPoints;
}

// Over the tile's top edge as the floor's camera sees it, whatever way the
// tile was turned.
void TileDestroyable::PlaceHealthbar() {
    healthbar->transform()->SetPosition(transform()->position() + engine::Vector3{0, 1, 0} +
                                        LevelManager::UpDirectionVector3() * 0.55f);
}

void TileDestroyable::HideHealthbar() {
    // Turns off just the canvas, so the bar object stays for reuse.
    if (healthbar && healthbar->canvas) healthbar->canvas->SetEnabled(false);
}

void TileDestroyable::SpawnTextPopup(engine::Vector3 position, const std::string& text, engine::Color colour,
                                     float speedMultiplier) {
    const Shared& cfg = Config();
    if (!cfg.textPopupPrefab) return;
    engine::GameObject* go = engine::World::Get().Instantiate(*cfg.textPopupPrefab, position + engine::Vector3{0, 1.5f, 0});
    if (!go) return;
    if (auto* popup = go->GetComponent<TextPopup>()) {
        popup->Setup(text, colour);
        // A larger multiplier makes the popup last longer: a duration of 2 with 1.5 becomes 3.
        popup->duration *= speedMultiplier;
    }
}

void TileDestroyable::OnDestroy() {
    // The grid would otherwise keep a cell bound to a collider that is going away.
    ReleaseCell();
    if (scaleTween.IsActive()) scaleTween.Complete();
    // Drops the callback along with anything it has captured.
    outline = nullptr;
}

}  // namespace game
