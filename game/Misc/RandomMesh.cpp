/*
 * Draws one sprite name for the renderer; with a non-empty list, a missing renderer still uses up
 * a draw from the generator.
 */
#include "game/Misc/RandomMesh.h"

#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void RandomMesh::Set() {
    if (meshes.empty()) return;
    const int i = engine::Random::Range(0, static_cast<int>(meshes.size()));
    if (meshFilter) meshFilter->sprite = engine::Sprite{meshes[static_cast<size_t>(i)]};
}

}  // namespace game
