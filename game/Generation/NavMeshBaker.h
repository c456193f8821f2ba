#pragma once
// Bakes the cave's two navigation meshes (walking and flying creatures) over
// the grid's area: at once for a new floor, in the background during play.
#include <memory>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Layers.h"
#include "engine/scene/Behaviour.h"
#include "game/Generation/IFloorBuilder.h"

namespace game {

class NavMeshBaker : public engine::Behaviour, public INavMeshBaker {
public:
    // The settings of one mesh: its agent type and which layers may block it.
    struct Surface {
        int agentTypeID = engine::NavAgentTypes::EnemyWalk;
        engine::LayerMask layerMask = engine::LayerMask(-1);
    };
    Surface surfaceWalk{engine::NavAgentTypes::EnemyWalk};
    Surface surfaceFly{engine::NavAgentTypes::EnemyFly};
    engine::Vector3 size{};
    engine::Bounds bounds;
    // The last background rebuild of each mesh.
    std::shared_ptr<engine::NavBuildOperation> dataWalk, dataFly;

    void Init() override;
    void UpdateWalkMeshAsync() override { UpdateNavMesh(true, surfaceWalk); }
    void UpdateNavMesh(bool async, const Surface& surface);
};

}  // namespace game
