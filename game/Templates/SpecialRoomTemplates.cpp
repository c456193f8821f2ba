/*
 * Fills the template registry with one builder function per special room, plus the bomb, ambush
 * spawner and ghost extra that rooms refer to by template. A builder gets a root object, adds the
 * room's component, fills its fields with assets looked up by name, and hangs sprites, buttons and
 * particles below it as children. Control then arrives through events: listener children each
 * answer one channel and call the component through a handle that is tested first. The builders
 * only wire things; a room's own setup runs when OnFinishGeneration is raised. Register has to run
 * before a room is built, since builders look up other templates while they run.
 */
#include "game/Templates/SpecialRoomTemplates.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Enemy/EnemyAttributesScriptableObject.h"
#include "game/Events/EnemyGameEvent.h"
#include "game/Events/EnemyGameEventListener.h"
#include "game/Events/EnemySpawnGameEvent.h"
#include "game/Events/GameEvent.h"
#include "game/Events/GameEventListener.h"
#include "game/Events/ManualEnemySpawnGameEvent.h"
#include "game/Events/TileDestroyGameEvent.h"
#include "game/Events/TileDestroyGameEventListener.h"
#include "game/Events/Vector3Event.h"
#include "game/Generation/ChestData.h"
#include "game/Generation/SpecialRooms/AmbushRoom.h"
#include "game/Generation/SpecialRooms/AmbushSpawner.h"
#include "game/Generation/SpecialRooms/BombObject.h"
#include "game/Generation/SpecialRooms/BombRoom.h"
#include "game/Generation/SpecialRooms/GemRoom.h"
#include "game/Generation/SpecialRooms/MemoryButton.h"
#include "game/Generation/SpecialRooms/MemoryRoom.h"
#include "game/Generation/SpecialRooms/StealthGhost.h"
#include "game/Generation/SpecialRooms/StealthRoom.h"
#include "game/Generation/SpecialRooms/TutorialRoom.h"
#include "game/Generation/TileScriptableObject.h"
#include "game/Loot/LootTableScriptableObject.h"
#include "game/Templates/CaveTemplates.h"
#include "game/Templates/TemplateRegistry.h"
#include "game/Tiles/TileChest.h"
#include "game/Tiles/TileDestroyable.h"
#include "game/Tiles/TileInteractable.h"
#include "game/Tiles/TileVoidEntrance.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Saving/GameData.h"
#include "game/Tiles/Torch.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"

