/*
 * Puts the resolved sprite name on the mesh renderer; without a renderer nothing changes.
 */
#include "game/Misc/LocalizedTexture.h"

#include "engine/render/SpriteRenderer.h"

namespace game {

void LocalizedTexture::Apply(const std::string& spriteName) {
    if (meshRenderer) meshRenderer->sprite = engine::Sprite{spriteName};
}

}  // namespace game
