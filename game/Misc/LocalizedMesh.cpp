/*
 * Puts the resolved sprite name on the renderer, or does nothing without one.
 */
#include "game/Misc/LocalizedMesh.h"

#include "engine/render/SpriteRenderer.h"

namespace game {

void LocalizedMesh::Apply(const std::string& spriteName) {
    if (meshFilter) meshFilter->sprite = engine::Sprite{spriteName};
}

}  // namespace game
