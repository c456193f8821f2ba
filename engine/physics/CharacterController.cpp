/*
 * Moves an upright capsule through the physics scene and tells the object's behaviours what it
 * touched. Move hands the capsule to SlideMove, puts the transform where the slide ended, stores
 * velocity and flags, and only then sends the contacts, so callbacks see the finished move.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsScene.h"

namespace engine {

int CharacterController::ShapeParams(float* out) const {
    const float v[] = {center.x, center.y, center.z, radius, height};
    for (int i = 0; i < 5; ++i) out[i] = v[i];
    return 5;
}

WorldShape CharacterController::ComputeShape() const {
    Vector3 c = transform()->position() + center;
    float r = std::max(0.0f, radius);
    // Half the straight part between the caps: height 2 and radius 0.5 give 0.5. A height below
    // twice the radius gives 0, a sphere.
    float half = std::max(0.0f, height * 0.5f - r);
    return MakeCapsuleShape(c - Vector3{0, half, 0}, c + Vector3{0, half, 0}, r);
}

int CharacterController::Move(Vector3 motion) {
    if (!IsLive()) return CollisionNone;
    // One NaN or infinity here would end up in the transform's position, so such a motion is
    // refused whole.
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) return CollisionNone;
    auto& scene = PhysicsScene::Get();
    Transform* t = transform();
    Vector3 start = t->position();
    PhysicsScene::Proxy p;
    p.c = start + center;
    p.r = std::max(0.01f, radius);
    p.halfSegment = std::max(0.0f, height * 0.5f - p.r);
    std::vector<PhysicsScene::SlideContact> contacts;
    Vector3 done = scene.SlideMove(p, motion, this, gameObject(), attachedRigidbody(), contacts);
    t->SetPosition(start + done);
    scene.MarkDirty();
    float dt = Time::deltaTime;
    // Taken from the distance really covered, so a blocked move shows a lower velocity than was
    // asked for.
    lastVelocity = dt > 0 ? done / dt : Vector3{};
    lastFlags = contacts.empty() ? CollisionNone : CollisionSides;
    grounded = false;
    float len = motion.magnitude();
    Vector3 dir = len > 0 ? motion / len : Vector3{};
    // A callback may destroy this controller; the handle lets the loop notice before calling the
    // next behaviour.
    Handle<CharacterController> self(this);
    for (auto& c : contacts) {
        if (!c.collider) continue;  // a bare cell has nothing to report
        ControllerColliderHit hit;
        hit.controller = this;
        hit.collider = c.collider;
        hit.point = c.point;
        hit.normal = c.normal;
        hit.moveDirection = dir;
        hit.moveLength = len;
        hit.isCell = c.isCell;
        // Undoes x + y * width: with width 10, cell 23 is (3, 2).
        if (c.isCell) hit.cell = {c.cell % scene.desc.width, c.cell / scene.desc.width};
        for (Behaviour* b : gameObject()->GetComponents<Behaviour>()) {
            if (!self) return lastFlags;
            if (b->isActiveAndEnabled()) b->OnControllerColliderHit(hit);
        }
    }
    return lastFlags;
}

}  // namespace engine
