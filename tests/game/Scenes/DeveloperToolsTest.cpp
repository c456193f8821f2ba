// The developer flag, menu, build overlay and the debug console.
#include <gtest/gtest.h>

#include <climits>

#include "FlowFixture.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Clock.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Debug/BetaInfo.h"
#include "game/Debug/DebugConsole.h"
#include "game/Debug/DebugMenu.h"
#include "game/Debug/DeveloperMode.h"
#include "game/Debug/DeveloperOverlayToggle.h"
#include "game/Loot/Coin.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LevelManager.h"
#include "game/Managers/LootManager.h"

using namespace game;
using engine::LogLevel;

namespace {

// Drives the developer tools in the camp scene through scripted key taps and direct menu calls,
// once without the developer flag and otherwise with it. The flag is set before the scene loads,
// and the effects are read from the inventory and coin assets, the overlay's text and the log. The
// seed, the run tallies and the current console are static, so tests reach them without holding an
// object. The second fixture builds a bare console with no scene around it to check its line
// limit, its timestamps and its behaviour when no console exists.
class DeveloperToolsTest : public flow_test::FlowFixture {
protected:
    engine::ScriptedInput in;
    void EnterCamp(bool developer) {
        // Set before the load, because the menu and the overlay are expected to be there, or not,
        // as soon as the scene is up.
        DeveloperMode::Set(developer);
        world().LoadSceneNow(CampSceneName);
        Step(3);
    }
    // The press and the release get a frame of their own, so the key is seen going down and a
    // second tap of the same key counts as a new press.
    void Tap(const std::string& key) {
        in.Press(key);
        Step();
        in.Release(key);
        Step();
    }
    Inventory& Items() { return *engine::AssetRegistry::Get().Find<Inventory>("PlayerInventory"); }
    // Uses find and not the index operator, which would add an empty entry for an id that was only
    // asked about.
    int Count(const std::string& id) {
        auto& d = Items().GetDictionary();
        auto it = d.find(id);
        return it == d.end() ? 0 : it->second.count;
    }
};

TEST_F(DeveloperToolsTest, WithoutTheFlagThereIsNoMenuOrOverlayAndF1DoesNothing) {
    EnterCamp(false);
    EXPECT_EQ(DebugMenu::Instance(), nullptr);
    // Passing true also finds inactive objects, so an empty result means the overlay was not built
    // at all, not that it is hidden.
    EXPECT_TRUE(world().FindObjectsOfType<BetaInfo>(true).empty());
    EXPECT_TRUE(world().FindObjectsOfType<DeveloperOverlayToggle>(true).empty());
    Tap("<Keyboard>/f1");
    Tap("<Keyboard>/f2");
    EXPECT_EQ(DebugMenu::Instance(), nullptr);
    // The console still keeps its lines, on a hidden panel.
    ASSERT_NE(DebugConsole::Instance(), nullptr);
    DebugConsole::Log("cloud line");
    EXPECT_EQ(DebugConsole::Instance()->Contents(), "cloud line\n");
    EXPECT_FALSE(DebugConsole::Instance()->debugText->canvas()->enabled());
}

TEST_F(DeveloperToolsTest, WithTheFlagF1OpensTheMenuAndGivingThreeAddsThree) {
    EnterCamp(true);
    DebugMenu* menu = DebugMenu::Instance();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->active);
    Tap("<Keyboard>/f1");
    EXPECT_TRUE(menu->active);
    EXPECT_TRUE(menu->canvas->enabled());
    // Items only, in the registry's order.
    ASSERT_FALSE(menu->itemsDropdown->options.empty());
    for (auto& o : menu->itemsDropdown->options) EXPECT_NE(o.text, "coin");
    std::string id = menu->itemsDropdown->options[0].text;
    int before = Count(id);
    int adds = 0;
    auto sub = Items().OnAddItem.Subscribe([&](ItemScriptableObject*, int) { ++adds; });
    struct Case {
        const char* typed;
        int gained;
    } cases[] = {{"abc", 0}, {"-2", 0}, {"", 0}, {"0", 0}, {"3", 3}};
    // The rejected inputs come before the valid 3, so the single notification checked after the
    // loop also shows that none of them reached the inventory as an add.
    for (auto& c : cases) {
        int start = Count(id);
        menu->itemAmountInput->SetText(c.typed);
        menu->GiveItem();
        EXPECT_EQ(Count(id) - start, c.gained) << c.typed;
    }
    EXPECT_EQ(Count(id), before + 3);
    EXPECT_EQ(adds, 1);  // the three come in one collection
    Tap("<Keyboard>/f1");
    EXPECT_FALSE(menu->active);
}

