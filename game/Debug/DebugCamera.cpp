/*
 * Orbits the world origin by turning the stored offset about the vertical axis each frame, scaled
 * by frame time, and looking back at the centre.
 */
#include "game/Debug/DebugCamera.h"

#include "engine/core/Vector.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace game {

void DebugCamera::Update() {
    newOffset = engine::Quaternion::Euler(0, speed * engine::Time::deltaTime, 0) * newOffset;
    transform()->SetPosition(newOffset);
    transform()->LookAt({0, 0, 0});
}

}  // namespace game
