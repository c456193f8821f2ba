/*
 * Rebuilds a mesh's vertex normals by summing face normals at each corner and scaling the sums to
 * unit length.
 */
#include "engine/render/Mesh.h"

namespace engine {

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3{});
    const size_t n = vertices.size();
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        int ia = triangles[t], ib = triangles[t + 1], ic = triangles[t + 2];
        // One bad index skips the whole triangle, so no corner gets a partial sum.
        if (ia < 0 || ib < 0 || ic < 0 || static_cast<size_t>(ia) >= n || static_cast<size_t>(ib) >= n ||
            static_cast<size_t>(ic) >= n)
            continue;
        Vector3 a = vertices[static_cast<size_t>(ia)], b = vertices[static_cast<size_t>(ib)],
                c = vertices[static_cast<size_t>(ic)];
        // Left unscaled, its length is twice the triangle's area, so larger faces weigh more.
        Vector3 face = Vector3::Cross(b - a, c - a);
        normals[static_cast<size_t>(ia)] = normals[static_cast<size_t>(ia)] + face;
        normals[static_cast<size_t>(ib)] = normals[static_cast<size_t>(ib)] + face;
        normals[static_cast<size_t>(ic)] = normals[static_cast<size_t>(ic)] + face;
    }
    // Unused vertices and cancelling faces leave a zero sum, which has no direction.
    for (auto& nrm : normals) nrm = nrm.sqrMagnitude() > 0 ? nrm.normalized() : Vector3::up();
}

}  // namespace engine
