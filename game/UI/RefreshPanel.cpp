/*
 * Counts down to a target time held in a TimeVariable and refreshes once it has passed.
 * SetupRefresh has to supply the target first, as Update does nothing without one. Update then
 * limits the wait, rewrites the timer text and either refreshes by itself or unlocks the button. A
 * paid refresh takes the coins, moves the target to now and goes through the same Refresh, which
 * stores the next target before it calls the owner.
 */
#include "game/UI/RefreshPanel.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Loot/Coin.h"
#include "game/Managers/LootManager.h"
#include "game/UI/ItemUICost.h"
#include "game/Variables/TimeVariable.h"

namespace game {

namespace {
// Pads to two digits and shows negatives as zero: 7 gives "07" and -3 gives "00".
std::string Two(int64_t n) {
    char b[24];
    std::snprintf(b, sizeof b, "%02lld", static_cast<long long>(n < 0 ? 0 : n));
    return b;
}
}  // namespace

engine::TimeSpan RefreshPanel::Period() const {
    return engine::TimeSpan::FromSeconds(static_cast<double>(refreshMins) * 60.0);
}

void RefreshPanel::Start() {
    if (payUICost) payUICost->SetCost(payCount);
}

void RefreshPanel::OnEnable() {
    enabledSubscriptions += Coin::OnCoinCountChanged.Subscribe([this] { UpdatePayCost(); });
}

void RefreshPanel::SetupRefresh(TimeVariable* refreshTime, std::function<void()> onRefresh) {
    refreshTarget = refreshTime;
    OnRefresh = std::move(onRefresh);
    if (refreshButton) refreshButton->interactable = false;
    if (autoRefresh && refreshTarget && refreshTarget->Value() < engine::Clock::Now()) Refresh();
    UpdatePayCost();
}

void RefreshPanel::ManualRefresh() {
    if (!refreshTarget) return;
    // With the target at the current time almost nothing has elapsed, so Refresh sets the next one
    // about a full period ahead and the grid restarts from here.
    refreshTarget->SetValue(engine::Clock::Now());
    Refresh();
}

bool RefreshPanel::CanPayRefresh() const {
    Coin* c = coin ? coin : LootManager::GetCoinObject();
    return c && c->CoinCount() >= payCount;
}

void RefreshPanel::PayToRefresh() {
    if (!CanPayRefresh()) return;
    Coin* c = coin ? coin : LootManager::GetCoinObject();
    c->AdjustCount(-payCount, true);
    ManualRefresh();
}

void RefreshPanel::Update() {
    if (!refreshTarget) return;
    engine::DateTime now = engine::Clock::Now();
    engine::TimeSpan remaining = refreshTarget->Value() - now;
    // A clock set back (or a target from a longer period) would hold the
    // stock for longer than one period: never wait more than one.
    if (refreshMins > 0 && remaining > Period()) {
        refreshTarget->SetValue(now.Add(Period()));
        remaining = Period();
    }
    if (timerText) {
        int64_t s = remaining.ticks / engine::TimeSpan::TicksPerSecond;
        if (s < 0) s = 0;
        auto& loc = engine::Localization::Get();
        // The text changes once a second (or with the language): only then rebuilt.
        if (s != shownSeconds || loc.SelectedIndex() != shownLocale || timerText->text.empty()) {
            shownSeconds = s;
            shownLocale = loc.SelectedIndex();
            // 3725 seconds left gives "05", "02" and "01" for seconds, minutes and hours.
            std::string parts = loc.GetString(timeFormat, {Two(s % 60), Two(s / 60 % 60), Two(s / 3600 % 24)});
            timerText->text = loc.GetString(timerTextFormat, {parts});
        }
    }
    if (payButton) payButton->interactable = CanPayRefresh();
    if (remaining.ticks <= 0) {
        canRefresh = true;
        if (refreshButton) refreshButton->interactable = true;
        if (autoRefresh) Refresh();
    }
}

void RefreshPanel::Refresh() {
    // A zero period would make the remainder below divide by zero. With autoRefresh, Update comes
    // here on each pass after the target time, so the warning is logged once only.
    if (refreshMins <= 0) {
        if (!warnedPeriod) engine::Log::Warning("A refresh timer with a period of " + std::to_string(refreshMins) +
                                                " minutes never refreshes");
        warnedPeriod = true;
        return;
    }
    canRefresh = false;
    if (refreshButton) refreshButton->interactable = false;
    engine::DateTime now = engine::Clock::Now();
    int64_t elapsed = (now - refreshTarget->Value()).ticks;
    int64_t period = Period().ticks;
    // Once per pass, however many periods went by, on the old target's grid.
    int64_t into = elapsed % period;
    // With a 720-minute period and a target 1500 minutes past, into is 60 minutes and the next
    // target lies 660 minutes ahead.
    refreshTarget->SetValue(now.Add(engine::TimeSpan::FromTicks(period - into)));
    if (OnRefresh) OnRefresh();
    UpdatePayCost();
}

void RefreshPanel::UpdatePayCost() {
    if (payUICost) payUICost->UpdateCount();
}

}  // namespace game
