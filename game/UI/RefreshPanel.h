#pragma once
// A countdown to a stored wall-clock time, with a refresh button once it
// has passed and a pay-to-refresh-now button. The time lives in the owner's
// saved variable, so the countdown runs on across sessions; refreshes stay
// on the grid of the old target.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class Coin;
class ItemUICost;
class TimeVariable;

class RefreshPanel : public engine::Behaviour {
public:
    TimeVariable* refreshTarget = nullptr;
    engine::Handle<engine::Text> timerText;
    engine::Handle<engine::Button> refreshButton;  // optional
    // Locale keys: the countdown ({0}) and its parts ({0} s, {1} min, {2} h).
    std::string timerTextFormat = "refresh_timer", timeFormat = "refresh_time";
    float refreshMins = 720;
    bool autoRefresh = false;
    Coin* coin = nullptr;
    int payCount = 2000;
    engine::Handle<engine::Button> payButton;  // optional
    engine::Handle<ItemUICost> payUICost;       // optional

    bool CanRefresh() const { return canRefresh; }
    // The owner's response to each refresh; a new setup replaces it.
    std::function<void()> OnRefresh;

    void SetupRefresh(TimeVariable* refreshTime, std::function<void()> onRefresh);
    void ManualRefresh();
    void PayToRefresh();
    bool CanPayRefresh() const;
    engine::TimeSpan Period() const;

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void Refresh();
    void UpdatePayCost();
    bool canRefresh = false;
    bool warnedPeriod = false;
    int64_t shownSeconds = -1;
    int shownLocale = -1;
};

}  // namespace game
