#pragma once
// An object that blocks navigation cells under its footprint for the agent
// types it affects. Parked objects (at NavMesh::DisabledPosition) never block.
#include "engine/core/Vector.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class NavMeshModifier : public Behaviour {
public:
    ~NavMeshModifier() override;

    // Bit i set: affects agent type i.
    int affectedAgents = -1;
    bool overrideArea = true;
    int area = NavAreas::NotWalkable;
    bool ignoreFromBuild = false;
    // Footprint box, in the object's space.
    Vector3 center;
    Vector3 size{1, 1, 1};

    bool AffectsAgent(int agentType) const { return (affectedAgents >> agentType) & 1; }
    bool Blocks(int agentType) const;
    // World x-z rectangle of the footprint.
    void Footprint(float& x0, float& z0, float& x1, float& z1) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshData;
    bool registered = false;
    bool hasCache = false;
    float cx0 = 0, cz0 = 0, cx1 = 0, cz1 = 0;  // footprint when last seen
};

}  // namespace engine
