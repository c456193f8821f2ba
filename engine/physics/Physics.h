#pragma once
// Physics queries, the static cave grid and the per-step simulation.
//
// The cave's static walls live in a grid installed by the game: a solid cell
// is a unit column of unlimited height. A collider bound to a cell is answered
// by the cell (its own shape is not used), so a wall object reports itself
// from grid casts; its layer, enable and trigger flags still count. Other
// colliders sit in a small spatial hash, refreshed at every frame phase and
// fixed step (Physics::SyncTransforms refreshes it on demand).
//
// Trigger contacts are found after every fixed step: two overlapping
// colliders, one of them a trigger, where one side has a Rigidbody or a
// CharacterController or is a loose (not cell-bound) trigger, and the layers
// allow the contact. Enter, Stay and Exit go to the enabled behaviours of both
// objects, pair by pair in ascending instance id. No fixed step, no contact:
// a time scale of 0 sends none.
#include <limits>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"

namespace engine {

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;  // null for a solid cell without a bound collider
    bool isCell = false;
    Vector2Int cell{-1, -1};
    Transform* transform() const { return collider ? collider->transform() : nullptr; }
};

struct StaticGridDesc {
    int width = 0;
    int height = 0;
    // World position of the centre of cell (0, 0); cell (x, y) lies at
    // cellZero + (x, 0, y), and y of the grid is world z.
    Vector3 cellZero;
    // Layer of solid cells that have no bound collider.
    int defaultLayer = Layers::Walls;
};

class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    // Whether queries report trigger colliders when told UseGlobal.
    static inline bool queriesHitTriggers = true;

    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = Layers::DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        int layerMask = Layers::DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first (ties: cells first, then by id).
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                              int layerMask = Layers::DefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask = Layers::DefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(Vector3 start, Vector3 end, int layerMask = Layers::DefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // A sphere swept along the ray. Shapes it already overlaps at the start
    // are not reported (use an overlap for those).
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = Layers::DefaultRaycastLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // Overlaps return colliders in ascending instance id, each once. Solid
    // cells without a bound collider are counted by the Check forms only.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = Layers::AllLayers,
                                                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // The same into `results` (cleared first), so a caller that queries every
    // frame keeps one buffer.
    static size_t OverlapSphereNonAlloc(Vector3 center, float radius, std::vector<Collider*>& results,
                                        int layerMask = Layers::AllLayers,
                                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapCapsule(Vector3 point0, Vector3 point1, float radius,
                                                 int layerMask = Layers::AllLayers,
                                                 QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = {},
                                             int layerMask = Layers::AllLayers,
                                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vector3 center, float radius, int layerMask = Layers::DefaultRaycastLayers,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckCapsule(Vector3 point0, Vector3 point1, float radius,
                             int layerMask = Layers::DefaultRaycastLayers,
                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = {},
                         int layerMask = Layers::DefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static Vector3 ClosestPoint(Vector3 point, const Collider* collider);

    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true) {
        LayerCollision::Ignore(layer1, layer2, ignore);
    }
    static bool GetIgnoreLayerCollision(int layer1, int layer2) { return LayerCollision::IsIgnored(layer1, layer2); }
    // Whether contacts are made between these two colliders (layers, pair
    // switch, include/exclude masks of the colliders and their bodies).
    static bool ContactsAllowed(const Collider* a, const Collider* b);

    // Refreshes the collider snapshot from the transforms now.
    static void SyncTransforms();

    // --- The static grid ---
    // Installs a new grid (solid: width*height flags, index x + y*width). Every
    // cell binding of the previous grid is dropped.
    static void SetStaticGrid(const StaticGridDesc& desc, const std::vector<uint8_t>& solid);
    static void ClearStaticGrid();
    static bool HasStaticGrid();
    static const StaticGridDesc& Grid();
    static void SetCellSolid(int x, int y, bool solid);
    static bool IsCellSolid(int x, int y);
    static void SetCellLayer(int x, int y, int layer);
    // Binds a collider to a cell (null unbinds the cell). A collider is bound
    // to at most one cell.
    static void BindCellCollider(int x, int y, Collider* collider);
    // Binds a box that stands exactly on the cell's square (turned about y by
    // quarter turns at most): the cell answers for it as that box, from its
    // bottom to its top, and the collider joins no snapshot. Meant for boxes
    // that stay put while bound. False, and nothing bound, when the collider
    // is no such box.
    static bool BindCellColliderAsBox(int x, int y, Collider* collider);
    // Leaves the cell the collider is bound to (its solid flag stays).
    static void UnbindCollider(Collider* collider);
    static Collider* CellCollider(int x, int y);
    // The cell containing a world point (may lie outside the grid).
    static Vector2Int WorldToCell(Vector3 p);
    static Vector3 CellCenter(int x, int y);
};

}  // namespace engine
