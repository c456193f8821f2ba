/*
 * Simulates a screen with plain data: a requested size is checked against the lists and then just
 * recorded.
 */
#include "engine/platform/HeadlessDisplay.h"

#include <algorithm>

namespace engine {

HeadlessDisplay::HeadlessDisplay() {
    modes = {{1920, 1080, 60}, {1600, 900, 60}, {1280, 720, 60}};
}

bool HeadlessDisplay::SetResolution(int width, int height, bool full) {
    Resolution wanted{width, height, 0};
    auto same = [&](const Resolution& r) { return r.SameSize(wanted); };
    // Every check comes before the first write, so a refusal leaves the state untouched. With the
    // default modes 1024x768 is refused.
    if (width <= 0 || height <= 0) return false;
    if (!modes.empty() && std::none_of(modes.begin(), modes.end(), same)) return false;
    if (std::any_of(refused.begin(), refused.end(), same)) return false;
    current.width = width;
    current.height = height;
    fullScreen = full;
    ++changes;
    return true;
}

}  // namespace engine
