#pragma once
// The screen the game is shown on: the resolutions it offers, the one in use,
// and switching resolution and full screen. A backend installs its own; until
// then (headless runs, tests) a HeadlessDisplay answers.
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;  // hertz, 0 when unknown
    bool SameSize(const Resolution& o) const { return width == o.width && height == o.height; }
    // "1920x1080"
    std::string ToString() const;
};

class Display {
public:
    virtual ~Display() = default;

    // The resolutions the screen can show, in the backend's order; sizes
    // may repeat with different refresh rates.
    virtual std::vector<Resolution> Modes() const = 0;
    virtual Resolution CurrentResolution() const = 0;
    virtual bool IsFullScreen() const = 0;
    // Switches to the size and screen mode. False when the screen refused it;
    // then nothing changed.
    virtual bool SetResolution(int width, int height, bool fullScreen) = 0;

    // The display in use: the installed backend's, else a headless one.
    static Display& Current();
    // nullptr returns to the headless display. The caller keeps ownership.
    static void Install(Display* display);

    // Raised when the player switches full screen with the window's own key
    // (F11), with the new state.
    static Event<bool>& OnFullScreenToggled();
    // Text the player typed (UTF-8), and the key that erases before the
    // caret, for the focused text field.
    static Event<const std::string&>& OnTextInput();
    static Event<>& OnTextBackspace();

    // Set when the command line chose the window's size or mode: the player's
    // saved choice does not change them for this session.
    static bool CommandLineChoice();
    static void SetCommandLineChoice(bool chosen);

    static void Reset();
};

}  // namespace engine
