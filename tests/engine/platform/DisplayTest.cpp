/*
 * Tests the in-memory display: which sizes it accepts, and which display the static Display hands
 * out. Each test works on its own HeadlessDisplay; the last one installs it globally and goes back
 * to the default through ResetAllStatics.
 */
#include <gtest/gtest.h>

#include "engine/core/StaticReset.h"
#include "engine/platform/Display.h"
#include "engine/platform/HeadlessDisplay.h"

using namespace engine;

TEST(HeadlessDisplayTest, AcceptsOnlyListedSizesThatAreNotRefused) {
    struct Case {
        int w, h;
        bool full;
        bool accepted;
    } cases[] = {
        {1280, 720, false, true},  {1600, 900, true, true}, {7680, 4320, false, false},
        {0, 1080, false, false},   {1920, -1, false, false}, {1366, 768, false, false},
    };
    for (auto& c : cases) {
        HeadlessDisplay d;
        d.refused.push_back({1600, 900, 0});
        // 1600x900 is listed but also refused, so its row says accepted while want comes out
        // false, and the display has to stay at 1920x1080 in a window.
        bool want = c.accepted && !(c.w == 1600 && c.h == 900);
        EXPECT_EQ(d.SetResolution(c.w, c.h, c.full), want) << c.w << "x" << c.h;
        Resolution expect = want ? Resolution{c.w, c.h, 60} : Resolution{1920, 1080, 60};
        EXPECT_TRUE(d.CurrentResolution().SameSize(expect)) << c.w << "x" << c.h;
        EXPECT_EQ(d.IsFullScreen(), want && c.full);
    }
}

TEST(HeadlessDisplayTest, WithoutModesAnyPositiveSizeIsTaken) {
    HeadlessDisplay d;
    d.modes.clear();
    EXPECT_TRUE(d.SetResolution(333, 517, false));
    EXPECT_EQ(d.CurrentResolution().ToString(), "333x517");
}

TEST(DisplayTest, InstalledDisplayAnswersUntilResetReturnsTheHeadlessOne) {
    HeadlessDisplay mine;
    mine.current = {800, 450, 60};
    Display::Install(&mine);
    Display::SetCommandLineChoice(true);
    EXPECT_EQ(Display::Current().CurrentResolution().ToString(), "800x450");
    // Display was given the address of a local, so this must run before mine goes out of scope.
    ResetAllStatics();
    EXPECT_EQ(Display::Current().CurrentResolution().ToString(), "1920x1080");
    EXPECT_FALSE(Display::CommandLineChoice());
}
