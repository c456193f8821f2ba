#pragma once
// A creature test floor: a 16 x 16 grid with a baked mesh, the stand-in
// target, types built in code and creatures made from the real template.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/Debug/StandInTarget.h"
#include "game/Enemy/Enemy.h"
#include "game/Enemy/EnemyAI.h"
#include "game/Enemy/EnemyAttributesScriptableObject.h"
#include "game/Enemy/EnemyMovement.h"
#include "game/Loot/LootTableScriptableObject.h"
#include "game/Managers/LevelManager.h"
#include "game/Scenes/CreatureTestFloor.h"
#include "game/Templates/CreatureTemplates.h"
#include "game/Variables/IntVariable.h"
#include "support/TestWorld.h"

namespace creature_test {

using engine::Vector3;
using game::Enemy;
using game::EnemyAttributesScriptableObject;
using game::EnemyStates;
using Attr = game::EnemyAttributesScriptableObject;

// A loot table that counts its rolls and drops nothing.
class CountingLoot : public game::LootTableScriptableObject {
public:
    int rolls = 0;
    LootDictionary GenerateLoot() override {
        ++rolls;
        return {};
    }
};

class CreatureFixture : public testing_support::TestWorld {
protected:
    std::vector<std::unique_ptr<engine::DataAsset>> owned;
    game::StandInTarget* target = nullptr;

    explicit CreatureFixture(std::vector<engine::Vector2Int> walls = {}) {
        game::CreatureTestFloor::InstallGrid(16, 16, walls, {2, 2});
        target = game::CreatureTestFloor::CreateTarget(Cell(12, 12));
    }

    static Vector3 Cell(int x, int y) { return game::LevelManager::GetWorldPosition(x, y); }

    template <class T>
    T* Own() {
        auto p = std::make_unique<T>();
        T* raw = p.get();
        owned.push_back(std::move(p));
        return raw;
    }

    // A walker that stands idle, sees nothing through walls and has no loot.
    Attr* Type() {
        auto* a = Own<Attr>();
        a->name = "Test Creature";
        a->agentType = "EnemyWalk";
        a->passiveBehaviour = Attr::PassiveBehaviour::Idle;
        a->targetObstructions = engine::LayerMask(1 << engine::Layers::Walls);
        a->killCount = Own<game::IntVariable>();
        a->targetKillCount = 100;  // a completed codex entry stops noticing the player
        return a;
    }

    Enemy* Spawn(Attr* type, Vector3 at, float yaw = 0) {
        engine::GameObject* go =
            world().Instantiate(game::CreatureTemplates::Enemy(), at, engine::Quaternion::Euler(0, yaw, 0));
        Enemy* e = go->GetComponent<Enemy>();
        e->Init(type, target->transform());
        return e;
    }

    void PlaceTarget(Vector3 at) { target->transform()->SetPosition(at); }
    static bool Gone(Enemy* e) { return !e || e->gameObject()->IsDestroyPending(); }
};

}  // namespace creature_test
