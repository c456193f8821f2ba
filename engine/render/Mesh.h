#pragma once
// A mesh built at run time: vertices, triangles (three indices each) and
// per-vertex normals. A MeshFilter holds one for a sibling MeshRenderer whose
// shape is Mesh; the backends draw it from above as translucent triangles.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<Vector3> normals;

    void Clear() {
        vertices.clear();
        triangles.clear();
        normals.clear();
    }
    // Face normals averaged per vertex (up for a flat fan seen from above).
    void RecalculateNormals();
};

class MeshFilter : public Behaviour {
public:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
