/*
 * Turns box, sphere and capsule colliders into a world-space WorldShape and answers closest-point
 * and overlap questions on such shapes. Each collider class builds its shape in ComputeShape from
 * its own fields and its transform, through Make...Shape helpers that also fill in the world
 * bounds. Shape() keeps the last result and rebuilds it when the values from ShapeParams or the
 * transform chain differ. The free functions work on finished shapes alone and leave the harder
 * maths to geom.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
Vector3 AbsV(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxAbs(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
}  // namespace

// The derived collider is already gone at this point, so Forget can't reach its ComputeShape or
// ShapeParams.
Collider::~Collider() { PhysicsScene::Get().Forget(this); }

void Collider::OnEnable() { PhysicsScene::Get().Register(this); }
void Collider::OnDisable() { PhysicsScene::Get().Unregister(this); }

bool Collider::IsLive() const {
    return enabled() && gameObject() && !IsDestroyPending() && !gameObject()->IsDestroyPending() &&
           gameObject()->activeInHierarchy();
}

Bounds Collider::bounds() const {
    // Worked out afresh on each call; the cache behind Shape() is neither read nor filled.
    WorldShape s = ComputeShape();
    Bounds b;
    b.center = (s.min + s.max) * 0.5f;
    b.extents = (s.max - s.min) * 0.5f;
    return b;
}

Vector3 Collider::ClosestPoint(Vector3 point) const { return Physics::ClosestPoint(point, this); }

Rigidbody* Collider::AttachedRigidbodyAt(uint64_t version) const {
    if (!gameObject()) return nullptr;
    // The parent search runs again only when the version differs from the one it last ran at; a
    // null result is kept the same way.
    if (bodyCacheVersion != version) {
        bodyCache = gameObject()->GetComponentInParent<Rigidbody>();
        bodyCacheVersion = version;
    }
    return bodyCache;
}

WorldShape MakeSphereShape(Vector3 c, float r) {
    WorldShape s;
    s.kind = WorldShape::Kind::Sphere;
    s.a = s.b = c;
    s.radius = r;
    s.min = c - Vector3{r, r, r};
    s.max = c + Vector3{r, r, r};
    return s;
}

WorldShape MakeCapsuleShape(Vector3 a, Vector3 b, float r) {
    WorldShape s;
    s.kind = WorldShape::Kind::Capsule;
    s.a = a;
    s.b = b;
    s.radius = r;
    s.min = Vector3{std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::min(a.z, b.z) - r};
    s.max = Vector3{std::max(a.x, b.x) + r, std::max(a.y, b.y) + r, std::max(a.z, b.z) + r};
    return s;
}

WorldShape MakeBoxShape(Vector3 c, Vector3 h, Quaternion q) {
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    s.box.c = c;
    s.box.ax[0] = q * Vector3::right();
    s.box.ax[1] = q * Vector3::up();
    s.box.ax[2] = q * Vector3::forward();
    // Mirrored scales and negative sizes give negative half extents, while the clamps and tests in
    // geom need them non-negative.
    s.box.h = AbsV(h);
    Vector3 e;
    for (int i = 0; i < 3; ++i) {
        float hi = i == 0 ? s.box.h.x : (i == 1 ? s.box.h.y : s.box.h.z);
        // Each box axis adds its reach along world x, y and z. Half extents 1, 2, 3 turned 45
        // degrees about y reach (1 + 3) * 0.707 = 2.83 in x and z, and 2 in y.
        e += AbsV(s.box.ax[i]) * hi;
    }
    s.min = c - e;
    s.max = c + e;
    return s;
}

namespace {
// Bit for bit: the same inputs give the same shape, whatever the float.
bool SameBits(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }
}  // namespace

// Though const, it rewrites the cache in place, so a reference returned earlier shows the new
// shape once a later call rebuilds it.
const WorldShape& Collider::Shape() const {
    if (!shapeCache) shapeCache = std::make_unique<ShapeCache>();
    ShapeCache& k = *shapeCache;
    // Unused values stay zero, so the whole set compares at once.
    float values[kShapeParams] = {};
    const int n = ShapeParams(values);
    // Comparing bits lets a NaN match itself, where == would force a rebuild on every call.
    bool same = k.valid && n == k.params && SameBits(values, k.values, sizeof(values));
    int depth = 0;
    const Transform* t = transform();
    for (; t && depth < kShapeDepth; t = t->parent(), ++depth)
        if (same)
            same = k.chain[depth] == t && SameBits(&k.position[depth], &t->localPosition, sizeof(Vector3)) &&
                   SameBits(&k.rotation[depth], &t->localRotation, sizeof(Quaternion)) &&
                   SameBits(&k.scale[depth], &t->localScale, sizeof(Vector3));
    if (t) {  // deeper than the cache follows
        // With more than kShapeDepth transforms, a change above the last one recorded would go
        // unseen, so the shape is rebuilt each time.
        k.valid = false;
        k.shape = ComputeShape();
        return k.shape;
    }
    // The depth check catches a chain that was cut short: the transforms left still match the
    // start of the old one.
    if (same && depth == k.depth) return k.shape;
    k.shape = ComputeShape();
    k.valid = true;
    k.depth = depth;
    k.params = n;
    std::memcpy(k.values, values, sizeof(values));
    t = transform();
    for (int i = 0; i < depth; ++i, t = t->parent()) {
        k.chain[i] = t;
        k.position[i] = t->localPosition;
        k.rotation[i] = t->localRotation;
        k.scale[i] = t->localScale;
    }
    return k.shape;
}

// Must list every field ComputeShape reads, or a change to the one left out would leave Shape()
// stale.
int BoxCollider::ShapeParams(float* out) const {
    const float v[] = {center.x, center.y, center.z, size.x, size.y, size.z};
    std::memcpy(out, v, sizeof(v));
    return 6;
}

int SphereCollider::ShapeParams(float* out) const {
    const float v[] = {center.x, center.y, center.z, radius};
    std::memcpy(out, v, sizeof(v));
    return 4;
}

int CapsuleCollider::ShapeParams(float* out) const {
    const float v[] = {center.x, center.y, center.z, radius, height, static_cast<float>(direction)};
    std::memcpy(out, v, sizeof(v));
    return 6;
}

WorldShape BoxCollider::ComputeShape() const {
    Transform* t = transform();
    Vector3 scale = t->lossyScale();
    return MakeBoxShape(t->TransformPoint(center), Vector3::Scale(size * 0.5f, scale), t->rotation());
}

WorldShape SphereCollider::ComputeShape() const {
    Transform* t = transform();
    // The largest scale factor keeps the shape a sphere under uneven scale: radius 0.5 with scale
    // (1, -3, 2) gives 1.5.
    return MakeSphereShape(t->TransformPoint(center), std::fabs(radius) * MaxAbs(t->lossyScale()));
}

WorldShape CapsuleCollider::ComputeShape() const {
    Transform* t = transform();
    Vector3 scale = AbsV(t->lossyScale());
    int dir = std::clamp(direction, 0, 2);
    Vector3 axisLocal = dir == 0 ? Vector3::right() : (dir == 1 ? Vector3::up() : Vector3::forward());
    float axisScale = dir == 0 ? scale.x : (dir == 1 ? scale.y : scale.z);
    float radScale = dir == 0 ? std::max(scale.y, scale.z) : (dir == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y));
    float r = std::fabs(radius) * radScale;
    // height runs from tip to tip, so the cap comes off each half: height 2, radius 0.5 and scale
    // 1 leave 1 - 0.5 = 0.5 either side of the centre. Where the caps use up the height, half is 0
    // and both segment ends meet, which makes a sphere.
    float half = std::max(0.0f, std::fabs(height) * axisScale * 0.5f - r);
    Vector3 c = t->TransformPoint(center);
    Vector3 axis = t->rotation() * axisLocal;
    return MakeCapsuleShape(c - axis * half, c + axis * half, r);
}

Vector3 ClosestPointOnShape(const WorldShape& s, Vector3 p) {
    switch (s.kind) {
        case WorldShape::Kind::Box:
            return geom::ClosestPointObb(s.box, p);
        case WorldShape::Kind::Sphere:
        case WorldShape::Kind::Capsule: {
            Vector3 q = s.kind == WorldShape::Kind::Sphere ? s.a : geom::ClosestPointSegment(s.a, s.b, p);
            Vector3 d = p - q;
            float m = d.magnitude();
            if (m <= s.radius) return p;
            // Pulls p back to the surface: with radius 2 and p at distance 5, the result lies 0.4
            // of the way from q to p.
            return q + d * (s.radius / m);
        }
    }
    return p;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    using K = WorldShape::Kind;
    if (a.kind == K::Box && b.kind == K::Box) return geom::OverlapObbObb(a.box, b.box);
    if (a.kind == K::Box || b.kind == K::Box) {
        const WorldShape& box = a.kind == K::Box ? a : b;
        const WorldShape& o = a.kind == K::Box ? b : a;
        float d2 = o.kind == K::Sphere ? (o.a - geom::ClosestPointObb(box.box, o.a)).sqrMagnitude()
                                       : geom::SqrDistSegmentObb(o.a, o.b, box.box);
        // The comparison is strict, so round shapes that merely touch do not overlap; the tests
        // below follow the same rule.
        return d2 < o.radius * o.radius;
    }
    // Ball against ball, a blast against a crowd: what the segment test works
    // out for two points, without the segments.
    if (a.kind == K::Sphere && b.kind == K::Sphere) {
        const float r = a.radius + b.radius;
        return Vector3::Dot(a.a - b.a, a.a - b.a) < r * r;
    }
    // Round shapes: both are segments (a sphere is a zero-length one).
    Vector3 c1, c2;
    float d2 = geom::ClosestSegmentSegment(a.a, a.b, b.a, b.b, c1, c2);
    float r = a.radius + b.radius;
    return d2 < r * r;
}

bool ShapeOverlapsColumn(const WorldShape& s, const geom::Column& c) {
    // A column without a height can't become a box, as its centre would be -inf + inf, which is
    // NaN. Those go to the x-z tests below.
    if (c.HasHeight()) {
        const geom::Obb b = geom::ColumnBox(c);
        return ShapesOverlap(s, MakeBoxShape(b.c, b.h, Quaternion{}));
    }
    switch (s.kind) {
        case WorldShape::Kind::Box:
            return geom::OverlapObbColumn(s.box, c);
        case WorldShape::Kind::Sphere:
            return geom::SqrDistColumn(c, s.a.x, s.a.z) < s.radius * s.radius;
        case WorldShape::Kind::Capsule:
            return geom::SqrDistSegmentColumn(c, s.a, s.b) < s.radius * s.radius;
    }
    return false;
}

}  // namespace engine
