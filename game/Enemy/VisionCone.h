/*
 * Holds the settings, working points and mesh references of one view cone. ViewCast turns a global
 * angle into a ViewCastInfo, and FindEdge takes two such results and returns a pair of points as
 * an EdgeInfo. Each has a private counterpart that is given the origin as an argument.
 */
#pragma once
// Draws a creature's field of view as a fan mesh that stops at walls.
#include <memory>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {
// Forward declarations suffice because these types appear below only behind raw pointers or a
// shared_ptr.
class Mesh;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

namespace game {

class Enemy;

class VisionCone : public engine::Behaviour {
public:
    static constexpr const char* Alpha = "_Alpha";
    struct ViewCastInfo {
        bool hit = false;
        engine::Vector3 point;
        float dst = 0;
        float angle = 0;
    };
    struct EdgeInfo {
        engine::Vector3 pointA, pointB;
    };

    Enemy* MainScript = nullptr;
    float meshResolution = 1;
    int edgeResolveIterations = 4;
    float edgeDstThreshold = 0.5f;
    float vertexHeightOffset = 0.5f;
    float regularAlpha = 0.25f;
    float iceAlpha = 0.4f;
    engine::MeshFilter* viewMeshFilter = nullptr;
    engine::MeshRenderer* viewMeshRenderer = nullptr;
    // Shared ownership keeps the mesh alive as long as this component holds it.
    std::shared_ptr<engine::Mesh> viewMesh;

    void ToggleCone(bool value);
    // Rays cast by the last draw (tests and benches read it).
    int LastRayCount() const { return lastRays; }

    void Start() override;
    void LateUpdate() override;

    ViewCastInfo ViewCast(float globalAngle);
    EdgeInfo FindEdge(const ViewCastInfo& minCast, const ViewCastInfo& maxCast);
    void DrawFieldOfView();

private:
    ViewCastInfo ViewCastFrom(engine::Vector3 origin, float globalAngle);
    EdgeInfo FindEdgeFrom(engine::Vector3 origin, const ViewCastInfo& minCast, const ViewCastInfo& maxCast);

    std::vector<engine::Vector3> viewPoints;
    // Starts at 0, so LastRayCount reports 0 before any draw.
    int lastRays = 0;
};

}  // namespace game
