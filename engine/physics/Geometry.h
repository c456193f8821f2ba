#pragma once
// Shape primitives the physics queries are built from. Ray directions are
// unit length; a ray that starts inside a shape does not hit it. Static grid
// cells are full-height columns, so their tests work in the x-z plane; a
// column given a bottom and a top is the box between them.
#include <limits>

#include "engine/core/Vector.h"

namespace engine::geom {

struct Obb {
    Vector3 c;
    Vector3 ax[3];  // unit axes
    Vector3 h;      // half extents along ax
};

// A grid column: x in [x0, x1], z in [z0, z1], and y in [y0, y1] (any
// height unless given).
struct Column {
    float x0, z0, x1, z1;
    float y0 = -std::numeric_limits<float>::infinity();
    float y1 = std::numeric_limits<float>::infinity();
    bool HasHeight() const { return y0 > -std::numeric_limits<float>::infinity() || y1 < std::numeric_limits<float>::infinity(); }
};

Vector3 ClosestPointSegment(Vector3 a, Vector3 b, Vector3 p, float* tOut = nullptr);
Vector3 ClosestPointObb(const Obb& box, Vector3 p);
bool PointInObb(const Obb& box, Vector3 p);
// Closest points of two segments; returns the squared distance.
float ClosestSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2);
// Squared distance from a segment to a box, and the segment point nearest it.
float SqrDistSegmentObb(Vector3 a, Vector3 b, const Obb& box, Vector3* segPoint = nullptr);

bool RaySphere(Vector3 c, float r, Vector3 o, Vector3 d, float maxT, float& t, Vector3& n);
bool RayCapsule(Vector3 a, Vector3 b, float r, Vector3 o, Vector3 d, float maxT, float& t, Vector3& n);
bool RayObb(const Obb& box, Vector3 o, Vector3 d, float maxT, float& t, Vector3& n);
// A sphere of radius r swept along the ray against a box (ray vs rounded box).
bool RayRoundedObb(const Obb& box, float r, Vector3 o, Vector3 d, float maxT, float& t, Vector3& n);

bool OverlapObbObb(const Obb& a, const Obb& b);

// Columns. The x-z forms (SqrDistColumn, SqrDistSegmentColumn) ignore a
// column's height; the others honour it.
Obb ColumnBox(const Column& c);
float SqrDistColumn(const Column& c, float x, float z);
Vector3 ClosestPointColumn(const Column& c, Vector3 p);
float SqrDistSegmentColumn(const Column& c, Vector3 a, Vector3 b);
bool OverlapObbColumn(const Obb& box, const Column& c);
bool RayColumn(const Column& c, Vector3 o, Vector3 d, float maxT, float& t, Vector3& n);
bool RayRoundedColumn(const Column& c, float r, Vector3 o, Vector3 d, float maxT, float& t, Vector3& n);

}  // namespace engine::geom
