/*
 * Keeps the application's process-wide state in one struct built on first use, with the frame
 * settings as plain statics beside it. Setters and Notify calls write the state and getters read
 * it back, with no locking. Quit() only records a request; the quitting event fires when
 * NotifyQuit() is called. Reset() returns all of it to defaults.
 */
#include "engine/core/Application.h"

#include <sys/utsname.h>

#include "engine/core/StaticReset.h"

#ifndef QUELMIRE_VERSION
#define QUELMIRE_VERSION "0.0.0"
#endif

namespace engine {

namespace {
struct State {
    std::string version = QUELMIRE_VERSION;
    bool quitRequested = false;
    int exitCode = 0;
    bool background = false;
    bool focused = true;
    bool quitting = false;
    double refreshRate = 60.0;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

int Application::targetFrameRate = -1;
int Application::vSyncCount = 1;

QUELMIRE_STATIC_RESET(Application) { Application::Reset(); }

const std::string& Application::version() { return S().version; }
void Application::SetVersion(std::string text) { S().version = std::move(text); }

void Application::Quit(int exitCode) {
    S().quitRequested = true;
    // A repeated call overwrites the code, so the last one counts.
    S().exitCode = exitCode;
}
bool Application::IsQuitRequested() { return S().quitRequested; }
int Application::ExitCode() { return S().exitCode; }

Event<bool>& Application::backgroundChanged() {
    static Event<bool> e;
    return e;
}
Event<bool>& Application::focusChanged() {
    static Event<bool> e;
    return e;
}
Event<>& Application::quitting() {
    static Event<> e;
    return e;
}

void Application::NotifyBackground(bool inBackground) {
    // Stored before the event fires, so a handler that asks isInBackground() sees the new value.
    S().background = inBackground;
    backgroundChanged().Invoke(inBackground);
}
void Application::NotifyFocus(bool focused) {
    S().focused = focused;
    focusChanged().Invoke(focused);
}
void Application::NotifyQuit() {
    S().quitting = true;
    quitting().Invoke();
}
bool Application::isInBackground() { return S().background; }
bool Application::isFocused() { return S().focused; }
bool Application::isQuitting() { return S().quitting; }

double Application::FrameInterval() {
    // Vertical sync takes precedence over targetFrameRate: a count of 2 at 60 Hz gives 1/30 s,
    // whatever the target. With a count of 0 the target decides.
    if (vSyncCount > 0 && S().refreshRate > 0) return vSyncCount / S().refreshRate;
    if (targetFrameRate > 0) return 1.0 / targetFrameRate;
    return 0.0;
}

double Application::RefreshRate() { return S().refreshRate; }
void Application::SetRefreshRate(double hertz) {
    // A zero or negative rate is ignored and the previous one stays.
    if (hertz > 0) S().refreshRate = hertz;
}

NetworkReachability Application::internetReachability() { return S().reachability; }
void Application::SetInternetReachability(NetworkReachability r) { S().reachability = r; }

void Application::Reset() {
    // Also drops a version set by SetVersion(); the events are cleared below, so listeners must
    // subscribe again afterwards.
    S() = State{};
    targetFrameRate = -1;
    vSyncCount = 1;
    backgroundChanged().Clear();
    focusChanged().Clear();
    quitting().Clear();
}

std::string Application::DeviceModel() {
    utsname u{};
    if (uname(&u) != 0) return "desktop";
    return std::string(u.machine) + " desktop";
}

std::string Application::OperatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "unknown";
    return std::string(u.sysname) + " " + u.release;
}

}  // namespace engine
