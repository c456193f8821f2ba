/*
 * Adds the special floors, traps and hazards to an already built cave scene. It copies the floor
 * loop's special rooms into the level and generator, makes the cold meter and the lava, and puts
 * listeners under the given wiring parent. Hazards do not hold the player: they are given the
 * OnHazardHit channel, and one listener turns it into a hit. Objects are assembled asleep and
 * woken once their fields are set, so their first active moment sees complete wiring.
 */
#include "game/Scenes/CaveSpecialRooms.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/render/Tilemap.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Enemy/EnemySpawner.h"
#include "game/Enemy/ManualEnemySpawnData.h"
#include "game/Events/EnemySpawnGameEvent.h"
#include "game/Events/EnemySpawnGameEventListener.h"
#include "game/Events/GameEvent.h"
#include "game/Events/GameEventListener.h"
#include "game/Events/IntEvent.h"
#include "game/Events/IntGameEventListener.h"
#include "game/Events/ManualEnemySpawnGameEvent.h"
#include "game/Events/ManualEnemySpawnGameEventListener.h"
#include "game/Generation/RoomGenerator.h"
#include "game/Gimmicks/FrozenMeter.h"
#include "game/Gimmicks/LavaErruption.h"
#include "game/Managers/FloorLoopSettings.h"
#include "game/Managers/LevelManager.h"
#include "game/Player/Player.h"
#include "game/Templates/GimmickTemplates.h"
#include "game/Templates/SpecialRoomTemplates.h"
#include "game/UI/UIFactory.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"
#include "game/Variables/Vector3Variable.h"

