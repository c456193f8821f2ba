/*
 * Compares the shown text every frame and writes the matching scale.
 */
#include "game/UI/OverrideSpaceScale.h"

namespace game {

void OverrideSpaceScale::Update() {
    bool match = text && text->text && text->text->text == targetString;
    transform()->localScale = match ? targetScale : defaultScale;
}

}  // namespace game
