/*
 * Hands its material list to the object's sprite at Awake; without a sprite nothing happens.
 */
#include "game/Misc/SpriteMultiMaterial.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace game {

void SpriteMultiMaterial::Awake() {
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->SetSharedMaterials(materials);
}

}  // namespace game
