/*
 * Limits work to every nth frame; the early return prevents modulo by zero.
 */
#include "game/Misc/Utility.h"

#include "engine/core/Time.h"

namespace game {

bool Utility<void, void>::RateLimiter(int frequency) {
    if (frequency <= 0) return false;
    return engine::Time::frameCount % frequency == 0;
}

}  // namespace game
