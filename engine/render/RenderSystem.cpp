#include "engine/render/RenderSystem.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {

void RenderSystem::PostLateUpdate() {
    // Brains sit on cameras; a camera without one keeps its own pose.
    for (Camera* c : std::vector<Camera*>(cameras))
        if (auto* brain = c->gameObject()->GetComponent<CameraBrain>(); brain && brain->isActiveAndEnabled())
            brain->UpdateBrain(Time::deltaTime);
}

}  // namespace engine
