/*
 * Keeps the renderer list with constant-time removal and runs the camera brains. Each renderer
 * stores its index; Remove writes null there, and CompactRenderers closes the holes before the
 * list is read.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Checks the slot against the list itself, so -1 or a stale index counts as not listed.
bool Listed(const std::vector<Renderer*>& list, const Renderer* r, int slot) {
    return slot >= 0 && static_cast<size_t>(slot) < list.size() && list[static_cast<size_t>(slot)] == r;
}
}  // namespace

void RenderSystem::Add(Renderer* r) {
    if (Listed(renderers, r, r->renderSlot)) return;
    // With 40 holes, a list of 70 is compacted and a list of 100 is not.
    if (rendererHoles > 32 && rendererHoles * 2 > renderers.size()) CompactRenderers();
    r->renderSlot = static_cast<int>(renderers.size());
    renderers.push_back(r);
}

void RenderSystem::Remove(Renderer* r) {
    if (!Listed(renderers, r, r->renderSlot)) return;
    renderers[static_cast<size_t>(r->renderSlot)] = nullptr;
    r->renderSlot = -1;
    ++rendererHoles;
}

const std::vector<Renderer*>& RenderSystem::Renderers() {
    if (rendererHoles) CompactRenderers();
    return renderers;
}

void RenderSystem::CompactRenderers() {
    size_t out = 0;
    for (Renderer* r : renderers)
        if (r) {
            r->renderSlot = static_cast<int>(out);
            // The write index never passes the read position, so compacting in place loses
            // nothing.
            renderers[out++] = r;
        }
    renderers.resize(out);
    rendererHoles = 0;
}

// Walks a copy, so a brain that lists or unlists a camera cannot invalidate the loop.
void RenderSystem::PostLateUpdate() {
    // Brains sit on cameras; a camera without one keeps its own pose.
    for (Camera* c : std::vector<Camera*>(cameras))
        if (auto* brain = c->gameObject()->GetComponent<CameraBrain>(); brain && brain->isActiveAndEnabled())
            brain->UpdateBrain(Time::deltaTime);
}

}  // namespace engine
