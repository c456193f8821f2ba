/*
 * Walks an object along a path over the navigation mesh, one step per frame. SetDestination stores
 * the target and finds a path at once through Repath; Update then finds it again if the mesh
 * version changed, steers the velocity toward the current corner, adds a push away from nearby
 * agents and keeps the result on a walkable cell. `position` is the point on the mesh and the
 * transform sits baseOffset above it, so each crossing between them adds or subtracts that offset.
 * The agent list that avoidance reads is shared: OnEnable joins it, OnDisable and the destructor
 * leave it.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshData.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
}  // namespace

// Changes nothing when no mesh lies within reach, so callers decide what failure means: OnEnable
// clears onMesh, while Warp leaves the agent where it was.
bool NavMeshAgent::Place(Vector3 near, float reach) {
    NavMeshHit hit;
    if (!NavMesh::SamplePosition(near, hit, reach, NavAreas::AllAreas, agentTypeID)) return false;
    position = hit.position;
    onMesh = true;
    if (updatePosition) transform()->SetPosition(position + Vector3{0, baseOffset, 0});
    return true;
}

NavMeshAgent::~NavMeshAgent() { Unlist(); }

// Does nothing for an agent that is not listed. OnEnable relies on that to clear an old entry
// before adding a new one, so an agent is listed once.
void NavMeshAgent::Unlist() {
    auto& list = NavMeshData::Get().agents;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void NavMeshAgent::OnEnable() {
    Unlist();
    NavMeshData::Get().agents.push_back(this);
    Vector3 at = transform()->position() - Vector3{0, baseOffset, 0};
    if (!Place(at, std::max(1.0f, height))) {
        onMesh = false;
        Log::Warning("Failed to place navigation agent on " + gameObject()->name + ": not close enough to the mesh");
    }
    velocity = {};
}

void NavMeshAgent::OnDisable() {
    velocity = {};
    Unlist();
}

bool NavMeshAgent::Warp(Vector3 target) {
    // The path goes before the search, so even a failed warp loses the destination.
    ResetPath();
    velocity = {};
    if (!Place(target, std::max(1.0f, height))) {
        Log::Warning("Navigation agent on " + gameObject()->name + " could not warp: no mesh near the point");
        return false;
    }
    return true;
}

void NavMeshAgent::ResetPath() {
    hasDestination = false;
    path.Clear();
    // Steering starts at corners[1]; corners[0] is taken as the place the agent already stands.
    corner = 1;
    isStopped = false;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!isOnNavMesh()) {
        Log::Warning("SetDestination on navigation agent " + gameObject()->name + " that is not on the mesh");
        return false;
    }
    dest = target;
    hasDestination = true;
    Repath();
    // A partial path counts as success; callers who need the exact target must look at
    // pathStatus().
    return path.status != NavMeshPathStatus::PathInvalid;
}

void NavMeshAgent::Repath() {
    corner = 1;
    // Stored even when the search fails, so Update tries again only after the mesh changes and not
    // every frame.
    pathVersion = NavMesh::Version();
    if (!NavMesh::CalculatePath(position, dest, agentTypeID, path)) path.Clear();
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath()) return 0;
    float sum = 0;
    Vector3 from = position;
    for (size_t i = corner; i < path.corners.size(); ++i) {
        // Heights are ignored. From (0, 0) with corners (3, 0) and (3, 4) left, the sum is 3 + 4 =
        // 7.
        sum += Flat(path.corners[i] - from).magnitude();
        from = path.corners[i];
    }
    return sum;
}

Vector3 NavMeshAgent::steeringTarget() const {
    if (!hasPath() || corner >= path.corners.size()) return position;
    return path.corners[corner];
}

void NavMeshAgent::Update() {
    float dt = Time::deltaTime;
    if (dt <= 0) return;
    if (!onMesh) {
        // The mesh may have been baked since: try again where we stand.
        if (!NavMesh::HasData() || !Place(transform()->position() - Vector3{0, baseOffset, 0}, std::max(1.0f, height))) return;
    }
    // Other code moves the transform in this mode, so the agent starts each frame from where the
    // object really is.
    if (!updatePosition) position = transform()->position() - Vector3{0, baseOffset, 0};
    if (hasDestination && pathVersion != NavMesh::Version()) Repath();

    Vector3 desired;
    float remaining = remainingDistance();
    bool moving = hasPath() && !isStopped && remaining > stoppingDistance && remaining > 1e-4f;
    if (moving) {
        while (corner + 1 < path.corners.size() && Flat(path.corners[corner] - position).magnitude() < 0.05f) ++corner;
        Vector3 to = Flat(path.corners[corner] - position);
        float d = to.magnitude();
        float want = speed;
        // The speed from which `acceleration` can still stop in the distance left, v = sqrt(2ad).
        // With acceleration 8, 0.25 units left allow a speed of 2, while 1 unit allows 4 and
        // leaves the default 3.5 uncapped.
        if (autoBraking) want = std::min(want, std::sqrt(2 * acceleration * std::max(0.0f, remaining - stoppingDistance)));
        desired = d > 1e-6f ? to / d * want : Vector3{};
    }
    // When not moving, `desired` is still zero, so this same line is what brakes a stopped agent.
    velocity = Vector3::MoveTowards(Flat(velocity), desired, acceleration * dt);
    if (!moving && !autoBraking && hasPath() && !isStopped) velocity = {};  // arrived without braking: halt
    Vector3 step = velocity * dt;
    if (moving) {
        // Never step past the corner being steered to.
        Vector3 to = Flat(path.corners[corner] - position);
        float stepLen = step.magnitude();
        float toLen = to.magnitude();
        if (stepLen > toLen && toLen > 0) {
            step = to;
            if (corner + 1 < path.corners.size()) ++corner;
            else velocity = {};  // at the end of the path
        }
    }
    Vector3 next = position + step;
    // Avoidance: give way to agents of a more important (lower) priority,
    // share the way with equals; at most a little per frame.
    Vector3 push;
    for (NavMeshAgent* o : NavMeshData::Get().agents) {
        if (o == this || !o->onMesh || o->avoidancePriority < 0) continue;
        // 1 yields fully, 0.5 shares, 0 ignores. At priority 50 an agent yields fully to a 30, and
        // two 50s each take half of the overlap.
        float weight = o->avoidancePriority < avoidancePriority ? 1.0f : (o->avoidancePriority == avoidancePriority ? 0.5f : 0.0f);
        if (weight == 0) continue;
        Vector3 d = Flat(next - o->position);
        float dist = d.magnitude(), reach = radius + o->radius;
        // Agents at almost the same point are skipped, since their offset gives no usable
        // direction to divide out.
        if (dist >= reach || dist < 1e-4f) continue;
        push += d / dist * ((reach - dist) * weight);
    }
    // The floor of 1 lets even an agent with speed 0 be pushed aside.
    float maxPush = std::max(speed, 1.0f) * dt;
    next += Vector3::ClampMagnitude(push, maxPush);
    Vector2Int c = NavMesh::WorldToCell(next);
    // The step and the push ignore blocked cells, so the result is checked here: pulled back to
    // mesh within 1.5 units, or the move is dropped for this frame.
    if (!NavMesh::IsWalkable(c.x, c.y, agentTypeID)) {
        NavMeshHit hit;
        if (NavMesh::SamplePosition(next, hit, 1.5f, NavAreas::AllAreas, agentTypeID)) next = hit.position;
        else next = position;
    }
    next.y = NavMesh::Grid().cellZero.y;
    position = next;
    if (updatePosition) transform()->SetPosition(position + Vector3{0, baseOffset, 0});
    // Near standstill the velocity has no clear direction, so the agent keeps its facing.
    if (updateRotation && velocity.sqrMagnitude() > 1e-6f) {
        Quaternion want = Quaternion::LookRotation(Flat(velocity));
        transform()->SetRotation(Quaternion::RotateTowards(transform()->rotation(), want, angularSpeed * dt));
    }
}

}  // namespace engine
