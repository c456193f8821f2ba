#pragma once
// One creature in the codex's grid: its icon, a silhouette until met, a
// finished border once its kill target is reached.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"

namespace game {

class EnemyAttributesScriptableObject;
class EnemyPopup;

class EnemyFrame : public engine::Behaviour {
public:
    EnemyAttributesScriptableObject* enemyAttributes = nullptr;
    engine::Handle<EnemyPopup> enemyPopup;
    engine::Handle<engine::Image> frameImage, enemyIcon;
    engine::Handle<engine::GameObject> iconShadow, frameShadow;
    engine::Handle<engine::Image> finishedBorder;

    void Setup(EnemyAttributesScriptableObject* attributes, EnemyPopup* popup);
    void Display();
    void SetState(bool unlocked, bool finished);
};

}  // namespace game
