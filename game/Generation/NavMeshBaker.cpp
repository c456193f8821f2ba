/*
 * Bakes the walking and flying meshes for a new floor and refreshes either one later, blocking or
 * in the background.
 */
#include "game/Generation/NavMeshBaker.h"

#include "engine/scene/Transform.h"
#include "game/Generation/CellSync.h"
#include "game/Managers/LevelManager.h"

namespace game {

void NavMeshBaker::Init() {
    engine::NavMesh::RemoveAllData();
    // LevelManager must already hold this floor's lengths; the grid's y runs along world z.
    size = {static_cast<float>(LevelManager::xLength), 1, static_cast<float>(LevelManager::yLength)};
    bounds = engine::Bounds(transform()->position(), size);
    CellSync::InstallNavSources();
    engine::NavMesh::SetSurfaceLayerMask(surfaceWalk.agentTypeID, surfaceWalk.layerMask);
    engine::NavMesh::SetSurfaceLayerMask(surfaceFly.agentTypeID, surfaceFly.layerMask);
    dataWalk.reset();
    dataFly.reset();
    // A full bake discards background rebuilds begun on an earlier floor.
    engine::NavMesh::Bake();
}

void NavMeshBaker::UpdateNavMesh(bool async, const Surface& surface) {
    engine::NavMesh::SetSurfaceLayerMask(surface.agentTypeID, surface.layerMask);
    // Any agent type other than the flying one uses the walking slot.
    auto& slot = surface.agentTypeID == surfaceFly.agentTypeID ? dataFly : dataWalk;
    if (async) {
        slot = engine::NavMesh::UpdateNavMeshAsync(surface.agentTypeID);
    } else {
        engine::NavMesh::UpdateNavMesh(surface.agentTypeID);
        // A blocking update leaves nothing pending, so an earlier background result is dropped.
        slot.reset();
    }
}

}  // namespace game
