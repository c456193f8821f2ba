/*
 * Works out closest points, squared distances, overlaps and ray hits for segments, spheres,
 * capsules, oriented boxes and grid columns. Point and ray tests on a box first move into the
 * box's own axes, where each axis is handled by itself. Rounded shapes are taken apart into
 * simpler pieces, and the nearest hit among them wins. Columns without a height are solved in x
 * and z alone, while those with one become a box and go to the box tests. The ray functions that
 * return a normal write t and n only on a hit.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::geom {

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kSepEps = 1e-5f;

float Dot(Vector3 a, Vector3 b) { return Vector3::Dot(a, b); }

Vector3 Local(const Obb& b, Vector3 p) {
    Vector3 d = p - b.c;
    return {Dot(d, b.ax[0]), Dot(d, b.ax[1]), Dot(d, b.ax[2])};
}
float Comp(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// 2-D ray (x-z, direction not normalised) against a circle.
bool RayCircle2(float cx, float cz, float r, Vector3 o, Vector3 d, float& t) {
    // d is not normalised, so t stays a distance along the full 3-D ray. With r = 1 at the origin,
    // start x = -3 and d.x = 0.6, t is 1.2 / 0.36 = 3.33, where x = -1.
    float mx = o.x - cx, mz = o.z - cz;
    float a = d.x * d.x + d.z * d.z;
    if (a < 1e-20f) return false;
    float b = mx * d.x + mz * d.z;
    float c = mx * mx + mz * mz - r * r;
    if (c <= 0) return false;
    if (b > 0) return false;
    float disc = b * b - a * c;
    if (disc < 0) return false;
    t = (-b - std::sqrt(disc)) / a;
    return true;
}

// 2-D slab test of the ray against a rectangle; false when the origin is inside.
bool RayRect2(float x0, float z0, float x1, float z1, Vector3 o, Vector3 d, float& t, int& axis, float& sign) {
    if (o.x >= x0 && o.x <= x1 && o.z >= z0 && o.z <= z1) return false;
    // tmin is where the last slab is entered and tmax where the first is left; the ray crosses the
    // rectangle only while tmin <= tmax. The slab entered last gives the side that was hit.
    float tmin = -kInf, tmax = kInf;
    axis = -1;
    sign = 0;
    const float lo[2] = {x0, z0}, hi[2] = {x1, z1};
    const float oo[2] = {o.x, o.z}, dd[2] = {d.x, d.z};
    for (int i = 0; i < 2; ++i) {
        if (std::fabs(dd[i]) < 1e-12f) {
            if (oo[i] < lo[i] || oo[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - oo[i]) / dd[i], t2 = (hi[i] - oo[i]) / dd[i];
        float enter = std::min(t1, t2), exit = std::max(t1, t2);
        if (enter > tmin) {
            tmin = enter;
            axis = i;
            sign = dd[i] > 0 ? -1.0f : 1.0f;
        }
        tmax = std::min(tmax, exit);
        if (tmin > tmax) return false;
    }
    if (axis < 0 || tmin < 0) return false;
    t = tmin;
    return true;
}
}  // namespace

Vector3 ClosestPointSegment(Vector3 a, Vector3 b, Vector3 p, float* tOut) {
    Vector3 ab = b - a;
    float len2 = Dot(ab, ab);
    // A segment with no length answers a, which avoids a division by zero. Past an end the clamp
    // takes over: ab = (4, 0, 0) and p - a = (5, 1, 0) give 20 / 16 = 1.25, clamped to 1, which is
    // b.
    float t = len2 > 1e-20f ? std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    if (tOut) *tOut = t;
    return a + ab * t;
}

Vector3 ClosestPointObb(const Obb& box, Vector3 p) {
    Vector3 l = Local(box, p);
    Vector3 q = box.c;
    for (int i = 0; i < 3; ++i) {
        float h = Comp(box.h, i);
        // std::clamp needs -h <= h, so half extents must not be negative. A point inside the box
        // is clamped on no axis and comes back as itself, up to rounding.
        q += box.ax[i] * std::clamp(Comp(l, i), -h, h);
    }
    return q;
}

bool PointInObb(const Obb& box, Vector3 p) {
    Vector3 l = Local(box, p);
    return std::fabs(l.x) <= box.h.x && std::fabs(l.y) <= box.h.y && std::fabs(l.z) <= box.h.z;
}

float ClosestSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    float s = 0, t = 0;
    constexpr float eps = 1e-12f;
    if (a <= eps && e <= eps) {
        c1 = p1;
        c2 = p2;
        return Dot(c1 - c2, c1 - c2);
    }
    if (a <= eps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Dot(d1, r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments have no single nearest pair, so s starts at 0 and t follows from
            // it.
            s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // A t off the second segment moves to its end, and s is worked out again for that end.
            // For (0,0,0)-(4,0,0) and (1,1,0)-(1,3,0), s = 0.25 gives t = -0.5; t becomes 0, s is
            // 4 / 16 = 0.25 again, and the squared distance is 1.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
    return Dot(c1 - c2, c1 - c2);
}

float SqrDistSegmentObb(Vector3 a, Vector3 b, const Obb& box, Vector3* segPoint) {
    // The distance to a convex set is convex along a segment: golden-section search.
    auto f = [&](float t) {
        Vector3 p = Vector3::LerpUnclamped(a, b, t);
        Vector3 q = ClosestPointObb(box, p);
        return (p - q).sqrMagnitude();
    };
    float lo = 0, hi = 1;
    // With this ratio one inner point serves again in the shrunken interval, so a round costs one
    // new f: after 0.382 and 0.618, keeping [0, 0.618] reuses 0.382 and adds 0.236. Each round
    // keeps 0.618 of the interval, so about 34 bring it down to 1e-7.
    constexpr float g = 0.6180340f;
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < 40 && hi - lo > 1e-7f; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = f(x2);
        }
    }
    float bestT = (lo + hi) * 0.5f, best = f(bestT);
    // The search closes in on the segment ends without landing on them, so both are tried exactly.
    for (float t : {0.0f, 1.0f}) {
        float v = f(t);
        if (v < best) {
            best = v;
            bestT = t;
        }
    }
    if (segPoint) *segPoint = Vector3::LerpUnclamped(a, b, bestT);
    return best;
}

bool RaySphere(Vector3 c, float r, Vector3 o, Vector3 d, float maxT, float& t, Vector3& n) {
    Vector3 m = o - c;
    // d must be unit length, as the quadratic's leading factor is taken to be 1. With c at the
    // origin, r = 1, o = (-3, 0, 0) and d = (1, 0, 0): b = -3, cc = 8, disc = 1 and t = 2.
    float b = Dot(m, d);
    float cc = Dot(m, m) - r * r;
    if (cc <= 0 || b > 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    float tt = -b - std::sqrt(disc);
    if (tt < 0) tt = 0;
    if (tt > maxT) return false;
    t = tt;
    // With no radius there is no direction from centre to hit, so the normal faces back along the
    // ray.
    n = r > 0 ? (o + d * tt - c) / r : -d;
    return true;
}

bool RayCapsule(Vector3 a, Vector3 b, float r, Vector3 o, Vector3 d, float maxT, float& t, Vector3& n) {
    Vector3 q = ClosestPointSegment(a, b, o);
    if ((o - q).sqrMagnitude() <= r * r) return false;
    float best = kInf;
    Vector3 bestN;
    float tt;
    Vector3 nn;
    if (RaySphere(a, r, o, d, maxT, tt, nn) && tt < best) best = tt, bestN = nn;
    if (RaySphere(b, r, o, d, maxT, tt, nn) && tt < best) best = tt, bestN = nn;
    Vector3 ab = b - a;
    float len = ab.magnitude();
    if (len > 1e-6f) {
        Vector3 u = ab / len;
        Vector3 w = o - a;
        // With the parts along u removed, this is a ray against a circle across the axis. dp is
        // shorter than d unless the ray is square to the axis, hence the full quadratic with A.
        Vector3 dp = d - u * Dot(d, u), wp = w - u * Dot(w, u);
        float A = Dot(dp, dp), B = 2 * Dot(wp, dp), C = Dot(wp, wp) - r * r;
        if (A > 1e-12f) {
            float disc = B * B - 4 * A * C;
            if (disc >= 0) {
                tt = (-B - std::sqrt(disc)) / (2 * A);
                // For an origin inside the endless cylinder but past an end of the segment, tt is
                // negative and the end spheres decide.
                if (tt >= 0 && tt <= maxT) {
                    float s = Dot(w + d * tt, u);
                    if (s >= 0 && s <= len && tt < best) {
                        best = tt;
                        Vector3 p = o + d * tt;
                        bestN = (p - (a + u * s)) / r;
                    }
                }
            }
        }
    }
    if (best == kInf) return false;
    t = best;
    n = bestN;
    return true;
}

bool RayObb(const Obb& box, Vector3 o, Vector3 d, float maxT, float& t, Vector3& n) {
    Vector3 lo = Local(box, o);
    Vector3 ld{Dot(d, box.ax[0]), Dot(d, box.ax[1]), Dot(d, box.ax[2])};
    if (std::fabs(lo.x) <= box.h.x && std::fabs(lo.y) <= box.h.y && std::fabs(lo.z) <= box.h.z) return false;
    float tmin = -kInf, tmax = kInf;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        float oi = Comp(lo, i), di = Comp(ld, i), h = Comp(box.h, i);
        if (std::fabs(di) < 1e-12f) {
            if (oi < -h || oi > h) return false;
            continue;
        }
        float t1 = (-h - oi) / di, t2 = (h - oi) / di;
        float enter = std::min(t1, t2), exit = std::max(t1, t2);
        // The face hit belongs to the slab entered last. Half extents 1, local origin (-3, -2, 0)
        // and direction (0.6, 0.8, 0): x spans 3.33 to 6.67 and y 1.25 to 3.75, so the ray enters
        // at 3.33 with normal -x.
        if (enter > tmin) {
            tmin = enter;
            axis = i;
            sign = di > 0 ? -1.0f : 1.0f;
        }
        tmax = std::min(tmax, exit);
        if (tmin > tmax) return false;
    }
    if (axis < 0 || tmin < 0 || tmin > maxT) return false;
    t = tmin;
    n = box.ax[axis] * sign;
    return true;
}

bool RayRoundedObb(const Obb& box, float r, Vector3 o, Vector3 d, float maxT, float& t, Vector3& n) {
    if ((o - ClosestPointObb(box, o)).sqrMagnitude() <= r * r) return false;
    float best = kInf;
    float tt;
    Vector3 nn;
    // Growing all three axes at once would leave square corners reaching further out than r.
    // Growing one at a time gives the flat faces; capsules along the twelve edges give the round
    // edges and, with their end spheres, the corners.
    for (int i = 0; i < 3; ++i) {
        Obb e = box;
        if (i == 0) e.h.x += r;
        if (i == 1) e.h.y += r;
        if (i == 2) e.h.z += r;
        if (RayObb(e, o, d, maxT, tt, nn) && tt < best) best = tt;
    }
    if (r > 0) {
        for (int i = 0; i < 3; ++i) {
            int j = (i + 1) % 3, k = (i + 2) % 3;
            Vector3 along = box.ax[i] * Comp(box.h, i);
            for (int sj = -1; sj <= 1; sj += 2)
                for (int sk = -1; sk <= 1; sk += 2) {
                    Vector3 m = box.c + box.ax[j] * (Comp(box.h, j) * static_cast<float>(sj)) +
                                box.ax[k] * (Comp(box.h, k) * static_cast<float>(sk));
                    if (RayCapsule(m - along, m + along, r, o, d, maxT, tt, nn) && tt < best) best = tt;
                }
        }
    }
    if (best == kInf) return false;
    t = best;
    Vector3 p = o + d * best;
    // The normal points from the nearest box point to the hit, whichever piece was struck. With r
    // = 0 the two points coincide and -d stands in.
    Vector3 dir = p - ClosestPointObb(box, p);
    n = dir.sqrMagnitude() > 1e-12f ? dir.normalized() : -d;
    return true;
}

// Looks for an axis on which the projections of the boxes stay apart: the three axes of a, the
// three of b, then the cross products of the two sets. One such axis proves a gap; with none, the
// boxes overlap. kSepEps makes boxes that only touch count as apart.
bool OverlapObbObb(const Obb& a, const Obb& b) {
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Dot(a.ax[i], b.ax[j]);
            // The padding keeps rounding on nearly parallel axes from passing for a gap.
            AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;
        }
    Vector3 tv = b.c - a.c;
    float T[3] = {Dot(tv, a.ax[0]), Dot(tv, a.ax[1]), Dot(tv, a.ax[2])};
    float ah[3] = {a.h.x, a.h.y, a.h.z}, bh[3] = {b.h.x, b.h.y, b.h.z};
    float ra, rb;
    for (int i = 0; i < 3; ++i) {
        ra = ah[i];
        rb = bh[0] * AbsR[i][0] + bh[1] * AbsR[i][1] + bh[2] * AbsR[i][2];
        if (std::fabs(T[i]) >= ra + rb - kSepEps) return false;
    }
    for (int i = 0; i < 3; ++i) {
        ra = ah[0] * AbsR[0][i] + ah[1] * AbsR[1][i] + ah[2] * AbsR[2][i];
        rb = bh[i];
        if (std::fabs(T[0] * R[0][i] + T[1] * R[1][i] + T[2] * R[2][i]) >= ra + rb - kSepEps) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // Axis a_i x b_j; skip it when the two axes are (nearly) parallel.
            if (std::fabs(R[i][j]) > 0.99999f) continue;
            ra = ah[i1] * AbsR[i2][j] + ah[i2] * AbsR[i1][j];
            rb = bh[j1] * AbsR[i][j2] + bh[j2] * AbsR[i][j1];
            float dist = std::fabs(T[i2] * R[i1][j] - T[i1] * R[i2][j]);
            if (dist >= ra + rb - kSepEps) return false;
        }
    }
    return true;
}

float SqrDistColumn(const Column& c, float x, float z) {
    float dx = std::max({c.x0 - x, 0.0f, x - c.x1});
    float dz = std::max({c.z0 - z, 0.0f, z - c.z1});
    return dx * dx + dz * dz;
}

Obb ColumnBox(const Column& c) {
    Obb b;
    // Both y limits must be finite. The callers test HasHeight first, since a column with neither
    // limit would get NaN as its centre height.
    b.c = {(c.x0 + c.x1) * 0.5f, (c.y0 + c.y1) * 0.5f, (c.z0 + c.z1) * 0.5f};
    b.ax[0] = {1, 0, 0};
    b.ax[1] = {0, 1, 0};
    b.ax[2] = {0, 0, 1};
    b.h = {(c.x1 - c.x0) * 0.5f, (c.y1 - c.y0) * 0.5f, (c.z1 - c.z0) * 0.5f};
    return b;
}

Vector3 ClosestPointColumn(const Column& c, Vector3 p) {
    // Without a height p.y passes through, so the distance from p to the result is purely
    // horizontal.
    return {std::clamp(p.x, c.x0, c.x1), c.HasHeight() ? std::clamp(p.y, c.y0, c.y1) : p.y, std::clamp(p.z, c.z0, c.z1)};
}

float SqrDistSegmentColumn(const Column& c, Vector3 a, Vector3 b) {
    // Liang-Barsky clip in x-z: any part inside means distance 0.
    float t0 = 0, t1 = 1;
    float dx = b.x - a.x, dz = b.z - a.z;
    auto clip = [&](float p, float q) {
        // q is how far a lies inside an edge line. Negative p means the segment is entering and
        // may raise t0; positive p means it is leaving and may lower t1. Column x 0..1 with a.x =
        // -1 and b.x = 3 gives t0 = 0.25 and t1 = 0.5. A segment parallel to the edge depends on q
        // alone.
        if (std::fabs(p) < 1e-20f) return q >= 0;
        float r = q / p;
        if (p < 0) {
            if (r > t1) return false;
            if (r > t0) t0 = r;
        } else {
            if (r < t0) return false;
            if (r < t1) t1 = r;
        }
        return true;
    };
    if (clip(-dx, a.x - c.x0) && clip(dx, c.x1 - a.x) && clip(-dz, a.z - c.z0) && clip(dz, c.z1 - a.z) && t0 <= t1)
        return 0;
    // Once the two are apart, the nearest pair includes a segment end or a rectangle corner, so
    // ends against rectangle and corners against segment cover every case.
    float best = std::min(SqrDistColumn(c, a.x, a.z), SqrDistColumn(c, b.x, b.z));
    Vector3 a2{a.x, 0, a.z}, b2{b.x, 0, b.z};
    const float cx[2] = {c.x0, c.x1}, cz[2] = {c.z0, c.z1};
    for (float x : cx)
        for (float z : cz) {
            Vector3 corner{x, 0, z};
            best = std::min(best, (ClosestPointSegment(a2, b2, corner) - corner).sqrMagnitude());
        }
    return best;
}

bool OverlapObbColumn(const Obb& box, const Column& c) {
    if (c.HasHeight()) return OverlapObbObb(box, ColumnBox(c));
    float ccx = (c.x0 + c.x1) * 0.5f, ccz = (c.z0 + c.z1) * 0.5f;
    float chx = (c.x1 - c.x0) * 0.5f, chz = (c.z1 - c.z0) * 0.5f;
    float axes[5][2] = {{1, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0}};
    int count = 2;
    // Seen from above, the box's outline has edges along its flattened axes, so their
    // perpendiculars are tested besides x and z. A vertical axis gives no edge and is skipped.
    for (int i = 0; i < 3; ++i) {
        float px = box.ax[i].x, pz = box.ax[i].z;
        float len = std::sqrt(px * px + pz * pz);
        if (len < 1e-6f) continue;
        axes[count][0] = -pz / len;
        axes[count][1] = px / len;
        ++count;
    }
    const float bh[3] = {box.h.x, box.h.y, box.h.z};
    for (int k = 0; k < count; ++k) {
        float ux = axes[k][0], uz = axes[k][1];
        float rb = 0;
        // Half the outline's width along (ux, uz): half extents 1 turned 45 degrees about y give
        // 1.414 along x.
        for (int i = 0; i < 3; ++i) rb += bh[i] * std::fabs(box.ax[i].x * ux + box.ax[i].z * uz);
        float rc = chx * std::fabs(ux) + chz * std::fabs(uz);
        float dist = std::fabs((box.c.x - ccx) * ux + (box.c.z - ccz) * uz);
        if (dist >= rb + rc - kSepEps) return false;
    }
    return true;
}

bool RayColumn(const Column& c, Vector3 o, Vector3 d, float maxT, float& t, Vector3& n) {
    if (c.HasHeight()) return RayObb(ColumnBox(c), o, d, maxT, t, n);
    int axis;
    float sign;
    float tt;
    // tt is already a distance along the 3-D ray, so it compares directly with maxT. A vertical
    // ray misses, as it never crosses a side.
    if (!RayRect2(c.x0, c.z0, c.x1, c.z1, o, d, tt, axis, sign) || tt > maxT) return false;
    t = tt;
    n = axis == 0 ? Vector3{sign, 0, 0} : Vector3{0, 0, sign};
    return true;
}

bool RayRoundedColumn(const Column& c, float r, Vector3 o, Vector3 d, float maxT, float& t, Vector3& n) {
    if (c.HasHeight()) return RayRoundedObb(ColumnBox(c), r, o, d, maxT, t, n);
    if (SqrDistColumn(c, o.x, o.z) <= r * r) return false;
    float best = kInf, tt;
    int axis;
    float sign;
    // The two widened rectangles form a cross, and the corner circles fill in its notches with
    // rounded corners.
    if (RayRect2(c.x0 - r, c.z0, c.x1 + r, c.z1, o, d, tt, axis, sign)) best = std::min(best, tt);
    if (RayRect2(c.x0, c.z0 - r, c.x1, c.z1 + r, o, d, tt, axis, sign)) best = std::min(best, tt);
    if (r > 0) {
        const float cx[2] = {c.x0, c.x1}, cz[2] = {c.z0, c.z1};
        for (float x : cx)
            for (float z : cz)
                if (RayCircle2(x, z, r, o, d, tt)) best = std::min(best, tt);
    }
    // The x-z helpers know nothing of maxT, so the limit is applied to the nearest hit.
    if (best == kInf || best > maxT) return false;
    t = best;
    Vector3 p = o + d * best;
    Vector3 q = ClosestPointColumn(c, p);
    Vector3 dir{p.x - q.x, 0, p.z - q.z};
    n = dir.sqrMagnitude() > 1e-12f ? dir.normalized() : Vector3{-d.x, 0, -d.z}.normalized();
    return true;
}

}  // namespace engine::geom
