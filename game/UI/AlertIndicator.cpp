/*
 * Keeps a badge's active flag and its image in step; the flag still changes when no image is set.
 */
#include "game/UI/AlertIndicator.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace game {

void AlertIndicator::Awake() {
    if (deactivateOnAwake) Deactivate();
    // Runs second, so activation wins when both options are set.
    if (activateOnAwake) Activate();
}

void AlertIndicator::Activate() {
    isActive = true;
    if (image) image->SetEnabled(true);
}

void AlertIndicator::Deactivate() {
    isActive = false;
    if (image) image->SetEnabled(false);
}

}  // namespace game
