#pragma once
// A tab group: exactly one tab's content is shown, with stepping from tab to
// tab by the next-tab and previous-tab inputs.
#include <functional>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/Events/GameEvent.h"
#include "game/UI/Tab.h"
#include "game/Variables/BoolVariable.h"

namespace game {

class TabManager : public engine::Behaviour {
public:
    engine::Handle<Tab> currentTab;
    engine::Handle<Tab> startingTab;
    GameEvent* onChangeTab = nullptr;
    std::function<void()> onChangeTabResponse;
    bool buttonNavigation = false;
    std::vector<engine::Handle<Tab>> tabList;
    BoolVariable* uiForwardInput = nullptr;
    BoolVariable* uiBackInput = nullptr;
    int tabIndex = 0;

    void SetStartingTab();
    void ChangeTab(Tab* tab);
    void ChangeTabDelay(Tab* tab);
    void DisableSelectedTab();

    void Start() override { SetStartingTab(); }
    void Update() override;

private:
    void Step(int direction);
    engine::Routine ChangeLater(engine::Handle<Tab> tab);
};

}  // namespace game
