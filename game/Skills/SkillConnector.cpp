/*
 * Shapes the line between a skill and its prerequisite: the direction picks the sprite, position,
 * turn and mirroring, and the unlocked state picks the material. Setup writes rotation and scale
 * only where a direction needs them, so it counts on a connector still in its initial pose.
 */
#include "game/Skills/SkillConnector.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace game {

void SkillConnector::Setup(PrerequisiteDirection direction) {
    using D = PrerequisiteDirection;
    bool curved = direction == D::UpRight || direction == D::UpLeft;
    if (image) image->sprite = curved ? curvedSprite : straightSprite;
    auto* rect = engine::RectTransform::Ensure(gameObject());
    engine::Vector2 o = connectorOffset;
    switch (direction) {
        case D::Up: rect->SetAnchoredPosition({0, o.y}); break;
        case D::Left:
        case D::Right:
            // With an x offset of 50, Left lands at -100 and Right at 100. After the quarter turn
            // the sprite's y axis lies sideways, so the 1.2 scale lengthens the line horizontally.
            rect->SetAnchoredPosition({direction == D::Left ? -2 * o.x : 2 * o.x, 0});
            transform()->SetLocalEulerAngles({0, 0, 90});
            rect->SetLocalScale({1, 1.2f, 1});
            break;
        case D::UpRight:
            rect->SetAnchoredPosition({o.x, o.y});
            // The negative x scale mirrors the curved sprite, which UpLeft uses as it is.
            rect->SetLocalScale({-1, 1, 1});
            break;
        case D::UpLeft: rect->SetAnchoredPosition({-o.x, o.y}); break;
    }
}

void SkillConnector::SetMaterial(bool unlocked) {
    if (image) image->material = unlocked ? unlockedMaterial : lockedMaterial;
}

}  // namespace game
