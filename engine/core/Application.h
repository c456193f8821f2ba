#pragma once
// The running application as the game sees it: version text, quit requests,
// background/focus/quit notifications, frame pacing settings, the screen's
// refresh rate and network reachability. The backend (app/) feeds the state;
// tests set it directly.
#include <string>

#include "engine/core/Event.h"

namespace engine {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class Application {
public:
    // "0.1.0": the build's version.
    static const std::string& version();
    static void SetVersion(std::string text);
    // For build information: the machine's kind ("x86_64 desktop") and the
    // operating system with its release ("Linux 6.1.0").
    static std::string DeviceModel();
    static std::string OperatingSystem();

    // Asks the platform to quit after the current frame. The main loop polls
    // IsQuitRequested(); the quit notification follows from there.
    static void Quit(int exitCode = 0);
    static bool IsQuitRequested();
    static int ExitCode();

    // Notifications. The world sends them (World::SendApplicationPause...),
    // after the behaviours' own hooks; data assets and services subscribe here.
    static Event<bool>& backgroundChanged();  // true: sent to the background
    static Event<bool>& focusChanged();
    static Event<>& quitting();
    static void NotifyBackground(bool inBackground);
    static void NotifyFocus(bool focused);
    static void NotifyQuit();
    static bool isInBackground();
    static bool isFocused();
    static bool isQuitting();

    // Frame pacing: frames per second to aim for (-1: as fast as the platform
    // allows) and the vertical sync count (0: off; n: every n-th refresh).
    static int targetFrameRate;
    static int vSyncCount;
    // Seconds between frames these settings ask for (0: unpaced).
    static double FrameInterval();

    // The screen's current refresh rate in hertz (60 until a backend knows).
    static double RefreshRate();
    static void SetRefreshRate(double hertz);

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability r);

    static void Reset();
};

}  // namespace engine
