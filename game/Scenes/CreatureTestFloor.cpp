#include "game/Scenes/CreatureTestFloor.h"

#include "game/Generation/CellSync.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/Debug/StandInTarget.h"
#include "game/Audio/AudioManager.h"
#include "game/Enemy/Bugs.h"
#include "game/Enemy/EnemySpawnRatesScriptableObject.h"
#include "game/Enemy/EnemySpawner.h"
#include "game/Events/GameEvent.h"
#include "game/Events/GameEventListener.h"
#include "game/Generation/CaveDataScriptableObject.h"
#include "game/Generation/Cell.h"
#include "game/Templates/CreatureTemplates.h"
#include "game/Variables/Vector3Variable.h"
#include "game/Managers/LevelManager.h"

namespace game {

using engine::Vector2Int;
using engine::Vector3;

void CreatureTestFloor::InstallGrid(int width, int height, const std::vector<Vector2Int>& walls, Vector2Int entrance) {
    LevelManager::NewGrid(width, height);
    auto setWall = [](int x, int y) {
        // Get yields null outside the grid, so a stray position is ignored here, whereas At is
        // used only where the loops guarantee the range.
        if (Cell* c = LevelManager::LevelGrid.Get(x, y)) c->Type = Cell::Types::Wall;
    };
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            // Every cell is reset to floor before the border test, so the order of these two lines
            // decides that the border ends up as wall.
            LevelManager::LevelGrid.At(x, y).Type = Cell::Types::Floor;
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1) setWall(x, y);
        }
    // Inner walls go in after the whole floor pass, which would otherwise turn them back into
    // ground. Positions outside the grid are skipped, and one on the border changes nothing.
    for (Vector2Int w : walls)
        if (LevelManager::IsInGrid(w.x, w.y)) setWall(w.x, w.y);
    // An entrance outside the grid leaves the static pointer null. Only the cell's Tile is marked,
    // not its Type, so an entrance placed on a wall would stay a wall.
    LevelManager::entrance = LevelManager::LevelGrid.Get(entrance.x, entrance.y);
    if (LevelManager::entrance) LevelManager::entrance->Tile = Cell::Tiles::Entrance;

    // Walls and floor reach physics and navigation the way a built floor's do.
    CellSync::InstallPhysics();
    CellSync::InstallNavSources();
    // Baking comes last because it works from the sources just installed; walls changed afterwards
    // need a new bake.
    engine::NavMesh::Bake();
}

StandInTarget* CreatureTestFloor::CreateTarget(Vector3 at) {
    // Name, layer and tag are all set to the player's, so code that looks for the player by any of
    // them finds this object.
    engine::GameObject* go = engine::GameObject::Create("Player");
    go->layer = engine::Layers::Player;
    go->tag = "Player";
    go->transform()->SetPosition(at);
    auto* target = go->AddComponent<StandInTarget>();
    // A standing body: shots fly at about a unit's height.
    auto* col = go->AddComponent<engine::BoxCollider>();
    // Two units high with its centre at 1, the box reaches from the ground to height 2, so a shot
    // flying at height 1 meets its middle.
    col->size = Vector3{0.8f, 2, 0.8f};
    col->center = Vector3{0, 1, 0};
    // Kinematic, so collisions and gravity do not push the target off the path its own script
    // gives it.
    go->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = "Player";
    sprite->sortingOrder = 10;
    return target;
}

