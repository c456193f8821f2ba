/*
 * Copies the main camera's angles onto the canvas in LateUpdate, after ordinary updates have moved
 * things. The camera is looked up in Start and held by handle, so once it is gone Apply does
 * nothing until Manual finds another.
 */
#include "game/Misc/BillboardCanvas.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace game {

void BillboardCanvas::Start() {
    if (engine::Camera* c = engine::Camera::main()) camTransform = c->transform();
}

void BillboardCanvas::Manual() {
    Start();
    Apply();
}

void BillboardCanvas::LateUpdate() { Apply(); }

void BillboardCanvas::Apply() {
    engine::Transform* cam = camTransform.Get();
    if (!cam) return;
    engine::Vector3 c = cam->eulerAngles(), own = transform()->eulerAngles();
    // Roll always follows the camera, while pitch and yaw keep the canvas's own angle when
    // switched off.
    transform()->SetEulerAngles({pitch ? c.x : own.x, yaw ? c.y : own.y, c.z});
}

}  // namespace game
