/*
 * Casts a ray each frame from this object to a point above the target, and tweens the cutout size
 * up when something in wallMask starts to block it and down when the line clears. `obstructed`
 * holds the last result, so Open and Close are called on a change, not every frame. Both tweens
 * write cutoutSize, so each method kills the opposite one first, and Update passes the value on to
 * the shader.
 */
#include "game/Misc/ObjectCutout.h"

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/scene/GameObject.h"

namespace game {

void ObjectCutout::Awake() { mainCamera = GetComponent<engine::Camera>(); }

void ObjectCutout::Start() {
    engine::ShaderGlobals::SetFloat(FalloffSize, falloffSize);
    engine::ShaderGlobals::SetFloat(CutoutSize, cutoutSize);
    // The hole stays where the target first stood on screen.
    if (target && mainCamera) {
        const engine::Vector3 v = mainCamera->WorldToViewportPoint(target->position());
        engine::ShaderGlobals::SetVector(CutoutPos, {v.x, v.y, v.z, 0});
    }
}

void ObjectCutout::Update() {
    if (target) {
        const engine::Vector3 from = transform()->position();
        const engine::Vector3 aim = target->position() + engine::Vector3::up() * cutoffOriginOffset;
        const engine::Vector3 line = aim - from;
        const float distance = line.magnitude();
        // The distance test comes first to avoid dividing by zero when the two points coincide;
        // that case counts as a clear line.
        const bool hit = distance > 0 && engine::Physics::Raycast(from, line / distance, distance, wallMask);
        if (hit && !obstructed) Open();
        else if (!hit && obstructed) Close();
        obstructed = hit;
    }
    // Sent outside the target check, so a tween already running still reaches the shader after the
    // target is unset.
    engine::ShaderGlobals::SetFloat(CutoutSize, cutoutSize);
}

void ObjectCutout::Open() {
    if (fadeOutTween.IsActive()) fadeOutTween.Kill();
    if (fadeInTween.IsActive()) return;
    // Starts from the current size, so a close interrupted at 0.1 reopens from 0.1 without a jump.
    fadeInTween = engine::Tweens::Float(cutoutSize, cutoutSizeMax, fadeInTime, [this](float v) { cutoutSize = v; })
                      .SetEase(engine::Ease::OutQuad)
                      .SetLink(this);
}

void ObjectCutout::Close() {
    if (fadeInTween.IsActive()) fadeInTween.Kill();
    if (fadeOutTween.IsActive()) return;
    fadeOutTween = engine::Tweens::Float(cutoutSize, 0, fadeOutTime, [this](float v) { cutoutSize = v; })
                       .SetEase(engine::Ease::InSine)
                       .SetLink(this);
}

void ObjectCutout::OnDestroy() {
    // Both setters write through `this`, so neither may run once the object is gone.
    fadeInTween.Kill();
    fadeOutTween.Kill();
}

}  // namespace game