TEST_F(DeveloperToolsTest, CoinsAndUnknownItemsAndTheOverlayKey) {
    EnterCamp(true);
    DebugMenu* menu = DebugMenu::Instance();
    auto* coin = engine::AssetRegistry::Get().Find<Coin>("Coin");
    int coins = coin->CoinCount();
    menu->coinAmountInput->SetText("25");
    menu->AddCoins();
    // Text that is not a number adds nothing: after both calls the total is up by the first 25
    // alone.
    menu->coinAmountInput->SetText("x");
    menu->AddCoins();
    EXPECT_EQ(coin->CoinCount(), coins + 25);
    menu->itemsDropdown->options.push_back({"no_such_item", ""});
    // Selects the option just appended, whose index is the new size minus one, without setting off
    // the dropdown's own change callback.
    menu->itemsDropdown->SetValueWithoutNotify(static_cast<int>(menu->itemsDropdown->options.size()) - 1);
    menu->itemAmountInput->SetText("3");
    menu->GiveItem();
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Item with ID no_such_item not found."));

    auto infos = world().FindObjectsOfType<BetaInfo>(true);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_FALSE(infos[0]->gameObject()->activeSelf());
    Tap("<Keyboard>/f2");
    EXPECT_TRUE(infos[0]->gameObject()->activeSelf());
    // The same key shows the console's canvas, which starts out disabled.
    EXPECT_TRUE(DebugConsole::Instance()->debugText->canvas()->enabled());
    // The camp has no run: the seed shows as "-".
    EXPECT_NE(infos[0]->textObj->text.find("Seed: -"), std::string::npos) << infos[0]->textObj->text;
    LevelManager::seed = 1234;
    // The overlay rewrites its text as frames pass, so the new seed needs one step before it can
    // be read.
    Step();
    EXPECT_NE(infos[0]->textObj->text.find("Seed: 1234"), std::string::npos);
}

TEST_F(DeveloperToolsTest, InventoryCountsAndRunTalliesStopAtTheLargestNumber) {
    EnterCamp(false);
    Items().AddToDictionary("copper_ore", INT_MAX - 1);
    // Only one more fits below INT_MAX, so four of the five are dropped. A plain sum would
    // overflow a signed int, which is undefined in C++.
    Items().AddToDictionary("copper_ore", 5);
    EXPECT_EQ(Count("copper_ore"), INT_MAX);
    LevelManager::ItemsCollected["copper_ore"] = INT_MAX - 2;
    ItemScriptableObject* ore = LootManager::GetItemScriptableObject("copper_ore");
    ASSERT_NE(ore, nullptr);
    // Collecting feeds two counters, the run's tally and the inventory. The tally has room for two
    // of the ten, and the inventory is already full from above, so both must end at the limit.
    ore->OnCollect(10, {0, 0, 0});
    EXPECT_EQ(LevelManager::ItemsCollected["copper_ore"], INT_MAX);
    EXPECT_EQ(Count("copper_ore"), INT_MAX);
}

// The console alone.
class DebugConsoleTest : public testing_support::TestWorld {
protected:
    // The callback fills in the captured pointer before Instantiate returns, so the console can be
    // handed back directly.
    DebugConsole* Make(int maxLines) {
        DebugConsole* c = nullptr;
        world().Instantiate(engine::Template{"Console", [&](engine::GameObject& go) {
            c = go.AddComponent<DebugConsole>();
            c->debugText = go.AddComponent<engine::Text>();
            c->maxLines = maxLines;
        }});
        return c;
    }
};

TEST_F(DebugConsoleTest, KeepsTheLastLinesWithTheTrailingBreakCounted) {
    struct Case {
        int maxLines;
        std::vector<std::string> lines;
        const char* kept;
    } cases[] = {
        {3, {"a", "b", "c", "d"}, "c\nd\n"},
        {3, {"a"}, "a\n"},
        {50, {"a", "b"}, "a\nb\n"},
        {1, {"a", "b"}, ""},
    };
    for (auto& c : cases) {
        DebugConsole* console = Make(c.maxLines);
        for (auto& l : c.lines) DebugConsole::Log(l);
        EXPECT_EQ(console->Contents(), c.kept) << c.maxLines;
        engine::Destroy(console->gameObject());
        // The step lets the destruction finish before the statics are reset, so the next case's
        // console is the one that Log writes to.
        Step();
        DebugConsole::ResetStatics();
    }
}

TEST_F(DebugConsoleTest, TimestampsClearsAndWarnsWithoutAConsole) {
    DebugConsole::Clear();  // nothing there yet: nothing happens
    DebugConsole::Log("lost");
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "no text label"));
    // One-digit minutes and seconds show that the stamp pads them with a zero: 5 and 9 become 05
    // and 09.
    auto clock = std::make_shared<engine::ManualClock>(*engine::DateTime::FromParts(2026, 12, 27, 14, 5, 9));
    engine::Clock::SetSource(clock);
    DebugConsole* console = Make(50);
    DebugConsole::LogTimestamped("Saved");
    EXPECT_EQ(console->Contents(), "[14:05:09] Saved\n");
    DebugConsole::Clear();
    EXPECT_EQ(console->Contents(), "");
    // The clock source is static, so it is put back or later tests would go on reading this set
    // time.
    engine::Clock::Reset();
}

}  // namespace
