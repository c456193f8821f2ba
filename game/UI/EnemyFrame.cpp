/*
 * Holds one creature's attributes and the popup that a call to Display opens with them. Setup
 * fills the frame, and SetState then sets its look from flags worked out by the caller.
 */
#include "game/UI/EnemyFrame.h"

#include "engine/scene/GameObject.h"
#include "game/Enemy/EnemyAttributesScriptableObject.h"
#include "game/UI/EnemyPopup.h"

namespace game {

void EnemyFrame::Setup(EnemyAttributesScriptableObject* attributes, EnemyPopup* popup) {
    enemyAttributes = attributes;
    enemyPopup = popup;
    if (enemyIcon && attributes) enemyIcon->sprite = attributes->enemyIcon.name;
    if (finishedBorder) finishedBorder->gameObject()->SetActive(false);
}

void EnemyFrame::Display() {
    if (enemyPopup) enemyPopup->Display(enemyAttributes);
}

void EnemyFrame::SetState(bool unlocked, bool finished) {
    // Black tints out the sprite's colours and leaves only its outline.
    if (enemyIcon) enemyIcon->color = unlocked ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
    if (iconShadow) iconShadow->SetActive(unlocked);
    if (finishedBorder) finishedBorder->gameObject()->SetActive(finished);
    // The border and the frame shadow are exclusive: a finished frame has the border, an
    // unfinished one the shadow.
    if (frameShadow) frameShadow->SetActive(!finished);
}

}  // namespace game
