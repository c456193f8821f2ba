/*
 * Assembles a cave run: the HUD and its countdown, the level manager with its generator, the
 * creatures, the player, the special rooms and the pause menu. Named channels are tied to these
 * parts by listener objects under one Wiring parent, whose responses hold handles and test them
 * first, so a channel raised after its target is gone does nothing. Order matters: spawner and
 * player must exist before the special rooms are added, because that step takes both and hangs
 * further listeners on some of the same channels.
 */
#include "game/Scenes/CaveScene.h"

#include "game/Player/Player.h"
#include "game/Scenes/CaveSpecialRooms.h"
#include "game/Scenes/PlayerTestFloorScene.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Achievements/AchievementDatabase.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Events/GameEvent.h"
#include "game/Enemy/Bugs.h"
#include "game/Enemy/Enemy.h"
#include "game/Enemy/EnemySpawner.h"
#include "game/Events/GameEventListener.h"
#include "game/Events/Vector3Event.h"
#include "game/Events/TileDestroyGameEvent.h"
#include "game/Events/TileDestroyGameEventListener.h"
#include "game/Generation/FloorBuilder.h"
#include "game/Templates/CreatureTemplates.h"
#include "game/Generation/RoomGenerator.h"
#include "game/Tiles/TileDestroyable.h"
#include "game/Tiles/TileDestroyedData.h"
#include "game/Tiles/TileExit.h"
#include "game/Tiles/TileLever.h"
#include "game/Tiles/TileVoidEntrance.h"
#include "game/Input/InputTrigger.h"
#include "game/Managers/FloorLoopSettings.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/LevelManager.h"
#include "game/Saving/GameData.h"
#include "game/Skills/SkillSO.h"
#include "game/Unlockables/PotionSO.h"
#include "game/Loot/Inventory.h"
#include "game/Templates/HudTemplate.h"
#include "game/Templates/PersistentManagersTemplate.h"
#include "game/Templates/PickupPopupTemplates.h"
#include "game/Templates/SettingsScreenTemplate.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/Popup.h"
#include "game/UI/ReturnToCampCaller.h"
#include "game/UI/Timer.h"
#include "game/Unlockables/PotionSO.h"
#include "game/UI/UIFactory.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"
#include "game/Variables/Vector3Variable.h"

