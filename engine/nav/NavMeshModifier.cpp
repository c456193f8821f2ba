/*
 * Registers a blocker with the navigation data while it is enabled and works out which agent types
 * it blocks and the ground rectangle it covers. The destructor unregisters as well, so the shared
 * list keeps no pointer to a destroyed modifier.
 */
#include "engine/nav/NavMeshModifier.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/NavMeshData.h"
#include "engine/scene/GameObject.h"

namespace engine {

NavMeshModifier::~NavMeshModifier() { NavMeshData::Get().Unregister(this); }
void NavMeshModifier::OnEnable() { NavMeshData::Get().Register(this); }
void NavMeshModifier::OnDisable() { NavMeshData::Get().Unregister(this); }

bool NavMeshModifier::Blocks(int agentType) const {
    return !ignoreFromBuild && overrideArea && area == NavAreas::NotWalkable && AffectsAgent(agentType);
}

void NavMeshModifier::Footprint(float& x0, float& z0, float& x1, float& z1) const {
    Transform* t = transform();
    Vector3 c = t->TransformPoint(center);
    Vector3 h = Vector3::Scale(size * 0.5f, t->lossyScale());
    Quaternion q = t->rotation();
    Vector3 ax = q * Vector3::right(), ay = q * Vector3::up(), az = q * Vector3::forward();
    // Half-width of the turned box along world x: the absolute x parts of its three half-axes,
    // summed. A unit cube turned 45 degrees about y gives 0.354 + 0.354 = 0.707.
    float ex = std::fabs(ax.x * h.x) + std::fabs(ay.x * h.y) + std::fabs(az.x * h.z);
    float ez = std::fabs(ax.z * h.x) + std::fabs(ay.z * h.y) + std::fabs(az.z * h.z);
    x0 = c.x - ex;
    x1 = c.x + ex;
    z0 = c.z - ez;
    z1 = c.z + ez;
}

}  // namespace engine
