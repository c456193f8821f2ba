#include "game/Scenes/CreatureTestFloor.h"

#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/Debug/StandInTarget.h"
#include "game/Generation/Cell.h"
#include "game/Managers/LevelManager.h"

namespace game {

using engine::Vector2Int;
using engine::Vector3;

void CreatureTestFloor::InstallGrid(int width, int height, const std::vector<Vector2Int>& walls, Vector2Int entrance) {
    LevelManager::LevelGrid = CellGrid(width, height);
    LevelManager::LevelGrid.Fill();
    LevelManager::xLength = width;
    LevelManager::yLength = height;
    LevelManager::xLengthHalf = width / 2;
    LevelManager::yLengthHalf = height / 2;
    std::vector<uint8_t> solid(static_cast<size_t>(width * height), 0);
    std::vector<uint8_t> nav(static_cast<size_t>(width * height), engine::NavWalkable | engine::NavFlyable);
    auto setWall = [&](int x, int y) {
        if (Cell* c = LevelManager::LevelGrid.Get(x, y)) c->Type = Cell::Types::Wall;
        solid[static_cast<size_t>(x + y * width)] = 1;
        nav[static_cast<size_t>(x + y * width)] = engine::NavNone;
    };
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            LevelManager::LevelGrid.At(x, y).Type = Cell::Types::Floor;
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1) setWall(x, y);
        }
    for (Vector2Int w : walls)
        if (LevelManager::IsInGrid(w.x, w.y)) setWall(w.x, w.y);
    LevelManager::entrance = LevelManager::LevelGrid.Get(entrance.x, entrance.y);
    if (LevelManager::entrance) LevelManager::entrance->Tile = Cell::Tiles::Entrance;

    const Vector3 cellZero = LevelManager::GetWorldPosition(0, 0);
    engine::StaticGridDesc pd;
    pd.width = width;
    pd.height = height;
    pd.cellZero = cellZero;
    pd.defaultLayer = engine::Layers::Walls;
    engine::Physics::SetStaticGrid(pd, solid);
    engine::NavGridDesc nd;
    nd.width = width;
    nd.height = height;
    nd.cellZero = cellZero;
    engine::NavMesh::SetSourceGrid(nd, nav);
    engine::NavMesh::Bake();
    LevelManager::statics.samplePosition = [](Vector3 p) {
        engine::NavMeshHit hit;
        return engine::NavMesh::SamplePosition(p, hit, 1) ? hit.position : p;
    };
}

StandInTarget* CreatureTestFloor::CreateTarget(Vector3 at) {
    engine::GameObject* go = engine::GameObject::Create("Player");
    go->layer = engine::Layers::Player;
    go->tag = "Player";
    go->transform()->SetPosition(at);
    auto* target = go->AddComponent<StandInTarget>();
    auto* col = go->AddComponent<engine::SphereCollider>();
    col->radius = 0.4f;
    go->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = "shape:#3a7bd5";
    sprite->sortingOrder = 10;
    return target;
}

void CreatureTestFloor::Build() {
    InstallGrid(16, 16, {{5, 5}, {5, 6}, {5, 7}, {10, 9}, {11, 9}}, {2, 2});
    StandInTarget* target = CreateTarget(LevelManager::GetWorldPosition(8, 8));
    target->loopRadius = 3;
}

}  // namespace game
