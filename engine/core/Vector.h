/*
 * Defines plain value types for vectors, rotations, colours, rectangles and boxes, with their
 * arithmetic mostly inline. Operations return new values, apart from the compound assignments and
 * the box growth, which change the object in place. Angles are in degrees at the interface and
 * radians inside. Lengths too small to divide by get a fixed result, and other code builds on
 * this: the rotation functions normalise their input and then rely on what comes back for a zero
 * vector.
 */
#pragma once
// 32-bit float value types shared by every module.
#include <cmath>
#include <cstdint>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Compares components exactly, without tolerance, so results of different calculations may
    // differ by a rounding step.
    constexpr bool operator==(const Vector2&) const = default;
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Vectors no longer than 1e-5 become zero instead of being divided by a tiny length, so the
    // result has length 1 or 0.
    Vector2 normalized() const { float m = magnitude(); return m > 1e-5f ? *this / m : Vector2{}; }
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        // Limits t to 0..1, so the result does not run past either end.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 ClampMagnitude(Vector2 v, float max) {
        float m = v.magnitude();
        // Only shortens: (3, 4) with max 2.5 has length 5, is scaled by 0.5 and becomes (1.5, 2).
        // The m > 0 test prevents a division by zero when max is negative.
        return m > max && m > 0 ? v * (max / m) : v;
    }
};
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    // z may be left out, so a flat position can be written with two numbers.
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Same cutoff as in Vector2; LookRotation tests for the zero result to detect directions it
    // cannot use.
    Vector3 normalized() const { float m = magnitude(); return m > 1e-5f ? *this / m : Vector3{}; }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    // The named axes fix the convention: x is right, y is up and z is forward.
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(Vector3 a, Vector3 b) {
        // The order of arguments sets the sign: Cross(up, forward) is right, and swapping them
        // gives left.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return LerpUnclamped(a, b, t);
    }
    // A t outside 0..1 continues along the line: t = 2 lands as far beyond b as b is from a.
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
        Vector3 d = target - cur;
        float m = d.magnitude();
        // Returning target itself avoids overshoot and makes arrival exact, so callers can compare
        // with ==. The zero test protects the division below when maxDelta is negative.
        if (m <= maxDelta || m == 0) return target;
        return cur + d / m * maxDelta;
    }
    static Vector3 ClampMagnitude(Vector3 v, float max) {
        float m = v.magnitude();
        return m > max && m > 0 ? v * (max / m) : v;
    }
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 n) {
        float d = Dot(n, n);
        // A normal this short defines no plane, so v comes back unchanged.
        if (d < 1e-12f) return v;
        // Dividing by the squared length means n need not be a unit vector. For v = (1, 2, 0) and
        // n = (0, 2, 0) the factor is 4 / 4 = 1, which leaves (1, 0, 0).
        return v - n * (Dot(v, n) / d);
    }
    // Unsigned angle in degrees.
    static float Angle(Vector3 a, Vector3 b) {
        float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        // If either vector is almost zero there is no angle to measure, and 0 is returned.
        if (d < 1e-15f) return 0;
        float c = Dot(a, b) / d;
        // Rounding can take the cosine of parallel vectors just past 1, where acos gives NaN.
        c = c < -1 ? -1 : (c > 1 ? 1 : c);
        return std::acos(c) * 57.29578f;
    }
};
// Allows the number to stand on the left, as in 2.0f * v.
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vector4&) const = default;
};

// Whole-number coordinates, so addition and equality are exact, unlike in Vector2.
struct Vector2Int {
    int x = 0, y = 0;
    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
    constexpr Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
    constexpr bool operator==(const Vector2Int&) const = default;
};

