/*
 * Checks when the camp's refresh panel calls its callback and where it moves the target time, on a
 * clock the test moves by hand. A test arms the panel with a target relative to now, steps a frame
 * or calls the manual or paid refresh, then reads the number of callbacks and the seconds left.
 * Setup has to come after the target and the refresh mode are set, which the arming helper takes
 * care of.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Clock.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/text/Localization.h"
#include "game/UI/RefreshPanel.h"
#include "game/UI/UIFactory.h"
#include "game/Variables/TimeVariable.h"
#include "../Loot/LootFixture.h"

namespace {

using game::RefreshPanel;

class RefreshPanelTest : public economy_test::EconomyWorld {
protected:
    RefreshPanelTest() {
        // Installed as the source for the whole program, so the destructor has to reset it, or
        // later tests would run on this stopped clock.
        clock = std::make_shared<engine::ManualClock>();
        engine::Clock::SetSource(clock);
        target = engine::AssetRegistry::Get().Create<game::TimeVariable>("Target");
        auto& loc = engine::Localization::Get();
        loc.AddString("en", "camp", "refresh_timer", "New in {0}");
        // The arguments come as seconds, minutes, hours, so the pattern reverses them: 123 seconds
        // left reads 00:02:03.
        loc.AddString("en", "camp", "refresh_time", "{2}:{1}:{0}");
        canvas = game::UIFactory::ScreenCanvas("Canvas", 0);
        panel = canvas->gameObject()->AddComponent<RefreshPanel>();
        panel->timerText = game::UIFactory::Label("Timer", canvas->transform(), {0, 0}, {200, 40}, "");
        panel->refreshButton = game::UIFactory::Button("Refresh", canvas->transform(), {0, -60}, "New");
        panel->coin = coin;
        // A period of 3600 s, on which the expected times below are based.
        panel->refreshMins = 60;
    }
    ~RefreshPanelTest() override { engine::Clock::Reset(); }
    void Arm(double targetFromNow, bool autoRefresh) {
        panel->autoRefresh = autoRefresh;
        target->SetValue(clock->Now().AddSeconds(targetFromNow));
        // Zeroed before the setup, so a callback made during the setup itself would be counted.
        refreshes = 0;
        panel->SetupRefresh(target, [this] { ++refreshes; });
    }
    // Seconds until the target; negative once it has passed.
    double Left() { return (target->Value() - clock->Now()).TotalSeconds(); }

    std::shared_ptr<engine::ManualClock> clock;
    game::TimeVariable* target = nullptr;
    engine::Canvas* canvas = nullptr;
    RefreshPanel* panel = nullptr;
    int refreshes = 0;
};

// The schedule stays on the old target's grid, one refresh however long
// the camp was left.
TEST_F(RefreshPanelTest, RefreshesOncePerPassOnTheOldGrid) {
    // With a period of 3600 s, a target 9000 s past moves three periods on, to 1800. A year is
    // 8760 whole periods, so only its extra 600 s count: 3600 - 600 = 3000. A target more than one
    // period ahead, as after the clock was set back, is pulled in to 3600 without a refresh.
    struct Case {
        const char* what;
        double targetFromNow;
        int refreshes;
        double left;
    } cases[] = {
        {"two and a half periods late", -2.5 * 3600, 1, 1800},
        {"a year late", -365.0 * 86400 - 600, 1, 3000},
        {"due in ten minutes", 600, 0, 600},
        {"clock set back a day", 86400 + 600, 0, 3600},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Arm(c.targetFromNow, true);
        Step();
        EXPECT_EQ(refreshes, c.refreshes);
        EXPECT_DOUBLE_EQ(Left(), c.left);
    }
}

TEST_F(RefreshPanelTest, WaitsForTheButtonWithoutAutoRefresh) {
    Arm(-10, false);
    Step();
    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(panel->CanRefresh());
    EXPECT_TRUE(panel->refreshButton->interactable);
    // The target is 10 s past, and the text stops at zero instead of counting below it.
    EXPECT_EQ(panel->timerText->text, "New in 00:00:00");
    panel->refreshButton->Press();  // not wired here: the owner's button calls ManualRefresh
    panel->ManualRefresh();
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(panel->CanRefresh());
    // A full period from now, not the 3590 s that the old grid would give after being 10 s late.
    EXPECT_DOUBLE_EQ(Left(), 3600);
    clock->AdvanceSeconds(3600 - 123);
    Step();
    EXPECT_EQ(panel->timerText->text, "New in 00:02:03");
}

TEST_F(RefreshPanelTest, PayingNeedsTheWholePriceAndANewSetupReplacesTheCallback) {
    panel->payCount = 100;
    Arm(600, false);
    int old = 0;
    // Replaces the callback set by Arm and is itself replaced by the next line, so only the last
    // one may run.
    panel->SetupRefresh(target, [&] { ++old; });
    panel->SetupRefresh(target, [this] { ++refreshes; });
    // One coin short: nothing is refreshed and nothing is taken. The exact price is enough, and it
    // works although the target is still 600 s away.
    coins->value = 99;
    panel->PayToRefresh();
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(coins->value, 99);
    coins->value = 100;
    panel->PayToRefresh();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(old, 0);
    EXPECT_EQ(coins->value, 0);
}

TEST_F(RefreshPanelTest, APeriodOfZeroNeverRefreshesAndSaysSoOnce) {
    panel->refreshMins = 0;
    Arm(-10, true);
    // Three frames, so a warning given on each frame would be counted three times.
    Step(3);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 1u);
}

}  // namespace
