#pragma once
// The codex's creature grid, ordered by cave, then sort order, then name.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace game {

class EnemyAttributesScriptableObject;
class EnemyFrame;
class EnemyPopup;

class EnemyFrameManager : public engine::Behaviour {
public:
    std::vector<EnemyAttributesScriptableObject*> enemies;
    std::vector<engine::Handle<EnemyFrame>> enemyFrames;
    engine::Handle<EnemyPopup> enemyPopup;
    engine::Template enemyFrameTemplate;
    engine::Handle<engine::Transform> enemyFrameRoot;

    // The creatures of the attributes folder in codex order.
    static std::vector<EnemyAttributesScriptableObject*> LoadEnemies();
    // Builds the frames (run when the screen is built).
    void DebugSetFrames();
    void Refresh();

    void Awake() override { enemies = LoadEnemies(); }
};

}  // namespace game
