/*
 * Ties the developer flag to the static reset, which clears it.
 */
#include "game/Debug/DeveloperMode.h"

#include "engine/core/StaticReset.h"

namespace game {

QUELMIRE_STATIC_RESET(DeveloperMode) { DeveloperMode::Reset(); }

}  // namespace game
