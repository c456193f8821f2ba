/*
 * Loads the creatures, builds a frame for each and later updates those frames from the unlock
 * flags and kill counts. DebugSetFrames has to come before Refresh, which only walks frames
 * already built. The frames keep pointers to the loaded attributes, so Refresh reads their current
 * values.
 */
#include "game/UI/EnemyFrameManager.h"

#include <algorithm>

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/Enemy/EnemyAttributesScriptableObject.h"
#include "game/UI/EnemyFrame.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"

namespace game {

std::vector<EnemyAttributesScriptableObject*> EnemyFrameManager::LoadEnemies() {
    std::vector<EnemyAttributesScriptableObject*> out;
    // Creatures assigned to no cave or lacking a name are left out of the grid.
    for (auto* e : engine::AssetRegistry::Get().LoadAll<EnemyAttributesScriptableObject>("Scriptable Objects/Enemies/Attributes"))
        if (e->caveVariant != LevelManager::CaveVariants::None && !e->name.empty()) out.push_back(e);
    // Each key counts only when the ones before it tie: within a cave, sort order 1 comes before 2
    // whatever the names. Creatures equal in all three keep their loading order.
    std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) {
        if (a->caveVariant != b->caveVariant) return static_cast<int>(a->caveVariant) < static_cast<int>(b->caveVariant);
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->name < b->name;
    });
    return out;
}

void EnemyFrameManager::DebugSetFrames() {
    enemies = LoadEnemies();
    if (!enemyFrameRoot) return;
    // Clears the old frames first, so building again replaces the grid instead of adding to it.
    // The backward walk keeps the indices valid if children drop out at once.
    for (int i = enemyFrameRoot->childCount() - 1; i >= 0; --i) engine::Destroy(enemyFrameRoot->GetChild(i)->gameObject());
    enemyFrames.clear();
    for (auto* e : enemies) {
        engine::GameObject* go = engine::World::Get().Instantiate(enemyFrameTemplate, enemyFrameRoot.Get());
        auto* frame = go->GetComponent<EnemyFrame>();
        if (!frame) continue;
        frame->Setup(e, enemyPopup.Get());
        enemyFrames.push_back(frame);
    }
}

void EnemyFrameManager::Refresh() {
    for (auto& f : enemyFrames) {
        // Skips frames destroyed since the build and frames that have no creature.
        if (!f || !f->enemyAttributes) continue;
        EnemyAttributesScriptableObject* e = f->enemyAttributes;
        // No unlocked flag: always met. No kill count: never finished.
        bool unlocked = !e->unlocked || e->unlocked->value;
        bool finished = e->killCount && e->ReachedKillCount();
        f->SetState(unlocked, finished);
    }
}

}  // namespace game