struct Quaternion {
    // w starts at 1, which makes a default quaternion the identity rotation and not an invalid
    // zero one.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quaternion&) const = default;
    static constexpr Quaternion identity() { return {}; }
    // In a * b, b is applied first and then a, so swapping the operands generally gives a
    // different rotation.
    Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y,
                w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w,
                w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Expands the quaternion into rotation matrix terms and applies them, which assumes unit
    // length. For 90 degrees about y, y and w are about 0.7071, so yy and wy are both 1 and
    // forward (0, 0, 1) turns into right (1, 0, 0).
    Vector3 operator*(Vector3 v) const {
        float x2 = x * 2, y2 = y * 2, z2 = z * 2;
        float xx = x * x2, yy = y * y2, zz = z * z2, xy = x * y2, xz = x * z2, yz = y * z2;
        float wx = w * x2, wy = w * y2, wz = w * z2;
        return {(1 - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
                (xy + wz) * v.x + (1 - (xx + zz)) * v.y + (yz - wx) * v.z,
                (xz - wy) * v.x + (yz + wx) * v.y + (1 - (xx + yy)) * v.z};
    }
    Quaternion Inverse() const {
        float n = x * x + y * y + z * z + w * w;
        // An all-zero quaternion has no inverse, and identity is returned instead.
        if (n <= 0) return {};
        // Dividing by the squared length gives a true inverse for quaternions that are not of unit
        // length too.
        return {-x / n, -y / n, -z / n, w / n};
    }
    // Rotation by Euler angles in degrees, applied z, then x, then y.
    static Quaternion Euler(float ex, float ey, float ez) {
        // Quaternions use half angles, so the halving is folded into the degree conversion.
        constexpr float d2r = 0.017453292f * 0.5f;
        float cx = std::cos(ex * d2r), sx = std::sin(ex * d2r);
        float cy = std::cos(ey * d2r), sy = std::sin(ey * d2r);
        float cz = std::cos(ez * d2r), sz = std::sin(ez * d2r);
        Quaternion qx{sx, 0, 0, cx}, qy{0, sy, 0, cy}, qz{0, 0, sz, cz};
        // The rightmost factor acts first. eulerAngles() undoes exactly this order, so the two
        // must change together.
        return qy * qx * qz;
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        // The axis may have any usable length, since only its direction counts. 180 degrees about
        // up gives h = 90 degrees and so about (0, 1, 0, 0).
        Vector3 a = axis.normalized();
        float h = degrees * 0.017453292f * 0.5f;
        float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    Vector3 eulerAngles() const;
    // Rotation that looks along `forward` with `up` as up.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Angle(const Quaternion& a, const Quaternion& b) {
        // The absolute value treats q and -q as the same rotation, so the angle lies between 0 and
        // 180.
        float d = std::fabs(Dot(a, b));
        d = d > 1 ? 1 : d;
        // acos is imprecise near 1, so rotations closer than about 0.16 degrees count as equal.
        return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * 57.29578f;
    }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
        float angle = Angle(from, to);
        // Finishes on the exact target and keeps the zero angle out of the division below.
        if (angle == 0) return to;
        // For rotations 90 degrees apart and a limit of 30, t is 1/3. The fmin stops at the target
        // when the limit exceeds the angle.
        return Slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
    }
};

struct Color {
    // Alpha defaults to 1, so a colour given by three numbers is opaque. Components are not
    // limited to 0..1.
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Alpha is scaled along with the other channels, so halving a colour also halves its opacity.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static Color Lerp(Color a, Color b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

struct Color32 {
    // Stored as bytes, with 255 as full strength and an opaque default.
    uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Color32&) const = default;
};

struct Rect {
    // Stored as the minimum corner plus a size, so changing x or y moves the rectangle without
    // resizing it.
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // The minimum edges belong to the rectangle and the maximum edges do not, so a point on the
    // border between two adjoining rectangles lies in just one. A rectangle of zero size contains
    // nothing.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    // The shared part of two rectangles; zero-sized where they do not meet.
    constexpr Rect Overlap(const Rect& o) const {
        // The overlap begins at the larger minimum and ends at the smaller maximum. Spans 0..4 and
        // 3..7 give x0 = 3 and x1 = 4, a width of 1; for separate spans x1 - x0 is negative and
        // becomes 0.
        float x0 = x < o.x ? o.x : x, y0 = y < o.y ? o.y : y;
        float x1 = o.xMax() < xMax() ? o.xMax() : xMax(), y1 = o.yMax() < yMax() ? o.yMax() : yMax();
        return {x0, y0, 0.0f < x1 - x0 ? x1 - x0 : 0.0f, 0.0f < y1 - y0 ? y1 - y0 : 0.0f};
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Bounds {
    // extents are half the size, measured from the centre to each face.
    Vector3 center, extents;
    constexpr Bounds() = default;
    // Takes the full size and halves it: a size of 2 on each axis is stored as extents of 1.
    constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    bool Contains(Vector3 p) const {
        Vector3 a = min(), b = max();
        // Both faces count as inside, unlike Rect::Contains, so a box of zero size still contains
        // its centre.
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    bool Intersects(const Bounds& o) const {
        Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        // Boxes meet only if their spans overlap on all three axes. Touching faces count as
        // meeting.
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    void Encapsulate(Vector3 p) {
        // Both corners are taken before anything is stored, since center and extents each depend
        // on them. A default box is a point at the origin, so growing it to (4, 0, 0) gives centre
        // x = 2 and extent x = 2, with the origin still included.
        Vector3 a = min(), b = max();
        a = {std::fmin(a.x, p.x), std::fmin(a.y, p.y), std::fmin(a.z, p.z)};
        b = {std::fmax(b.x, p.x), std::fmax(b.y, p.y), std::fmax(b.z, p.z)};
        center = (a + b) * 0.5f;
        extents = (b - a) * 0.5f;
    }
};

}  // namespace engine
