/*
 * Creates a named object under a parent, places it and gives it a renderer with the sprite, size
 * and sorting order passed in.
 */
#include "game/Templates/WorldSprite.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace game {

engine::GameObject* WorldSprite::Create(const std::string& name, engine::Transform* parent, engine::Vector3 at,
                                        const std::string& sprite, engine::Vector2 size, int order) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    // Placed after parenting, through SetPosition and not localPosition.
    go->transform()->SetPosition(at);
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->size = size;
    r->sortingOrder = order;
    return go;
}

}  // namespace game
