/*
 * Converts between world positions and screen pixels for cameras that view the ground plane, and
 * steers a real camera by virtual ones. GetView reduces pose and lens to a ground centre, an up
 * direction and a visible height, and the point conversions work from that. Cameras of both kinds
 * join the RenderSystem while enabled, and main and UpdateBrain search its lists. UpdateBrain
 * picks the live FollowCamera, advances it one step, then copies its output to its own object.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Among several enabled tagged cameras the first in the system's list wins. The result is null
// without a render system or an enabled camera.
Camera* Camera::main() {
    auto* sys = RenderSystem::Find();
    if (!sys) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : sys->Cameras()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject()->tag == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

// The canvas hook is shared, and each camera that is enabled sets it again. It captures nothing
// and looks its camera up at call time, so it doesn't depend on this one staying enabled.
void Camera::OnEnable() {
    RenderSystem::Get().Add(this);
    // World-space canvases follow their own camera, else the main camera.
    // Canvas pixels are the screen's; the camera's output may be another size.
    Canvas::worldToScreen = [](const Behaviour* through, Vector3 world) {
        const Camera* c = dynamic_cast<const Camera*>(through);
        if (!c || !c->isActiveAndEnabled()) c = Camera::main();
        if (!c) return Vector3{world.x, world.z, 0};
        Vector3 p = c->WorldToScreenPoint(world);
        // Rescales from output to screen pixels: with a 1920 wide screen and a 960 wide output, x
        // = 480 becomes 960.
        const float sx = c->pixelWidth > 0 ? static_cast<float>(Screen::width) / static_cast<float>(c->pixelWidth) : 1;
        const float sy = c->pixelHeight > 0 ? static_cast<float>(Screen::height) / static_cast<float>(c->pixelHeight) : 1;
        return Vector3{p.x * sx, p.y * sy, p.z};
    };
}
void Camera::OnDisable() {
    if (auto* s = RenderSystem::Find()) s->Remove(this);
}

Camera::View Camera::GetView() const {
    View v;
    v.width = pixelWidth > 0 ? pixelWidth : 1;
    v.height = pixelHeight > 0 ? pixelHeight : 1;
    Vector3 pos = transform()->position();
    Quaternion rot = transform()->rotation();
    Vector3 f = rot * Vector3::forward();
    Vector3 u = rot * Vector3::up();
    // Only a clear downward tilt is followed to the ground; a flatter ray would land very far off
    // or never. From (0, 10, -7.5) along (0, -0.8, 0.6), t is 12.5 and the centre is (0, 0).
    if (f.y < -0.05f) {
        float t = pos.y / -f.y;
        // Below the ground t is negative, so the centre stays at the camera's own x and z.
        if (t < 0) t = 0;
        Vector3 g = pos + f * t;
        v.center = {g.x, g.z};
        v.distance = t;
    } else {
        v.center = {pos.x, pos.z};
        v.distance = std::fabs(pos.y) > 0.01f ? std::fabs(pos.y) : 0.01f;
    }
    if (v.distance < 0.01f) v.distance = 0.01f;
    Vector2 flatUp{u.x, u.z};
    // A level camera's up is vertical and leaves nothing when flattened, so its forward direction
    // points up the screen instead.
    if (flatUp.sqrMagnitude() < 1e-6f) flatUp = {f.x, f.z};
    v.up = flatUp.sqrMagnitude() < 1e-6f ? Vector2{0, 1} : flatUp.normalized();
    float fov = fieldOfView;
    if (fov < 0.1f) fov = 0.1f;
    if (fov > 179) fov = 179;
    // The clamped angle keeps the tangent positive and finite. At 60 degrees and distance 10 the
    // height is 2 * 10 * tan(30°), about 11.55.
    v.worldHeight = orthographic ? 2 * std::fabs(orthographicSize) : 2 * v.distance * std::tan(fov * 0.5f * 0.017453292f);
    if (v.worldHeight < 1e-4f) v.worldHeight = 1e-4f;
    return v;
}

// The point's height affects only z, not where it lands on screen. With 72 pixels per unit and a
// 1280 wide view, a point 2 units right of centre gets x = 640 + 144 = 784.
Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    View v = GetView();
    Vector2 d{world.x - v.center.x, world.z - v.center.y};
    float ppu = v.PixelsPerUnit();
    Vector3 pos = transform()->position();
    return {static_cast<float>(v.width) * 0.5f + Vector2::Dot(d, v.right()) * ppu,
            static_cast<float>(v.height) * 0.5f + Vector2::Dot(d, v.up) * ppu, Vector3::Distance(pos, world)};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 s = WorldToScreenPoint(world);
    return {s.x / static_cast<float>(pixelWidth > 0 ? pixelWidth : 1), s.y / static_cast<float>(pixelHeight > 0 ? pixelHeight : 1), s.z};
}

// Undoes WorldToScreenPoint for points on the ground.
Vector3 Camera::ScreenToGroundPoint(Vector2 screen) const {
    View v = GetView();
    float ppu = v.PixelsPerUnit();
    float dx = (screen.x - static_cast<float>(v.width) * 0.5f) / ppu;
    float dy = (screen.y - static_cast<float>(v.height) * 0.5f) / ppu;
    Vector2 g = v.center + v.right() * dx + v.up * dy;
    return {g.x, 0, g.y};
}

Camera::ScreenRay Camera::ScreenPointToRay(Vector2 screen) const {
    Vector3 origin = transform()->position();
    Vector3 dir = (ScreenToGroundPoint(screen) - origin).normalized();
    // A usable direction has length 1; when the camera sits on the ground point itself there is
    // none, so the ray goes straight down.
    if (dir.sqrMagnitude() < 0.5f) dir = Vector3::down();
    return {origin, dir};
}

// ------------------------------------------------------------ virtual camera

void FollowCamera::OnEnable() {
    auto& sys = RenderSystem::Get();
    // A new stamp on every enable lets the camera switched on last win priority ties in
    // UpdateBrain.
    activationStamp = sys.NextStamp();
    sys.Add(this);
}

void FollowCamera::OnDisable() {
    if (auto* s = RenderSystem::Find()) s->Remove(this);
}

void FollowCamera::UpdateState(float dt) {
    Transform* t = transform();
    Vector3 pos = t->position();
    if (Transform* target = follow.Get()) {
        Vector3 goal = target->position() + followOffset;
        // An invalid state snaps to the goal; a valid one with no time passed stays where it is.
        if (!previousStateIsValid || dt <= 0) {
            if (!previousStateIsValid) pos = goal;
        } else {
            // Exponential easing makes the result independent of frame rate for a resting goal.
            // With damp = 1, a full second covers 99 % of the gap and a 1/60 s step about 7.4 %.
            auto step = [dt](float cur, float to, float damp) {
                if (damp <= 0) return to;
                // Within about 1 % after `damp` seconds.
                float k = 1.0f - std::exp(-dt * 4.6f / damp);
                return cur + (to - cur) * k;
            };
            pos = {step(pos.x, goal.x, damping.x), step(pos.y, goal.y, damping.y), step(pos.z, goal.z, damping.z)};
        }
        t->SetPosition(pos);
    }
    previousStateIsValid = true;
    Quaternion rot = t->rotation();
    if (Transform* look = lookAt.Get()) {
        Vector3 dir = look->position() - pos;
        if (dir.sqrMagnitude() > 1e-8f) {
            Vector3 upHint = Vector3::up();
            // A nearly vertical view runs parallel to up, which then can't fix the roll, so
            // forward serves as the hint.
            if (dir.x * dir.x + dir.z * dir.z < 1e-6f * dir.sqrMagnitude()) upHint = Vector3::forward();
            rot = Quaternion::LookRotation(dir, upHint);
            t->SetRotation(rot);
        }
    }
    // Time is accumulated already scaled, so a change of gain alters the pace without making the
    // noise jump. Wrapping before the cast to float keeps its fraction precise.
    noiseTime += static_cast<double>(dt) * static_cast<double>(frequencyGain) * static_cast<double>(noiseFrequency);
    float nt = static_cast<float>(std::fmod(noiseTime, 10000.0));
    auto n = [nt](float lane) { return Random::PerlinNoise(nt, lane) * 2.0f - 1.0f; };
    Vector3 shake{noiseAmplitude.x * n(0.31f), noiseAmplitude.y * n(7.77f), noiseAmplitude.z * n(13.13f)};
    // The shake goes only into the output, not into the transform set above, so this method
    // doesn't damp from a shaken position.
    statePosition = pos + shake * amplitudeGain;
    stateRotation = rot;
}

void CameraBrain::UpdateBrain(float dt) {
    auto* sys = RenderSystem::Find();
    if (!sys) return;
    FollowCamera* best = nullptr;
    for (FollowCamera* c : sys->VirtualCameras()) {
        if (!c->isActiveAndEnabled()) continue;
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->ActivationStamp() > best->ActivationStamp()))
            best = c;
    }
    // With no enabled virtual camera the real one keeps its last pose.
    if (!best) return;
    if (active.Get() != best) {
        active = best;
        // Cleared before UpdateState, so the new camera snaps to its target in this same update.
        best->previousStateIsValid = false;  // a cut, not a blend
    }
    best->UpdateState(dt);
    transform()->SetPosition(best->statePosition);
    transform()->SetRotation(best->stateRotation);
    if (auto* cam = gameObject()->GetComponent<Camera>()) cam->fieldOfView = best->fieldOfView;
}

}  // namespace engine
