/*
 * Keeps the process-wide choice of display and the events that any backend raises. All of it sits
 * in one static object, so Current falls back to the headless member until something is installed,
 * and Reset puts everything back to that start.
 */
#include "engine/platform/Display.h"

#include "engine/core/StaticReset.h"
#include "engine/platform/HeadlessDisplay.h"

namespace engine {

namespace {
struct DisplayState {
    HeadlessDisplay headless;
    Display* installed = nullptr;
    bool commandLineChoice = false;
    Event<bool> fullScreenToggled;
    Event<const std::string&> textInput;
    Event<> textBackspace;
};
// Built on first use, so it is ready even for static initializers that run early.
DisplayState& S() {
    static DisplayState s;
    return s;
}
}  // namespace

std::string Resolution::ToString() const { return std::to_string(width) + "x" + std::to_string(height); }

Display& Display::Current() {
    DisplayState& s = S();
    return s.installed ? *s.installed : static_cast<Display&>(s.headless);
}

void Display::Install(Display* display) { S().installed = display; }
Event<bool>& Display::OnFullScreenToggled() { return S().fullScreenToggled; }
Event<const std::string&>& Display::OnTextInput() { return S().textInput; }
Event<>& Display::OnTextBackspace() { return S().textBackspace; }
bool Display::CommandLineChoice() { return S().commandLineChoice; }
void Display::SetCommandLineChoice(bool chosen) { S().commandLineChoice = chosen; }

void Display::Reset() {
    DisplayState& s = S();
    // Assigning in place keeps the object's address, so references handed out by Current stay
    // valid while its modes, refusals and change count start over.
    s.headless = HeadlessDisplay{};
    s.installed = nullptr;
    s.commandLineChoice = false;
    s.fullScreenToggled.Clear();
    s.textInput.Clear();
    s.textBackspace.Clear();
}

QUELMIRE_STATIC_RESET(Display) { Display::Reset(); }

}  // namespace engine
