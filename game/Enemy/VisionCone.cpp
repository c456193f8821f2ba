/*
 * Draws the area a creature can see as a flat fan mesh, rebuilt in every LateUpdate while its
 * creature has attributes. Rays are cast across the view angle, and where two neighbours disagree
 * a bisection finds the obstacle's edge so that the outline stays sharp without many more rays.
 * The resulting points are kept in angle order, lifted along a smooth curve, converted to the
 * cone's local space and joined to the apex. ViewCastFrom reads the creature's attributes
 * unchecked, so MainScript and its attributes must be present before any cast.
 */
#include "game/Enemy/VisionCone.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/Enemy/Enemy.h"
#include "game/Enemy/EnemyAttributesScriptableObject.h"
#include "game/Managers/LevelManager.h"

namespace game {

using engine::Vector3;

void VisionCone::ToggleCone(bool value) {
    if (gameObject()->activeSelf() != value) gameObject()->SetActive(value);
}

void VisionCone::Start() {
    viewMesh = std::make_shared<engine::Mesh>();
    viewMesh->name = "View Mesh";
    // The filter and this object share one mesh, so refilling viewMesh later updates what is
    // shown.
    if (viewMeshFilter) viewMeshFilter->mesh = viewMesh;
    if (viewMeshRenderer)
        viewMeshRenderer->material().SetFloat(Alpha, LevelManager::CaveVariant == LevelManager::CaveVariants::Frozen ? iceAlpha
                                                                                                                   : regularAlpha);
}

void VisionCone::LateUpdate() {
    if (MainScript && MainScript->Attributes()) DrawFieldOfView();
}

VisionCone::ViewCastInfo VisionCone::ViewCast(float globalAngle) { return ViewCastFrom(transform()->position(), globalAngle); }

VisionCone::ViewCastInfo VisionCone::ViewCastFrom(Vector3 origin, float globalAngle) {
    const float rad = globalAngle * engine::Mathf::Deg2Rad;
    // Angles run from +z towards +x: 0 gives (0, 0, 1) and 90 gives (1, 0, 0), matching the yaw
    // used by the caller.
    const Vector3 dir{std::sin(rad), 0, std::cos(rad)};
    EnemyAttributesScriptableObject* a = MainScript->Attributes();
    ++lastRays;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin, dir, hit, a->targetDetectionRadius, a->targetObstructions))
        return {true, hit.point, hit.distance, globalAngle};
    // A miss reports the point at full radius, so the outline closes there and distances remain
    // comparable with hits.
    return {false, origin + dir * a->targetDetectionRadius, a->targetDetectionRadius, globalAngle};
}

VisionCone::EdgeInfo VisionCone::FindEdge(const ViewCastInfo& minCast, const ViewCastInfo& maxCast) {
    return FindEdgeFrom(transform()->position(), minCast, maxCast);
}

// Bisects between two casts that disagree. For angles 10 and 12 the first probe is 11; if it
// resembles the first cast the search moves to 11 to 12, otherwise to 10 to 11. More iterations
// narrow the gap between pointA and pointB, at one ray each.
VisionCone::EdgeInfo VisionCone::FindEdgeFrom(Vector3 origin, const ViewCastInfo& minCast, const ViewCastInfo& maxCast) {
    float lo = minCast.angle, hi = maxCast.angle;
    // Both points start at zero and a side that never moves stays so, which the caller takes as
    // "no point found".
    EdgeInfo e{};
    for (int i = 0; i < edgeResolveIterations; ++i) {
        float mid = (lo + hi) / 2;
        ViewCastInfo c = ViewCastFrom(origin, mid);
        // Every step compares with the first cast of the edge.
        if (c.hit == minCast.hit && std::fabs(minCast.dst - c.dst) <= edgeDstThreshold) {
            lo = mid;
            e.pointA = c.point;
        } else {
            hi = mid;
            e.pointB = c.point;
        }
    }
    return e;
}

void VisionCone::DrawFieldOfView() {
    EnemyAttributesScriptableObject* a = MainScript->Attributes();
    const float viewAngle = a->targetViewAngle;
    // Two rays at least, whatever the resolution.
    const int n = std::max(1, engine::Mathf::RoundToInt(viewAngle * meshResolution));
    const float step = viewAngle / static_cast<float>(n);
    engine::Transform* self = transform();
    const float yaw = self->eulerAngles().y;
    const Vector3 origin = self->position();
    lastRays = 0;
    viewPoints.clear();
    ViewCastInfo previous{};
    for (int i = 0; i <= n; ++i) {
        float angle = yaw - viewAngle / 2 + step * static_cast<float>(i);
        ViewCastInfo cast = ViewCastFrom(origin, angle);
        if (i > 0) {
            bool exceeded = std::fabs(previous.dst - cast.dst) > edgeDstThreshold;
            // An edge lies between one hit and one miss, or between two hits whose distances
            // differ by more than the threshold, as with a near pillar before a far wall.
            if (previous.hit != cast.hit || (previous.hit && cast.hit && exceeded)) {
                EdgeInfo e = FindEdgeFrom(origin, previous, cast);
                // Edge points go in before the current cast, A then B, because the fan needs its
                // points in angle order.
                if (e.pointA.sqrMagnitude() >= 9.9999994e-11f) viewPoints.push_back(e.pointA);
                if (e.pointB.sqrMagnitude() >= 9.9999994e-11f) viewPoints.push_back(e.pointB);
            }
        }
        viewPoints.push_back(cast.point);
        previous = cast;
    }
    if (!viewMesh) return;
    const size_t m = viewPoints.size();
    auto& verts = viewMesh->vertices;
    auto& tris = viewMesh->triangles;
    viewMesh->Clear();
    verts.reserve(m + 1);
    // Vertex 0 is the apex at the cone's own origin, so view point j becomes vertex j + 1.
    verts.push_back(Vector3{});
    // The cone's own space, worked out once for the whole fan.
    const engine::Quaternion toLocal = self->rotation().Inverse();
    const Vector3 scale = self->lossyScale();
    // A flattened axis with zero scale maps to 0 instead of dividing by it.
    auto inv = [](float v) { return v != 0 ? 1 / v : 0.0f; };
    const Vector3 invScale{inv(scale.x), inv(scale.y), inv(scale.z)};
    for (size_t j = 0; j < m; ++j) {
        // Rises to 1 near the middle and folds back: with 9 points, j = 5 gives 1 and j = 8 gives
        // 1.6, folded to 0.4. The smoothing below turns 0.4 into 0.352, so the fan's middle is
        // lifted most.
        float t = 2.0f * static_cast<float>(j) / static_cast<float>(m + 1);
        if (t > 1) t = 2 - t;
        t = engine::Mathf::Clamp01(t);
        float h = 3 * t * t - 2 * t * t * t;
        viewPoints[j] = viewPoints[j] + Vector3::up() * (h * vertexHeightOffset);
        // Undoes position, then rotation, then scale, the reverse of how the transform will place
        // the vertex.
        verts.push_back(Vector3::Scale(toLocal * (viewPoints[j] - origin), invScale));
    }
    if (m >= 2) {
        tris.reserve(3 * (m - 1));
        // Each neighbouring pair forms a triangle with the apex: three points give (0, 1, 2) and
        // (0, 2, 3).
        for (size_t j = 0; j + 2 <= m; ++j) {
            tris.push_back(0);
            tris.push_back(static_cast<int>(j + 1));
            tris.push_back(static_cast<int>(j + 2));
        }
    }
    viewMesh->RecalculateNormals();
}

}  // namespace game
