#pragma once
// A display without a screen: a scripted list of modes, a current resolution
// and sizes it refuses, for headless runs and tests.
#include <vector>

#include "engine/platform/Display.h"

namespace engine {

class HeadlessDisplay : public Display {
public:
    HeadlessDisplay();

    std::vector<Resolution> modes;
    Resolution current{1920, 1080, 60};
    bool fullScreen = false;
    // Sizes SetResolution refuses even when they are listed.
    std::vector<Resolution> refused;
    // Every accepted change, in order (tests read it).
    int changes = 0;

    std::vector<Resolution> Modes() const override { return modes; }
    Resolution CurrentResolution() const override { return current; }
    bool IsFullScreen() const override { return fullScreen; }
    // Refuses sizes not among the modes (when there are modes) and the
    // refused ones.
    bool SetResolution(int width, int height, bool fullScreen) override;
};

}  // namespace engine
