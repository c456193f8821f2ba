/*
 * Checks the application-wide state and events: pause, focus, quit, frame pacing and reachability.
 * The world sends a notification first to its behaviours and then to the subscribers of the
 * matching event, with the state updated before subscribers run. The state is static, so each case
 * relies on the fixture to put it back to its defaults.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "support/TestWorld.h"

namespace {

using engine::Application;

class ApplicationTest : public testing_support::TestWorld {};

// Writes each notification into a list owned by the test. The pointer is not checked, so it must
// be set before the first notification arrives.
class Recorder : public engine::Behaviour {
public:
    std::vector<std::string>* out = nullptr;
    void OnApplicationPause(bool p) override { out->push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { out->push_back(f ? "focus" : "blur"); }
    void OnApplicationQuit() override { out->push_back("quit"); }
};

TEST_F(ApplicationTest, WorldNotificationsReachBehavioursThenSubscribers) {
    std::vector<std::string> seen;
    // The pointer is set while the object is being built, so no notification can reach the
    // recorder without it.
    world().Instantiate(engine::Template{"R", [&](engine::GameObject& go) { go.AddComponent<Recorder>()->out = &seen; }});
    // Declared after seen, so it is destroyed before the list that its handlers write to.
    engine::SubscriptionSet subs;
    subs += Application::backgroundChanged().Subscribe([&](bool b) {
        seen.push_back(std::string("event ") + (b ? "background" : "foreground"));
        // A subscriber may ask for the state inside its handler and must already see the new
        // value.
        EXPECT_EQ(Application::isInBackground(), b);
    });
    subs += Application::focusChanged().Subscribe([&](bool f) { seen.push_back(f ? "event focus" : "event blur"); });
    subs += Application::quitting().Subscribe([&] { seen.push_back("event quit"); });

    world().SendApplicationPause(true);
    world().SendApplicationPause(false);
    world().SendApplicationFocus(false);
    world().SendApplicationQuit();
    EXPECT_EQ(seen, (std::vector<std::string>{"pause", "event background", "resume", "event foreground", "blur",
                                              "event blur", "quit", "event quit"}));
    EXPECT_TRUE(Application::isQuitting());
    EXPECT_FALSE(Application::isFocused());
}

TEST_F(ApplicationTest, QuitIsARequestWithAnExitCode) {
    EXPECT_FALSE(Application::IsQuitRequested());
    // Quit only notes the request and the code; the process runs on, which is why the test can go
    // on checking.
    Application::Quit(3);
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_EQ(Application::ExitCode(), 3);
}

TEST_F(ApplicationTest, StateStartsCleanForEveryCase) {
    // Set by the previous case or by this one's siblings: never seen here.
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_FALSE(Application::isQuitting());
    EXPECT_FALSE(Application::quitting().HasSubscribers());
    EXPECT_EQ(Application::targetFrameRate, -1);
    EXPECT_FALSE(Application::version().empty());
    // Leaves changed state behind on purpose: if the reset between cases failed, a repeated run of
    // this case would see the 30 and the quit request.
    Application::targetFrameRate = 30;
    Application::Quit();
}

TEST_F(ApplicationTest, FrameIntervalFollowsVSyncThenTarget) {
    Application::SetRefreshRate(120);
    Application::vSyncCount = 2;
    Application::targetFrameRate = 30;
    // VSync wins over the target: every second refresh at 120 Hz is 2/120 s, about 16.7 ms, though
    // the target of 30 would ask for 33.3 ms.
    EXPECT_DOUBLE_EQ(Application::FrameInterval(), 2.0 / 120.0);
    Application::vSyncCount = 0;
    EXPECT_DOUBLE_EQ(Application::FrameInterval(), 1.0 / 30.0);
    Application::targetFrameRate = -1;
    // With vsync off and the target at -1 there is no pacing, given as an interval of 0.
    EXPECT_DOUBLE_EQ(Application::FrameInterval(), 0.0);
    Application::SetRefreshRate(0);  // nonsense from a backend is ignored
    EXPECT_DOUBLE_EQ(Application::RefreshRate(), 120.0);
}

TEST_F(ApplicationTest, ReachabilityIsAStandIn) {
    EXPECT_NE(Application::internetReachability(), engine::NetworkReachability::NotReachable);
    Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), engine::NetworkReachability::NotReachable);
}

}  // namespace