namespace game {

namespace {
// Looks an asset up by type and exact name. The name strings are the only link between a channel's
// listener and whoever raises it, so renaming an asset means changing every string that asks for
// it.
template <class T>
T* Asset(const char* name) {
    return engine::AssetRegistry::Get().Find<T>(name);
}

// One channel listener per response, as the scene's wiring.
void Listen(engine::Transform* parent, const char* channel, std::function<void()> response) {
    auto* listener = engine::GameObject::Create(std::string("On ") + channel, parent)->AddComponent<GameEventListener>();
    listener->Event = Asset<GameEvent>(channel);
    listener->Response = std::move(response);
}
}  // namespace

void CaveScene::Build() {
    engine::Instantiate(PersistentManagersTemplate::Get());
    GameData* gameData = Asset<GameData>("GameData");
    FloorLoopSettings* loop = Asset<FloorLoopSettings>("FloorLoop");

    // The run's HUD with its listeners; the floor loop holds its countdown.
    const HudTemplate::Hud hud = HudTemplate::AddToCaveScene();
    Timer* timer = hud.timer;

    // The run and floor loop.
    auto* levelGo = engine::GameObject::Create("LevelManager");
    // The generator with its builder, baker, maps, parents and templates.
    auto* generator = RoomGenerator::AddToCaveScene(*levelGo);
    // These three are fallbacks: whatever AddToCaveScene already put on the generator is kept, and
    // only an empty field is filled from the registry.
    if (!generator->floorNumber) generator->floorNumber = Asset<IntVariable>("FloorNumber");
    if (!generator->pirateFeverSkill) generator->pirateFeverSkill = Asset<SkillSO>("Skill pirateFever");
    if (!generator->resourcePotion) generator->resourcePotion = Asset<PotionSO>("ResourcePotion");
    // Null when the generator's building part is of another type. The handle made from it below is
    // then empty, and the exit and bug responses skip their work.
    auto* builder = dynamic_cast<FloorBuilder*>(generator->building);
    auto* level = levelGo->AddComponent<LevelManager>();
    level->roomGenerator = generator;
    level->timer = timer;
    level->gameData = gameData;
    // Without the floor loop asset the level keeps its own defaults for tiles, settings, music and
    // the floor size range.
    if (loop) {
        level->typeTiles = loop->typeTiles;
        level->typeSettings = loop->typeSettings;
        level->caveMusic = loop->caveMusic;
        level->defaultNMin = loop->defaultNMin;
        level->defaultNMax = loop->defaultNMax;
    }
    level->doneTutorialRoom = Asset<BoolVariable>("DoneTutorialRoom");
    level->OnFinishGeneration = Asset<GameEvent>("OnFinishGeneration");
    level->OnLevelEnd = Asset<GameEvent>("OnLevelEnd");
    level->OnLevelReset = Asset<GameEvent>("OnLevelReset");
    level->OnCompleteFloor = Asset<GameEvent>("OnCompleteFloor");
    level->OnLevelStart = Asset<GameEvent>("OnLevelStart");
    // The wiring below listens on this same channel to switch the exit object open, so the level
    // needs no pointer to the exit.
    level->onOpenExit = Asset<GameEvent>("OnOpenExit");
    level->startPosition = Asset<Vector3Variable>("StartPosition");
    level->endPosition = Asset<Vector3Variable>("EndPosition");
    level->leverPosition = Asset<Vector3Variable>("LeverPosition");
    // One shared variable: the lava added by AddSpecialRoomsToCave reads the same asset to know
    // where the player is.
    level->playerPosition = Asset<Vector3Variable>("PlayerPosition");
    // The generator falls back to this same asset, and the cold meter and the lava read it too, so
    // they agree on the current floor.
    level->floorNumber = Asset<IntVariable>("FloorNumber");
    level->onUpdateTargetPosition = Asset<Vector3Event>("OnUpdateTargetPosition");
    level->runCoinCount = Asset<IntVariable>("RunCoinCount");
    level->totalFloorCount = Asset<IntVariable>("TotalFloorCount");
    level->autoPickup = Asset<BoolVariable>("AutoPickup");
    level->hasPlayerTakenDamage = Asset<BoolVariable>("HasPlayerTakenDamage");
    level->voidFarmerSkill = Asset<SkillSO>("Skill voidFarmer");
    level->financeFinderSkill = Asset<SkillSO>("Skill financeFinder");
    level->fortunateCavernsSkill = Asset<SkillSO>("Skill fortunateCaverns");
    level->spelunkersShortcutSkill = Asset<SkillSO>("Skill spelunkersShortcut");

    // Who answers the floor's channels.
    engine::Handle<LevelManager> lm(level);
    engine::Transform* wiring = engine::GameObject::Create("Wiring")->transform();
    // Responses capture handles by value instead of pointers into this function, since they run
    // long after Build has returned and may outlive what they point to.
    engine::Handle<FloorBuilder> fb(builder);
    engine::Handle<RoomGenerator> rg(generator);
    // The creatures: a run starts with none frozen; each floor gets its own.
    Enemy::GlobalEnemiesFrozen = false;
    engine::GameObject* spawnerGo = engine::World::Get().Instantiate(CreatureTemplates::EnemySpawner());
    engine::Handle<EnemySpawner> sp(spawnerGo->GetComponent<EnemySpawner>());
    // Runs once a floor's cells and objects are made. The exit comes first, then the lever, then
    // the creatures, which need a target before they are set up.
    Listen(wiring, "OnFinishGeneration", [fb, rg, sp, lm] {
        // Player placement is answered here as that part lands.
        if (fb && fb->exitObject) {
            // Setup has to come before the toggle, which acts on an exit that is already set up.
            fb->exitObject->Setup();
            // A floor that opened its exit at set-up keeps it open.
            if (lm && lm->IsExitOpen()) fb->exitObject->ToggleState(true);
        }
        // The cast lets through only a real lever; an empty slot or another kind of tile on the
        // floor is passed over.
        if (rg)
            if (auto* lever = dynamic_cast<TileLever*>(rg->leverObject.Get())) lever->Setup();
        if (sp) {
            // A fallback: AddSpecialRoomsToCave normally gives the spawner the player's transform
            // already. The search by name serves only when that target is still empty, and a
            // target that is set is left alone.
            if (!sp->defaultTarget)
                if (engine::GameObject* player = engine::World::Get().Find("Player")) sp->defaultTarget = player->transform();
            sp->SetupEnemies();
        }
    });
    // A retry or a new floor never keeps the last floor's creatures or shots.
    Listen(wiring, "OnLevelReset", [sp] { if (sp) sp->OnLevelReset(); });
    // Every broken tile counts toward the floor's lever.
    auto* tiles = engine::GameObject::Create("On OnTileDestroyed", wiring);
    // The object sleeps while the listener is filled in, so the listener first becomes active with
    // both its channel and its response in place.
    tiles->SetActive(false);
    auto* tileListener = tiles->AddComponent<TileDestroyGameEventListener>();
    tileListener->Event = Asset<TileDestroyGameEvent>("OnTileDestroyed");
    tileListener->Response = [lm](TileDestroyedData data) {
        // The tile's value is read below, so a notice without a tile is dropped and does not
        // count.
        if (!lm || !data.tile) return;
        // The cell's own grid position is preferred. When the notice carries no cell, the position
        // is worked out from where the tile stands in the world.
        lm->OnTileDestroyed(data.tile->TileValue,
                            data.cell ? data.cell->AsVector2() : LevelManager::GetGridPosition(data.tile->transform()->position()));
    };
    tiles->SetActive(true);
    // The player: placed at the entrance when each floor starts.
    engine::Handle<Player> player(AddPlayerToScene());
    Listen(wiring, "OnLevelStart", [player] { if (player) player->StartLevel(); });
    // The game's freeze: every creature and bug stands still, creatures that
    // spawn meanwhile start frozen, the player and the countdown stop.
    engine::Handle<Timer> countdown(timer);
    // One routine serves both directions so that freeze and unfreeze reach the same set of
    // objects. For example, freeze(true) stops the spawner, its living creatures, the bugs, the
    // player and the countdown, and freeze(false) walks the same list to release them. Anything
    // new that must stop with the game belongs here with both branches.
    auto freeze = [sp, fb, player, countdown](bool on) {
        if (sp) {
            // The spawner is told as well as its creatures, because creatures that do not exist
            // yet cannot be reached by the loop below.
            if (on) sp->TimeFreeze();
            else sp->TimeUnfreeze();
            // Creatures are found as direct children of the spawner, so one parented elsewhere
            // would not be stopped here. Children without an Enemy component and dead creatures
            // are skipped.
            for (engine::Transform* child : sp->transform()->children())
                if (auto* e = child->gameObject()->GetComponent<Enemy>(); e && !e->Dead()) {
                    if (on) e->OnGameFreeze();
                    else e->OnGameUnfreeze();
                }
        }
        // Bugs belong to the floor builder and not to the spawner, hence the second loop; entries
        // that are gone or are not Bugs fail the cast.
        if (fb)
            for (auto& b : fb->bugs)
                if (auto* bug = dynamic_cast<Bugs*>(b.Get())) {
                    if (on) bug->OnGameFreeze();
                    else bug->OnGameUnfreeze();
                }
        if (player) player->Freeze(on);
        if (countdown) {
            if (on) countdown->OnGameFreeze();
            else countdown->OnGameUnfreeze();
        }
    };
    // Each listener stores its own copy of the routine, and with it copies of the four handles, so
    // neither depends on this function's locals.
    Listen(wiring, "OnGameFreeze", [freeze] { freeze(true); });
    Listen(wiring, "OnGameUnfreeze", [freeze] { freeze(false); });
    Listen(wiring, "OnExitFound", [lm] { if (lm) lm->FoundExit(); });
    // The lever opens the exit.
    Listen(wiring, "OnLeverFound", [lm, fb] {
        // The exit object learns of the lever first, then the level is told to open the exit. The
        // channel below is a separate path that only switches the object.
        if (fb && fb->exitObject) fb->exitObject->FoundLever();
        if (lm) lm->ExitOpen();
    });
    Listen(wiring, "OnOpenExit", [fb] {
        if (fb && fb->exitObject) fb->exitObject->ToggleState(true);
    });
    // The retry goes through the level manager, which also holds the reset channel that the
    // creature and lava listeners answer.
    Listen(wiring, "OnRetryFloor", [lm] { if (lm) lm->RetryLevel(); });
    Listen(wiring, "OnNuclearStrike", [lm] { if (lm) lm->NuclearExplosion(); });
    Listen(wiring, "DebugSkipFloor", [lm] { if (lm) lm->StartNextLevel(); });
    // Comes after the player and the spawner so both can be passed in. The listeners it adds for
    // OnFinishGeneration, OnLevelReset, OnGameFreeze and OnGameUnfreeze work beside the ones above
    // and do not replace them.
    AddSpecialRoomsToCave(wiring, hud.canvas, loop, *level, *generator, sp.Get(), player.Get());
    // The manager is looked up when the channel is raised, not now, so nothing here depends on
    // which instance exists while the scene is being built.
    Listen(wiring, "PlayerGameEnd", [] { if (auto* gm = GameManager::Instance()) gm->EndGame(); });
    Listen(wiring, "OnFrozenGameEnd", [] { if (auto* gm = GameManager::Instance()) gm->EndGameIce(); });
    // Entering the opened void entrance ends the run with the ending.
    TileVoidEntrance::triggerEnding = [] { if (auto* gm = GameManager::Instance()) gm->TriggerEnding(); };

    // The pause menu: back to the run, or leave it.
    engine::Canvas* pauseCanvas = UIFactory::ScreenCanvas("PauseMenu", 60);
    auto* pause = pauseCanvas->gameObject()->AddComponent<Popup>();
    UIFactory::Group(pauseCanvas->gameObject(), 0);
    pause->freezeTimeScale = true;
    pause->disableInputsWhenOpen = true;
    pause->toggleCursor = true;
    pause->closeOnRetoggle = true;
    auto* panel = UIFactory::Image("Panel", pauseCanvas->transform(), {0, 0}, {800, 700}, {1, 1, 1, 1}, "Panel");
    pause->panelTransform = panel->transform();
    UIFactory::Label("Paused", panel->transform(), {0, 180}, {700, 120}, "Paused", 72);
    engine::Button* resume = UIFactory::Button("Return", panel->transform(), {0, 20}, "Return");
    engine::Button* leave = UIFactory::Button("Quit", panel->transform(), {0, -140}, "Back to camp");
    // Gives keyboard and gamepad users a starting point on the button that resumes the run, not on
    // the one that leaves it.
    pause->firstSelected = resume->gameObject();
    SettingsScreenTemplate::AddToScene(UIFactory::Button("Settings", panel->transform(), {0, -280}, "Settings"));
    engine::Handle<Popup> p(pause);
    ButtonResponse::On(resume, [p] { if (p) p->Hide(); });
    auto* returner = leave->gameObject()->AddComponent<ReturnToCampCaller>();
    // The popup is hidden before the return is triggered, so the run is not left with the menu
    // still open. The caller sits on the button itself, so it is there whenever the button can be
    // pressed.
    ButtonResponse::On(leave, [p, returner] {
        if (p) p->Hide();
        returner->Trigger();
    });
    // The settings input opens and closes it; the close input closes it.
    auto* open = pauseCanvas->gameObject()->AddComponent<InputTrigger>();
    open->inputActive = Asset<BoolVariable>("SettingsInput");
    // Acts as a toggle, but only during a run: outside one the input is ignored, even if the menu
    // happens to be showing.
    open->onActive = [p] {
        if (!p || !GameManager::Ingame) return;
        if (p->IsDisplaying()) p->Hide();
        else p->Display();
    };
    auto* close = pauseCanvas->gameObject()->AddComponent<InputTrigger>();
    close->inputActive = Asset<BoolVariable>("UICloseInput");
    // Unlike the toggle above, this can only close. It does not ask whether a run is going on, so
    // an open menu can still be dismissed then.
    close->onActive = [p] { if (p && p->IsDisplaying()) p->Hide(); };
}

}  // namespace game