namespace game {

bool SpecialRoomTemplates::IsRoomTemplate(const std::string& name) {
    // Rooms only: Bomb, AmbushSpawner and StealthGhost are registered too, yet give false here
    // because rooms place them. The comparison is exact, so "GemRoom" matches and "gemroom" does
    // not. A new room kind needs an entry here as well as in Register.
    for (const char* n : {BombRoom, MemoryRoom, StealthRoom, AmbushRoom, GemRoom, FinalGemRoom, TutorialRoom})
        if (name == n) return true;
    return false;
}

namespace {

template <class T>
T* Asset(const char* name) {
    // The type and the name together select the asset, so the same string with another T is a
    // different request. The result can be null; the builders mostly store it straight into a
    // field, while BuildStealthRoom tests it first.
    return engine::AssetRegistry::Get().Find<T>(name);
}

// Parenting at creation makes the position relative to the room, so a layout holds wherever the
// root is placed. Without a position the child sits on the root's origin.
engine::GameObject* Child(engine::GameObject& parent, const char* name, engine::Vector3 local = {}) {
    engine::GameObject* go = engine::GameObject::Create(name, parent.transform());
    go->transform()->localPosition = local;
    return go;
}

// The order argument decides what covers what when sprites share a spot. The values form one scale
// across all builders: floor -27, void entrance 6, buttons 8, bomb body 11, icons 14. Pick a new
// value against that scale, not just against its neighbours.
engine::SpriteRenderer* Sprite(engine::GameObject& go, const char* sprite, int order, engine::Vector2 size) {
    auto* r = go.AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprite{sprite};
    r->sortingOrder = order;
    r->size = size;
    r->lit = true;
    return r;
}

// The room's own floor over its block, under everything on it.
void Floor(engine::GameObject& root, const char* sprite, int size) {
    Sprite(*Child(root, "Floor"), sprite, -27, {static_cast<float>(size), static_cast<float>(size)});
}

// A listener of the room's template: a child answering one channel.
void Listen(engine::GameObject& root, const char* channel, std::function<void()> response) {
    // The joined string is a temporary that lives until the end of this statement, so its c_str()
    // is valid for the whole Child call. The channel "OnBombFail" gives a child named "On
    // OnBombFail".
    engine::GameObject* go = Child(root, (std::string("On ") + channel).c_str());
    auto* l = go->AddComponent<GameEventListener>();
    l->Event = Asset<GameEvent>(channel);
    l->Response = std::move(response);
}

// Same wiring as Listen, for channels that carry the destroyed tile's data. Listener and event
// types have to agree, which is why each payload has its own helper.
void ListenTile(engine::GameObject& root, const char* channel, std::function<void(TileDestroyedData)> response) {
    engine::GameObject* go = Child(root, (std::string("On ") + channel).c_str());
    auto* l = go->AddComponent<TileDestroyGameEventListener>();
    l->Event = Asset<TileDestroyGameEvent>(channel);
    l->Response = std::move(response);
}

// The enemy pointer is handed on as it comes, so a response that reads it has to allow for null.
void ListenEnemy(engine::GameObject& root, const char* channel, std::function<void(Enemy*)> response) {
    engine::GameObject* go = Child(root, (std::string("On ") + channel).c_str());
    auto* l = go->AddComponent<EnemyGameEventListener>();
    l->Event = Asset<EnemyGameEvent>(channel);
    l->Response = std::move(response);
}

// Both an empty result and the key itself count as a missing translation. If "room.bomb.time"
// comes back unchanged, the caller gets "Time: {0}" with the placeholder still in it, ready to be
// filled later.
std::string Text(const char* key, const char* fallback) {
    std::string s = engine::Localization::Get().GetString("rooms", key, {});
    return s.empty() || s == key ? fallback : s;
}

// A usable button on the room's floor: the use key reaches `onUse`.
MemoryButton* Button(engine::GameObject& root, const char* name, const char* sprite, engine::Vector3 at, engine::Color colour,
                     std::function<void(MemoryButton*)> onUse) {
    engine::GameObject* go = Child(root, name, at);
    go->layer = engine::Layers::Environment;
    auto* box = go->AddComponent<engine::BoxCollider>();
    // The 0.8 by 0.8 footprint equals the sprite's size below, so the usable area is what the
    // player sees. Change both together.
    box->size = {0.8f, 1, 0.8f};
    box->isTrigger = true;
    auto* renderer = Sprite(*go, sprite, 8, {0.8f, 0.8f});
    auto* use = go->AddComponent<TileInteractable>();
    auto* button = go->AddComponent<MemoryButton>();
    button->meshRenderer = renderer;
    button->interactable = use;
    button->buttonColor = colour;
    // The callback is stored on a component of the same object, so it holds a handle to the button
    // and not a bare pointer. A button that is gone or disabled swallows the use and onUse is not
    // called.
    engine::Handle<MemoryButton> self(button);
    use->onInteract = [self, onUse] {
        if (self && self->IsEnabled()) onUse(self.Get());
    };
    // Buttons start switched off and no builder here turns them on; that is left to the room, so a
    // press cannot start anything before the room is ready.
    use->Interactable = false;
    return button;
}

engine::Text* Label(engine::GameObject& canvas, const char* name, engine::Vector3 at) {
    engine::GameObject* go = Child(canvas, name, at);
    auto* t = go->AddComponent<engine::Text>();
    // The labels hang on a world-space canvas, so the size is in the scale of the room, not in
    // screen pixels.
    t->fontSize = 0.6f;
    return t;
}

// BombObject sits on the root and directs the parts, while the thing that can be broken is the
// child Body. That split lets the body be hit, hidden or removed without taking the listeners and
// icons on the root with it.
void BuildBomb(engine::GameObject& root) {
    auto* bomb = root.AddComponent<BombObject>();
    bomb->rockTileData = Asset<TileScriptableObject>("Tile BombRock");
    bomb->totalBombCount = Asset<IntVariable>("TotalBombCount");
    bomb->tickingSound = Asset<AudioEventSO>("BombTicking");
    bomb->explodeSound = Asset<AudioEventSO>("BombExplode");
    bomb->failSound = Asset<AudioEventSO>("BombFail");
    // The body: a destroyable tile of its own, reported on the bomb channel;
    // the root carries none, so the rock takes the hits until it breaks.
    engine::GameObject* body = Child(root, "Body");
    body->layer = engine::Layers::Environment;
    auto* box = body->AddComponent<engine::BoxCollider>();
    auto* renderer = Sprite(*body, "Bomb", 11, {0.8f, 0.8f});
    auto* tile = body->AddComponent<TileDestroyable>();
    tile->isOverwrite = true;
    tile->col = box;
    tile->meshRenderer = renderer;
    tile->model = body;
    tile->tileData = Asset<TileScriptableObject>("Tile Bomb");
    // The shared block is created per bomb and must exist before the next line writes into it.
    // Giving it OnBombDestroyed as its event is what separates a broken bomb from ordinary tiles,
    // which are heard on OnTileDestroyed below.
    tile->shared = std::make_shared<TileDestroyable::Shared>();
    tile->shared->tileDestroyedEvent = Asset<TileDestroyGameEvent>("OnBombDestroyed");
    bomb->bombObject = body;
    bomb->bombIcon = Sprite(*Child(root, "BombIcon", {0, 0.6f, 0}), "circle:#ff3020:#000000", 14, {0.45f, 0.45f});
    // Both icons occupy the same spot with the same order, so only one should be active at a time.
    // The pickaxe is switched off at the end of its setup, which leaves the bomb icon showing at
    // first.
    engine::GameObject* pick = Child(root, "PickaxeIcon", {0, 0.6f, 0});
    bomb->pickaxeIcon = Sprite(*pick, "Pickaxe", 14, {0.5f, 0.5f});
    pick->SetActive(false);
    auto* primed = Child(root, "Primed")->AddComponent<engine::ParticleSystem>();
    primed->startColor = engine::Color{1, 0.4f, 0.1f, 1};
    primed->emission.rateOverTime = 6;
    bomb->primedParticles = primed;
    auto* fail = Child(root, "Fail")->AddComponent<engine::ParticleSystem>();
    // Unlike the steady primed particles, this is a single burst of 30 that neither repeats nor
    // starts by itself; it waits until it is played.
    fail->loop = false;
    fail->playOnAwake = false;
    fail->emission.burstCount = 30;
    bomb->failParticles = fail;
    engine::Handle<BombObject> b(bomb);
    Listen(root, "OnFinishGeneration", [b] { if (b) b->Init(); });
    // Channels are found by name, so every bomb built here listens to the same ones. The tile data
    // goes along with the call because the event alone does not say which bomb or rock it
    // concerns.
    ListenTile(root, "OnTileDestroyed", [b](TileDestroyedData d) { if (b) b->OnTileDestroy(d); });
    ListenTile(root, "OnBombDestroyed", [b](TileDestroyedData d) { if (b) b->OnBombDestroy(d); });
    // BuildBombRoom gives these same two events to the room. Raising one reaches the bombs without
    // the room needing a pointer to any of them.
    Listen(root, "OnBombFail", [b] { if (b) b->OnFail(); });
    Listen(root, "OnBombHalf", [b] { if (b) b->IncreaseShake(); });
}

void BuildBombRoom(engine::GameObject& root) {
    auto* room = root.AddComponent<game::BombRoom>();
    Floor(root, "square:#5a3030:#3a2020", 8);
    // The lookup happens while the room is being built, not when Register runs, so the order of
    // the registrations does not matter as long as all are done by then.
    room->bombObject = TemplateRegistry::Find(SpecialRoomTemplates::Bomb);
    room->onExitOpen = Asset<GameEvent>("OnRoomExitOpen");
    room->gameEnd = Asset<GameEvent>("PlayerGameEnd");
    room->onBombFail = Asset<GameEvent>("OnBombFail");
    room->onBombHalf = Asset<GameEvent>("OnBombHalf");
    room->hideTargetIndicator = Asset<BoolVariable>("HideTargetIndicator");
    room->maxBombCount = 3;
    room->timerText = Text("room.bomb.time", "Time: {0}");
    room->countText = Text("room.bomb.count", "{0}/{1}");
    // The canvas is lifted 0.1 above the floor, with the time one unit to one side of the centre
    // and the count one unit to the other.
    engine::GameObject* labels = Child(root, "Labels", {0, 0.1f, 0});
    auto* canvas = labels->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::WorldSpace;
    room->bombTimerText = Label(*labels, "Time", {0, 0, 1});
    room->bombCountText = Label(*labels, "Count", {0, 0, -1});
    engine::Handle<game::BombRoom> r(room);
    Listen(root, "OnFinishGeneration", [r] { if (r) r->Setup(); });
    // The bombs listen on this channel too, so one destroyed bomb notifies both its own kind and
    // the room.
    ListenTile(root, "OnBombDestroyed", [r](TileDestroyedData d) { if (r) r->OnBombDestroyed(d); });
    // The game's freeze holds the countdown.
    Listen(root, "OnGameFreeze", [r] { if (r) r->ToggleFreeze(true); });
    Listen(root, "OnGameUnfreeze", [r] { if (r) r->ToggleFreeze(false); });
}

// The room is laid out along z: pedestal at -3, colour buttons at 0.5, signal at 3 and torches at
// 4.5. The floor is 10 wide and so reaches 5 from the centre, which keeps the torches just inside
// it.
void BuildMemoryRoom(engine::GameObject& root) {
    auto* room = root.AddComponent<game::MemoryRoom>();
    Floor(root, "square:#303a5a:#1c2238", 10);
    room->onTakeDamage = Asset<GameEvent>("OnHazardHit");
    room->onExitOpen = Asset<GameEvent>("OnRoomExitOpen");
    room->onUpdateTargetPosition = Asset<Vector3Event>("OnUpdateTargetPosition");
    room->hideTargetIndicator = Asset<BoolVariable>("HideTargetIndicator");
    engine::Handle<game::MemoryRoom> r(room);
    room->startButton = Button(root, "Pedestal", "hexagon:#b0a090:#403830", {0, 0, -3}, {1, 1, 1, 1},
                               [r](MemoryButton*) { if (r) r->ClickStart(); });
    // Each row states its colour twice, once in the sprite string and once as fractions for
    // buttonColor. For the first, e0 is 224 and 224/255 is 0.88, while 30 is 48 and 48/255 is
    // 0.19. Edit both, or the button and its signal colour drift apart.
    const struct {
        const char* sprite;
        engine::Color colour;
        float x;
    } colours[4] = {{"circle:#e03030:#400000", {0.88f, 0.19f, 0.19f, 1}, -3},
                    {"circle:#30c040:#004010", {0.19f, 0.75f, 0.25f, 1}, -1},
                    {"circle:#3060e0:#001040", {0.19f, 0.38f, 0.88f, 1}, 1},
                    {"circle:#f0d020:#403000", {0.94f, 0.82f, 0.13f, 1}, 3}};
    // The buttons enter the list from left to right. They all share one object name, so the
    // pointer passed to ClickButton is what tells them apart.
    for (const auto& c : colours)
        room->buttons.emplace_back(Button(root, "Button", c.sprite, {c.x, 0, 0.5f}, c.colour,
                                          [r](MemoryButton* b) { if (r) r->ClickButton(b); }));
    engine::GameObject* main = Child(root, "SignalLight", {0, 0, 3});
    // Light, rim and status mark are stacked on one spot with orders 9, 10 and 15. The rim is 1.6
    // wide against 1.2 for the light, so it shows around the edge, and the mark lies over both.
    room->memoryLightMain = Sprite(*main, "circle:#ffffff:#808080", 9, {1.2f, 1.2f});
    room->memoryLightRim = Sprite(*Child(root, "SignalRim", {0, 0, 3}), "ring:#ffffff", 10, {1.6f, 1.6f});
    room->statusSpriteRenderer = Sprite(*Child(root, "Status", {0, 0, 3}), "Checkmark", 15, {0.8f, 0.8f});
    for (float x : {-3.5f, 0.0f, 3.5f}) {
        engine::GameObject* go = Child(root, "Torch", {x, 0, 4.5f});
        auto* body = Sprite(*go, "Torch", 12, {0.35f, 0.35f});
        auto* torch = go->AddComponent<Torch>();
        torch->meshRenderer = body;
        torch->onLightLevel = 8;
        torch->offLightLevel = 0;
        torch->lightColor = {1, 0.85f, 0.5f, 1};
        torch->updateLighting = Asset<GameEvent>("OnUpdateLighting");
        // The same torch goes into both lists, so the room can address it as a torch or as a light
        // source. A torch added to one list alone would be left out of whatever the room does with
        // the other.
        room->torches.emplace_back(torch);
        room->lightSources.emplace_back(torch);
    }
    Listen(root, "OnFinishGeneration", [r] { if (r) r->Setup(); });
}

void BuildAmbushSpawner(engine::GameObject& root) {
    auto* spawner = root.AddComponent<game::AmbushSpawner>();
    // Three concentric sprites share the centre: emit at order 8, base at 9 and suck at 10. Each
    // has its own field so that the spawner can change them separately.
    spawner->auraBase = Sprite(*Child(root, "AuraBase"), "ring:#c040ff:#300040", 9, {1.4f, 1.4f});
    spawner->auraEmit = Sprite(*Child(root, "AuraEmit"), "circle:#e080ff", 8, {0.9f, 0.9f});
    spawner->auraSuck = Sprite(*Child(root, "AuraSuck"), "ring:#ffffff", 10, {1.8f, 1.8f});
    auto* sparks = Child(root, "Sparks")->AddComponent<engine::ParticleSystem>();
    sparks->loop = false;
    sparks->playOnAwake = false;
    sparks->emission.burstCount = 16;
    sparks->startColor = engine::Color{0.9f, 0.5f, 1, 1};
    spawner->auraSparksParticle = sparks;
    spawner->spawnSound = Asset<AudioEventSO>("AmbushSpawn");
    spawner->buzzSound = Asset<AudioEventSO>("AmbushBuzz");
    spawner->floorNumber = Asset<IntVariable>("FloorNumber");
    spawner->OnManualSpawnEnemy = Asset<ManualEnemySpawnGameEvent>("OnManualSpawnEnemy");
    spawner->spawnData.Count = 2;
    spawner->spawnData.ForceAgro = true;
    spawner->initialDelay = {1, 2};
    spawner->spawnDelay = {3, 5};
    engine::Handle<game::AmbushSpawner> s(spawner);
    // The channel is common to all spawners, so with three of them listening one kill leads to
    // three EnemyKilled calls. The enemy is passed on so that a spawner can tell whether the kill
    // concerns it.
    ListenEnemy(root, "OnEnemyKilled", [s](Enemy* e) { if (s) s->EnemyKilled(e); });
}

void BuildAmbushRoom(engine::GameObject& root) {
    auto* room = root.AddComponent<game::AmbushRoom>();
    Floor(root, "square:#4a2a4a:#2a142a", 8);
    room->ambushSpawnerPrefab = TemplateRegistry::Find(SpecialRoomTemplates::AmbushSpawner);
    // The floor is 8 wide and so reaches 4 from its centre; a distance of 3 measured from there
    // still lies on it. Raise the distance and the floor size together.
    room->spawnerCount = 3;
    room->spawnerDistance = 3;
    room->onExitOpen = Asset<GameEvent>("OnRoomExitOpen");
    room->startAudio = Asset<AudioEventSO>("AmbushStart");
    room->buttonAudio = Asset<AudioEventSO>("RoomButton");
    room->onUpdateTargetPosition = Asset<Vector3Event>("OnUpdateTargetPosition");
    room->hideTargetIndicator = Asset<BoolVariable>("HideTargetIndicator");
    engine::Handle<game::AmbushRoom> r(room);
    // Setup answers the end of generation, but the ambush itself is wired only to this button. Its
    // colour repeats the sprite's: 6a is 106, and 106/255 is 0.42.
    room->startButton = Button(root, "StartButton", "diamond:#ff6a20:#401000", {0, 0, 0}, {1, 0.42f, 0.13f, 1},
                               [r](MemoryButton*) { if (r) r->StartAmbush(); });
    Listen(root, "OnFinishGeneration", [r] { if (r) r->Setup(); });
}

void BuildStealthGhost(engine::GameObject& root) {
    auto* ghost = root.AddComponent<game::StealthGhost>();
    ghost->onRestartLevel = Asset<GameEvent>("OnRetryFloor");
    ghost->onTakeDamage = Asset<GameEvent>("OnHazardHit");
    ghost->canPlayerMove = Asset<BoolVariable>("CanPlayerMove");
    engine::Handle<game::StealthGhost> g(ghost);
    // Its own ghost's sighting fails the room and, a moment later, stops the
    // player and the ghost until the retry.
    ListenEnemy(root, "OnEnemyDetectTarget", [g](Enemy* e) {
        // The channel reports any enemy's sighting and OnDetectPlayer receives them all; only the
        // ghost's own goes further. The handle is tested again because the first call may have
        // removed the ghost. Testing e as well keeps a null enemy from matching a MainScript that
        // is still null.
        if (!g) return;
        g->OnDetectPlayer(e);
        if (g && e && e == g->MainScript) g->OnPlayerDetected();
    });
}

void BuildStealthRoom(engine::GameObject& root) {
    auto* room = root.AddComponent<game::StealthRoom>();
    Floor(root, "square:#20262e:#101418", 6);
    room->OnSpawnEnemies = Asset<EnemySpawnGameEvent>("OnSpawnGhosts");
    room->ghostCount = 4;
    // With the asset missing, the list keeps its previous state and does not gain an entry holding
    // a null pointer.
    if (auto* ghost = Asset<EnemyAttributesScriptableObject>("Enemy Ghost")) room->ghostAttributes = {{ghost, 1}};
    room->ghostExtra = TemplateRegistry::Find(SpecialRoomTemplates::StealthGhost);
    room->onUpdateTargetPosition = Asset<Vector3Event>("OnUpdateTargetPosition");
    engine::Handle<game::StealthRoom> r(room);
    Listen(root, "OnFinishGeneration", [r] { if (r) r->Setup(); });
}

// The step events are handed to the room for it to use. The only channel it listens to here is
// OnFinishGeneration, so its progress does not come in through this wiring.
void BuildTutorialRoom(engine::GameObject& root) {
    auto* room = root.AddComponent<game::TutorialRoom>();
    Floor(root, "square:#2e4a2e:#182818", 8);
    room->OnTutorialMine = Asset<GameEvent>("OnTutorialMine");
    room->OnTutorialAttack = Asset<GameEvent>("OnTutorialAttack");
    room->OnTutorialZoom = Asset<GameEvent>("OnTutorialZoom");
    room->OnTutorialBlast = Asset<GameEvent>("OnTutorialBlast");
    room->OnTutorialEnergise = Asset<GameEvent>("OnTutorialEnergise");
    room->OnTutorialDash = Asset<GameEvent>("OnTutorialDash");
    room->OpenExitEvent = Asset<GameEvent>("OnRoomExitOpen");
    room->OnTutorialRoomStart = Asset<GameEvent>("OnTutorialRoomStart");
    room->OnTutorialRoomEnd = Asset<GameEvent>("OnTutorialRoomEnd");
    room->onUpdateTargetPosition = Asset<Vector3Event>("OnUpdateTargetPosition");
    room->hideTargetIndicator = Asset<BoolVariable>("HideTargetIndicator");
    room->doneTutorialRoom = Asset<BoolVariable>("DoneTutorialRoom");
    engine::Handle<game::TutorialRoom> r(room);
    Listen(root, "OnFinishGeneration", [r] { if (r) r->Setup(); });
}

// The last cave's way out of the game: closed until the void key opens it.
void BuildVoidEntrance(engine::GameObject& root) {
    engine::GameObject* go = Child(root, "VoidEntrance", {0, 0, -2});
    go->layer = engine::Layers::Environment;
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = {1.4f, 1, 1.4f};
    // The two looks are children of the entrance object, so switching between them leaves its
    // collider and component active. Exactly one is active from the start: Closed stays on and
    // Opened is turned off below.
    engine::GameObject* closed = Child(*go, "Closed");
    Sprite(*closed, "circle:#2a1838:#0a0410", 6, {1.4f, 1.4f});
    engine::GameObject* opened = Child(*go, "Opened");
    Sprite(*opened, "circle:#c060ff:#300050", 6, {1.4f, 1.4f});
    opened->SetActive(false);
    auto* entrance = go->AddComponent<TileVoidEntrance>();
    entrance->closedState = closed;
    entrance->openedState = opened;
    entrance->playerInventory = Asset<Inventory>("PlayerInventory");
    entrance->voidKeyItem = Asset<ItemScriptableObject>("Item VoidKey");
    entrance->onVoidEntranceOpened = Asset<GameEvent>("OnVoidEntranceOpened");
    entrance->gameData = Asset<GameData>("GameData");
    entrance->openSfx = Asset<AudioEventSO>("VoidEntranceOpen");
    engine::Handle<TileVoidEntrance> e(entrance);
    // An entrance opened in an earlier run stands open from the floor's start.
    Listen(root, "OnFinishGeneration", [e] { if (e) e->Setup(); });
}

// Serves both gem rooms; they differ in the floor sprite and in whether the void entrance is
// added. Here final is an ordinary parameter name, since C++ reserves the word only in certain
// declarations.
void BuildGemRoom(engine::GameObject& root, const char* floorSprite, bool final) {
    auto* room = root.AddComponent<game::GemRoom>();
    Floor(root, floorSprite, 8);
    room->OnLeverFound = Asset<GameEvent>("OnLeverFound");
    room->hideTargetIndicator = Asset<BoolVariable>("HideTargetIndicator");
    room->openSound = Asset<AudioEventSO>("GrandChestOpen");
    // The chest template belongs to another set, so that set is registered before the lookup. If
    // the template or its TileChest is still not found, the room is built without setting
    // gemChest.
    CaveTemplates::Register();
    if (const engine::Template* chestTemplate = TemplateRegistry::Find(CaveTemplates::Chest)) {
        engine::GameObject* go = engine::World::Get().Instantiate(*chestTemplate, root.transform());
        go->name = "GrandChest";
        // The chest stands at z 1 and the void entrance at z -2, so in the final room they are
        // three units apart, both on a floor that reaches 4 from the centre.
        go->transform()->localPosition = {0, 0, 1};
        go->transform()->localScale = {1.6f, 1.6f, 1.6f};
        if (auto* chest = go->GetComponent<TileChest>()) {
            ChestData grand;
            grand.chestTop = "rounded:#ffe080:#5a3a08";
            grand.chestBottom = "GoldenChest";
            grand.lootTable = Asset<LootTableScriptableObject>("LootTable GoldenChest");
            grand.rarity = ItemScriptableObject::ItemRarities::Legendary;
            chest->Init(grand);
            room->gemChest = chest;
        }
    }
    if (final) BuildVoidEntrance(root);
    engine::Handle<game::GemRoom> r(room);
    // Both calls share one listener so that Setup always comes before SetupRoom. Two separate
    // listeners would depend on the order in which the event reaches them.
    Listen(root, "OnFinishGeneration", [r] {
        if (!r) return;
        r->Setup();
        r->SetupRoom();
    });
}

template <class T>
void Plain(const char* name) {
    TemplateRegistry::Register(engine::Template{name, [](engine::GameObject& root) { root.AddComponent<T>(); }});
}

}  // namespace

void SpecialRoomTemplates::Register() {
    // BombRoom stands for the whole set: if it is present, everything below is taken as
    // registered, and after a reset its absence brings all of it back. Inside this class these
    // names mean the string constants, not the component classes of the same name.
    if (TemplateRegistry::Has(BombRoom)) return;
    TemplateRegistry::Register(engine::Template{Bomb, &BuildBomb});
    TemplateRegistry::Register(engine::Template{AmbushSpawner, &BuildAmbushSpawner});
    TemplateRegistry::Register(engine::Template{StealthGhost, &BuildStealthGhost});
    TemplateRegistry::Register(engine::Template{BombRoom, &BuildBombRoom});
    TemplateRegistry::Register(engine::Template{MemoryRoom, &BuildMemoryRoom});
    TemplateRegistry::Register(engine::Template{AmbushRoom, &BuildAmbushRoom});
    TemplateRegistry::Register(engine::Template{StealthRoom, &BuildStealthRoom});
    TemplateRegistry::Register(engine::Template{TutorialRoom, &BuildTutorialRoom});
    // A builder takes the root and nothing else, so these lambdas supply the floor and the final
    // flag. They capture nothing.
    TemplateRegistry::Register(
        engine::Template{GemRoom, [](engine::GameObject& root) { BuildGemRoom(root, "square:#4a4020:#282010", false); }});
    TemplateRegistry::Register(
        engine::Template{FinalGemRoom, [](engine::GameObject& root) { BuildGemRoom(root, "square:#3a2050:#1c1028", true); }});
}

}  // namespace game
