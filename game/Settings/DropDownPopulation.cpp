/*
 * Fills the configured dropdown with the upscaling names on Awake; null is skipped.
 */
#include "game/Settings/DropDownPopulation.h"

#include <algorithm>

#include "game/Settings/GameSettings.h"

namespace game {

void DropDownPopulation::Awake() { PopulateDropDownWithEnum<UpscalingSettings>(dropdown.Get()); }

}  // namespace game