namespace game {

namespace {

// Finds an asset by type and name, so the same name may be asked for as different types;
// "LavaIndicator" is looked up here as a tile.
template <class T>
T* Asset(const char* name) {
    return engine::AssetRegistry::Get().Find<T>(name);
}

// Makes one child object per response, so several listeners can answer the same channel
// independently. The object stays inactive until both channel and response are set.
void Listen(engine::Transform* parent, const char* channel, std::function<void()> response) {
    auto* go = engine::GameObject::Create(std::string("On ") + channel, parent);
    go->SetActive(false);
    auto* listener = go->AddComponent<GameEventListener>();
    listener->Event = Asset<GameEvent>(channel);
    listener->Response = std::move(response);
    go->SetActive(true);
}

// The same wiring for channels that carry a value: L is the listener component, E its matching
// event asset, and F any callable that takes the event's payload. The two types have to belong
// together, since E is stored in L's Event field.
template <class L, class E, class F>
void ListenTyped(engine::Transform* parent, const char* channel, F response) {
    auto* go = engine::GameObject::Create(std::string("On ") + channel, parent);
    go->SetActive(false);
    auto* listener = go->AddComponent<L>();
    listener->Event = Asset<E>(channel);
    listener->Response = std::move(response);
    go->SetActive(true);
}

// The cold meter: a bar at the top of the screen that spins, pulses and
// shakes, and a frost tint over everything.
FrozenMeter* AddColdMeter(engine::Transform* wiring, engine::Canvas* hud) {
    auto* host = engine::GameObject::Create("FrozenMeter", wiring);
    // Asleep until the end of the function, so the meter does not start with half of its fields
    // empty.
    host->SetActive(false);
    auto* meter = host->AddComponent<FrozenMeter>();
    // Without a HUD the meter is still made and wired, but its bar, tint and motion roots are left
    // unset.
    if (hud) {
        engine::Image* tint = UIFactory::FullImage("Frost", hud->transform(), {0.7f, 0.9f, 1, 0.55f});
        meter->tintCanvas = UIFactory::Group(tint->gameObject(), 0);
        auto* root = UIFactory::Element("ColdMeter", hud->transform(), {0, 380}, {520, 64});
        meter->meterRoot = root;
        // The nesting keeps the motions apart: moving Shake carries the snowflake and the bar
        // along while ColdMeter stays put, and scaling or turning the snowflake leaves the bar
        // alone.
        auto* shake = UIFactory::Element("Shake", root->transform(), {0, 0}, {520, 64});
        meter->shakeRoot = shake->transform();
        auto* spin = UIFactory::Image("Snowflake", shake->transform(), {-300, 0}, {72, 72}, {0.8f, 0.95f, 1, 1}, "star:#d0f0ff:#3070a0");
        meter->scaleRoot = spin->transform();
        UIFactory::Image("Back", shake->transform(), {0, 0}, {480, 36}, {0.1f, 0.15f, 0.25f, 0.9f}, "Bar");
        engine::Image* fill = UIFactory::Image("Fill", shake->transform(), {0, 0}, {480, 36}, {0.55f, 0.85f, 1, 1}, "BarFill");
        auto* slider = shake->AddComponent<engine::Slider>();
        // The slider is only a display; it must not take clicks or become a stop for keyboard
        // navigation.
        slider->interactable = false;
        slider->fillRect = fill->GetComponent<engine::RectTransform>();
        meter->meterFill = slider;
    }
    meter->currentFloor = Asset<IntVariable>("FloorNumber");
    // The cave scene answers this channel by ending the run through the game manager's ice ending.
    meter->onGameOver = Asset<GameEvent>("OnFrozenGameEnd");
    meter->freezeOverSound = Asset<AudioEventSO>("FreezeOver");
    meter->freezeDamageAudio = Asset<AudioEventSO>("FreezeDamage");
    meter->playerHealth = Asset<IntVariable>("PlayerHealth");
    // The same channel the lava and the rooms use, so a cold hit reaches the player by the common
    // route and not through the health variable alone.
    meter->onPlayerDamage = Asset<GameEvent>("OnHazardHit");
    host->SetActive(true);
    return meter;
}

// The lava: its warning area and glow drawn on a tile map over the ground.
LavaErruption* AddLava(engine::Transform* wiring) {
    auto* host = engine::GameObject::Create("LavaErruption", wiring);
    host->SetActive(false);
    auto* lava = host->AddComponent<LavaErruption>();
    auto* map = engine::GameObject::Create("LavaIndicator", wiring);
    map->transform()->SetPosition({0.5f, 0, 0.5f});
    auto* tiles = map->AddComponent<engine::Tilemap>();
    tiles->sortingOrder = -26;
    // Zero alpha keeps the indicator invisible at first; the lava holds the map and can bring it
    // into view.
    tiles->color = {1, 1, 1, 0};
    lava->indicatorTilemap = tiles;
    lava->indicatorTile = Asset<engine::Tile>("LavaIndicator");
    lava->currentFloor = Asset<IntVariable>("FloorNumber");
    lava->playerPosition = Asset<Vector3Variable>("PlayerPosition");
    // Raising this is how the lava hurts the player, since it is given only the player's position
    // and not the player.
    lava->damagePlayer = Asset<GameEvent>("OnHazardHit");
    lava->buildupSound = Asset<AudioEventSO>("LavaBuildup");
    lava->eruptionSound = Asset<AudioEventSO>("LavaEruption");
    lava->warningSound = Asset<AudioEventSO>("LavaWarning");
    host->SetActive(true);
    return lava;
}

}  // namespace

// The wiring parent, level and generator are required. The HUD, loop settings, spawner and player
// may each be null, and the steps that need them are then skipped. The returned pointers are not
// owned by the caller; the hazards live on scene objects under the wiring parent.
CaveHazards AddSpecialRoomsToCave(engine::Transform* wiring, engine::Canvas* hud, const FloorLoopSettings* loop,
                                  LevelManager& level, RoomGenerator& generator, EnemySpawner* spawner, Player* player) {
    // Registration comes first so the room and gimmick templates are known before any floor is
    // generated from the settings below.
    SpecialRoomTemplates::Register();
    GimmickTemplates::Register();
    // With no loop settings, the level and generator keep whatever special rooms and gimmicks they
    // already had.
    if (loop) {
        level.typeSpecialSettings = loop->typeSpecialSettings;
        level.gemRoom = loop->gemRoom;
        level.finalGemRoom = loop->finalGemRoom;
        level.tutorialRoom = loop->tutorialRoom;
        level.oreRoom = loop->oreRoom;
        generator.gimmicksData = loop->gimmicksData.Resolved();
    }
    // The listeners outlive this call, so they keep handles. Level and generator come in as
    // references and start out valid, while the spawner and player handles may be empty from the
    // beginning.
    engine::Handle<LevelManager> lm(&level);
    engine::Handle<RoomGenerator> rg(&generator);
    engine::Handle<EnemySpawner> sp(spawner);
    engine::Handle<Player> pl(player);

    // The rooms' spawn requests come before the floor's own creatures: they
    // need the player as their target from the start.
    if (spawner && player && !spawner->defaultTarget) spawner->defaultTarget = player->transform();

    CaveHazards hazards;
    hazards.meter = AddColdMeter(wiring, hud);
    hazards.lava = AddLava(wiring);
    engine::Handle<FrozenMeter> meter(hazards.meter);
    engine::Handle<LavaErruption> lava(hazards.lava);

    // A won room opens the exit through the floor loop.
    Listen(wiring, "OnRoomExitOpen", [lm] { if (lm) lm->ExitOpen(); });
    // Room failures, gas, cold and lava all cost the player one hit.
    Listen(wiring, "OnHazardHit", [pl] { if (pl) pl->OnAttackedDefault(); });
    // This stops the player alone. The game-wide freeze uses other channels, where the cave scene
    // also stops the creatures and the countdown.
    Listen(wiring, "OnTrapFreezePlayer", [pl] { if (pl) pl->OnFreeze(); });
    Listen(wiring, "OnTrapUnfreezePlayer", [pl] { if (pl) pl->OnUnfreeze(); });
    Listen(wiring, "OnUpdateLighting", [rg] { if (rg) rg->UpdateLightingOverTime(); });
    // The spawn requests of the ambush and stealth rooms.
    ListenTyped<EnemySpawnGameEventListener, EnemySpawnGameEvent>(
        wiring, "OnSpawnGhosts", [sp](EnemySpawnData d) { if (sp) sp->SpawnEnemies(d); });
    // Both spawn channels end in SpawnEnemies; the type of the payload picks the overload.
    ListenTyped<ManualEnemySpawnGameEventListener, ManualEnemySpawnGameEvent>(
        wiring, "OnManualSpawnEnemy", [sp](ManualEnemySpawnData d) { if (sp) sp->SpawnEnemies(d); });
    // Heat warms the cold meter; each floor tells it whether it is special.
    ListenTyped<IntGameEventListener, IntEvent>(wiring, "GenerateHeat", [meter](int amount) {
        if (meter) meter->GenerateHeat(amount);
    });
    // The cave scene has its own listener on this channel for the exit, lever and creatures; this
    // one concerns only the meter.
    Listen(wiring, "OnFinishGeneration", [meter] { if (meter) meter->NewLevel(); });
    // A reset or a floor's end clears the lava; a reset also lets a player
    // stopped by a ghost move again.
    BoolVariable* canMove = Asset<BoolVariable>("CanPlayerMove");
    // The movement flag is a shared asset that outlasts a floor, so a retry in the middle of a
    // ghost's hold would otherwise begin with the player unable to move.
    Listen(wiring, "OnLevelReset", [lava, canMove] {
        if (lava) lava->CancelEruption();
        if (canMove) canMove->SetValue(true);
    });
    Listen(wiring, "OnLevelEnd", [lava] { if (lava) lava->CancelEruption(); });
    // The game's freeze holds the eruptions where they are.
    Listen(wiring, "OnGameFreeze", [lava] { if (lava) lava->PauseEruption(); });
    // Pausing and resuming are kept apart from cancelling, so an eruption caught by a freeze goes
    // on afterwards instead of being lost.
    Listen(wiring, "OnGameUnfreeze", [lava] { if (lava) lava->ResumeEruption(); });
    return hazards;
}

}  // namespace game
