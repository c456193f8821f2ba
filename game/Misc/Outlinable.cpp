/*
 * Adds or removes an outline bit in the rendering layer masks of an object's renderers.
 * FindRenderers must run first: it stores each renderer with its mask, and SetOutline rebuilds the
 * live mask from that stored value. Repeated calls therefore give the same result, but a mask
 * changed elsewhere in the meantime is overwritten.
 */
#include "game/Misc/Outlinable.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace game {

namespace {
bool Outlined(const engine::Renderer* r) { return r && !dynamic_cast<const engine::ParticleSystem*>(r); }
}  // namespace

void Outlinable::FindRenderers() {
    renderers.clear();
    engine::Renderer* own = nullptr;
    for (auto* r : gameObject()->GetComponents<engine::Renderer>())
        if (Outlined(r)) {
            // The first match is taken without an active check; only the search through the
            // children tests for that.
            own = r;
            break;
        }
    if (own) {
        renderers.push_back({engine::Handle<engine::Renderer>(own), own->renderingLayerMask});
    } else {
        for (auto* r : gameObject()->GetComponentsInChildren<engine::Renderer>())
            if (Outlined(r) && r->isActiveAndEnabled())
                renderers.push_back({engine::Handle<engine::Renderer>(r), r->renderingLayerMask});
    }
    // Layer 3 gives 1u << 2 = 4. A layer outside 1 to 32 gives 0, which avoids an invalid shift
    // and leaves the masks without an outline bit.
    const uint32_t bit = outlineLayer >= 1 && outlineLayer <= 32 ? 1u << (outlineLayer - 1) : 0u;
    // Cleared so that a renderer found with the bit already set can still lose its outline later.
    for (auto& e : renderers) e.originalLayer &= ~bit;
    started = true;
}

void Outlinable::SetOutline(bool enable, engine::Color outlineColor) {
    // Nothing before the renderers are known, nor without any.
    if (!started || renderers.empty()) return;
    if (enable) {
        auto& entries = engine::RenderPipeline::Outline().entries;
        if (!entries.empty()) entries[0] = outlineColor;
    }
    const uint32_t bit = outlineLayer >= 1 && outlineLayer <= 32 ? 1u << (outlineLayer - 1) : 0u;
    for (auto& e : renderers)
        if (engine::Renderer* r = e.renderer.Get()) r->renderingLayerMask = e.originalLayer | (enable ? bit : 0u);
}

}  // namespace game
