#pragma once
// Box, sphere and capsule colliders. A collider takes part in queries and
// contacts while it is enabled and its object is active; its layer is its
// object's layer. Include/exclude masks override the layer-pair switch for
// the contacts this collider makes (include wins over exclude).
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/Vector.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Layers.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

class Rigidbody;

// A collider's shape in world space, as queries see it.
struct WorldShape {
    enum class Kind : uint8_t { Box, Sphere, Capsule };
    Kind kind = Kind::Sphere;
    geom::Obb box{};        // Box
    Vector3 a, b;           // Sphere: a; Capsule: segment a-b
    float radius = 0;       // Sphere, Capsule
    Vector3 min, max;       // world bounds
};

class Collider : public Behaviour {
public:
    ~Collider() override;

    // First, in the behaviour's tail; the rest is ordered to leave no holes.
    bool isTrigger = false;

    virtual WorldShape ComputeShape() const = 0;
    // ComputeShape, kept from the last call while neither the collider's own
    // values nor its object's transforms (up to a few parents) have changed.
    const WorldShape& Shape() const;

    int layer() const { return gameObject() ? gameObject()->layer : 0; }
    Bounds bounds() const;
    // The point of the collider nearest to `point`; `point` itself when inside.
    Vector3 ClosestPoint(Vector3 point) const;
    // The nearest body on this object or a parent (kept until the hierarchy changes).
    Rigidbody* attachedRigidbody() const { return AttachedRigidbodyAt(World::Get().StructureVersion()); }
    // A character controller moves itself (no body needed for contacts).
    virtual bool IsController() const { return false; }
    // Enabled, on an active object and not being destroyed.
    bool IsLive() const;

    // Bound to a static grid cell: the cell answers for it (see Physics).
    bool IsBoundToCell() const { return boundCell >= 0; }
    // The grid index of that cell, -1 when unbound.
    int BoundCellIndex() const { return boundCell; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The values of the collider itself that its shape is made from.
    static constexpr int kShapeParams = 8;
    virtual int ShapeParams(float* out) const = 0;

private:
    friend class PhysicsScene;
    friend class Physics;
    // attachedRigidbody with the world's structure version already read.
    Rigidbody* AttachedRigidbodyAt(uint64_t structureVersion) const;
    static constexpr int kShapeDepth = 4;
    // Made at the first Shape(): colliders answered by their cell never need one.
    struct ShapeCache {
        bool valid = false;
        int depth = 0, params = 0;
        const Transform* chain[kShapeDepth] = {};
        Vector3 position[kShapeDepth], scale[kShapeDepth];
        Quaternion rotation[kShapeDepth];
        float values[kShapeParams] = {};
        WorldShape shape;
    };
    mutable std::unique_ptr<ShapeCache> shapeCache;
    mutable Rigidbody* bodyCache = nullptr;
    mutable uint64_t bodyCacheVersion = 0;  // World::StructureVersion it was found at

public:
    LayerMask includeLayers;
    LayerMask excludeLayers;
    Vector3 center;

private:
    int slot = -1;
    int boundCell = -1;
    // Height of the box its cell answers as (unlimited for walls).
    float cellBottom = -std::numeric_limits<float>::infinity();
    float cellTop = std::numeric_limits<float>::infinity();
};

class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};
    WorldShape ComputeShape() const override;

protected:
    int ShapeParams(float* out) const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    WorldShape ComputeShape() const override;

protected:
    int ShapeParams(float* out) const override;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;  // 0: x, 1: y, 2: z (local axis)
    WorldShape ComputeShape() const override;

protected:
    int ShapeParams(float* out) const override;
};

// Helpers shared by the query code.
Vector3 ClosestPointOnShape(const WorldShape& s, Vector3 p);
WorldShape MakeSphereShape(Vector3 c, float r);
WorldShape MakeCapsuleShape(Vector3 a, Vector3 b, float r);
WorldShape MakeBoxShape(Vector3 c, Vector3 halfExtents, Quaternion rotation);
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);
bool ShapeOverlapsColumn(const WorldShape& s, const geom::Column& c);

}  // namespace engine
