/*
 * Swaps a decoration between its mesh and its sprite, looking both renderers up once, on the first
 * toggle.
 */
#include "game/Camp/DecoSetter.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace game {

void DecoSetter::Toggle() {
    if (!looked) {
        looked = true;
        meshRenderer = gameObject()->GetComponentInChildren<engine::MeshRenderer>();
        spriteRenderer = gameObject()->GetComponentInChildren<engine::SpriteRenderer>();
    }
    // The mesh's state drives both renderers, so they end up opposite even if both were on before.
    bool meshShown = meshRenderer && meshRenderer->enabled();
    if (meshRenderer) meshRenderer->SetEnabled(!meshShown);
    if (spriteRenderer) spriteRenderer->SetEnabled(meshShown);
}

}  // namespace game
