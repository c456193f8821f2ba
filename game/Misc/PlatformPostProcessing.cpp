/*
 * Gives the volume its low-quality profile on Awake, if a volume is set.
 */
#include "game/Misc/PlatformPostProcessing.h"

namespace game {

void PlatformPostProcessing::Awake() {
    if (volume) volume->profile = lowQuality;
}

}  // namespace game