CreatureTestFloor::Floor CreatureTestFloor::Build() {
    Floor floor;
    // Wired as a scene is: every object wakes once its fields are set.
    engine::World::Get().BeginDeferAwake();
    // On 16 by 16 the border takes 60 of the 256 cells. The five inner walls bring that to 65,
    // leaving 191 open cells, the entrance at (2, 2) among them.
    InstallGrid(16, 16, {{5, 5}, {5, 6}, {5, 7}, {10, 9}, {11, 9}}, {2, 2});
    auto& reg = engine::AssetRegistry::Get();
    LevelManager::CaveVariant = LevelManager::CaveVariants::Default;
    LevelManager::CaveData = reg.Find<CaveDataScriptableObject>("Cave Data Default");
    // An audio manager left from an earlier scene is reused; a second one is not made.
    if (!AudioManager::Instance()) AudioManager::CreateDefault(engine::GameObject::Create("AudioManager"));

    // Seen from straight above, the whole floor in view.
    engine::GameObject* camGo = engine::GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    // Cells run from 0 to 15, so their middle is 7.5: cell 8 moved back by half a unit on both
    // axes.
    camGo->transform()->SetPosition(LevelManager::GetWorldPosition(8, 8) + Vector3{-0.5f, 20, -0.5f});
    camGo->transform()->SetRotation(engine::Quaternion::Euler(90, 0, 0));
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    // This is half the visible height, so 17 units are in view: the 16 cells, at one unit each,
    // and half a unit to spare at either edge.
    cam->orthographicSize = 8.5f;

    // Walls and ground drawn as flat cells.
    for (int x = 0; x < LevelManager::xLength; ++x)
        for (int y = 0; y < LevelManager::yLength; ++y) {
            bool wall = LevelManager::LevelGrid.At(x, y).Type == Cell::Types::Wall;
            engine::GameObject* g = engine::GameObject::Create(wall ? "Wall" : "Ground");
            g->transform()->SetPosition(LevelManager::GetWorldPosition(x, y));
            auto* mr = g->AddComponent<engine::MeshRenderer>();
            // Walls draw over ground, and the target's order of 10 puts it above both.
            mr->sortingOrder = wall ? -5 : -10;
            mr->material().SetMainColor(wall ? engine::Color{0.32f, 0.27f, 0.24f, 1} : engine::Color{0.13f, 0.12f, 0.11f, 1});
        }

    floor.target = CreateTarget(LevelManager::GetWorldPosition(8, 8));
    floor.target->loopRadius = 3;
    floor.target->positionVariable = reg.Find<Vector3Variable>("PlayerPosition");
    // The shot's hit on the player reaches the stand-in as a hit.
    if (auto* hitChannel = reg.Find<GameEvent>("OnProjectileDamagePlayer")) {
        auto* l = engine::GameObject::Create("Listener OnProjectileDamagePlayer")->AddComponent<GameEventListener>();
        l->Event = hitChannel;
        StandInTarget* t = floor.target;
        l->Response = [t] { t->OnAttackedDefault(); };
    }

    engine::GameObject* spawnerGo = engine::World::Get().Instantiate(CreatureTemplates::EnemySpawner());
    floor.spawner = spawnerGo->GetComponent<EnemySpawner>();
    // Set before the delayed call below spawns anything, so each creature has someone to chase
    // from its first moment.
    floor.spawner->defaultTarget = floor.target->transform();
    floor.spawner->distanceFromSpawn = 2;

    // A bug on the face of the top border wall, away from the target's loop.
    if (LevelManager::CaveData && !LevelManager::CaveData->bugs.empty()) {
        // Row 15 is the top border. Half a unit back along z moves from the middle of that wall to
        // its inner face, and the half turn about y makes the bug face into the floor.
        Vector3 face = LevelManager::GetWorldPosition(3, 15) + Vector3{0, 0, -0.5f};
        engine::GameObject* bugGo =
            engine::World::Get().Instantiate(CreatureTemplates::Bug(), face, engine::Quaternion::Euler(0, 180, 0));
        floor.bug = bugGo->GetComponent<Bugs>();
        floor.bug->playerPosition = floor.target->positionVariable;
    }
    engine::World::Get().EndDeferAwake();
    // Creatures and the bug start on the first frame, once everything is awake.
    EnemySpawner* spawner = floor.spawner;
    // Stays null when the cave data is absent or lists no bugs; the delayed call tests for that.
    Bugs* bug = floor.bug;
    // Spawns one creature for each entry of the spawn rates, whatever its rate, so every listed
    // kind appears. The cave data is read again when the call runs, not captured now.
    spawner->Invoke("StartTestFloor", 0, [spawner, bug] {
        CaveDataScriptableObject* cave = LevelManager::CaveData;
        if (cave && cave->enemySpawnRates)
            for (const auto& s : cave->enemySpawnRates->spawnRates) spawner->SpawnEnemies(1, s.attributes);
        if (bug && cave && !cave->bugs.empty()) bug->Init(cave->bugs[0], true);
    });
    return floor;
}

}  // namespace game
