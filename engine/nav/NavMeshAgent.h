#pragma once
// An agent that walks (or flies) its object over the navigation mesh every
// frame in game time: it accelerates toward the next corner of its path,
// brakes before the end when autoBraking is set, stops within
// stoppingDistance and turns toward where it goes at angularSpeed.
#include <vector>

#include "engine/core/Vector.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class NavMeshAgent : public Behaviour {
public:
    ~NavMeshAgent() override;
    int agentTypeID = NavAgentTypes::EnemyWalk;
    float speed = 3.5f;
    float angularSpeed = 120;  // degrees per second
    float acceleration = 8;
    float stoppingDistance = 0;
    bool autoBraking = true;
    float radius = 0.5f;
    float height = 2;
    float baseOffset = 0;
    // Lower is more important: an agent gives way to lower numbers.
    int avoidancePriority = 50;
    int obstacleAvoidanceType = 4;
    bool updatePosition = true;
    bool updateRotation = true;
    // A stopped agent brakes to a halt and keeps its path.
    bool isStopped = false;
    Vector3 velocity;

    bool SetDestination(Vector3 target);
    Vector3 destination() const { return hasDestination ? dest : position; }
    // Drops the path; also clears isStopped.
    void ResetPath();
    // Puts the agent on the mesh at (near) `position` without a path.
    bool Warp(Vector3 position);
    bool hasPath() const { return hasDestination && !path.corners.empty(); }
    bool pathPending() const { return false; }
    NavMeshPathStatus pathStatus() const { return path.status; }
    const std::vector<Vector3>& corners() const { return path.corners; }
    float remainingDistance() const;
    Vector3 steeringTarget() const;
    bool isOnNavMesh() const { return onMesh && enabled(); }
    Vector3 nextPosition() const { return position; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend class NavMeshData;
    bool Place(Vector3 near, float reach);
    void Unlist();
    void Repath();

    Vector3 position;
    Vector3 dest;
    bool hasDestination = false;
    bool onMesh = false;
    NavMeshPath path;
    size_t corner = 1;
    uint32_t pathVersion = 0;
};

}  // namespace engine
