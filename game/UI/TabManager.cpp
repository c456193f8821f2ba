/*
 * Moves the selection within a tab group by hiding the current tab before showing the next.
 * Clicks, delayed changes and input steps all end in ChangeTab, which plays the sound and
 * announces the change; the starting tab is shown without either.
 */
#include "game/UI/TabManager.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace game {

void TabManager::SetStartingTab() {
    if (startingTab) {
        // Hiding comes first, so a starting tab that is already current still ends up shown.
        if (currentTab) currentTab->SetContent(false, false);
        startingTab->SetContent(true, false);
        currentTab = startingTab;
    }
    if (buttonNavigation) {
        auto it = std::find(tabList.begin(), tabList.end(), currentTab);
        // An index of -1 means no listed tab is current; stepping forward then lands on 0 and
        // stepping back on the last tab.
        tabIndex = it == tabList.end() || !currentTab ? -1 : static_cast<int>(it - tabList.begin());
    }
}

void TabManager::ChangeTab(Tab* tab) {
    if (!tab) return;
    if (currentTab) {
        // Choosing the current tab again does nothing: no sound, no event.
        if (currentTab.Get() == tab) return;
        currentTab->SetContent(false, false);
    }
    currentTab = tab;
    tab->SetContent(true, true);
    if (onChangeTab) onChangeTab->Raise();
    if (onChangeTabResponse) onChangeTabResponse();
}

void TabManager::ChangeTabDelay(Tab* tab) {
    if (isActiveAndEnabled()) StartRoutine(ChangeLater(tab));
}

// Holding a handle lets the change be dropped if the tab is destroyed during the wait.
engine::Routine TabManager::ChangeLater(engine::Handle<Tab> tab) {
    co_await engine::NextFrame{};
    if (tab) ChangeTab(tab.Get());
}

void TabManager::DisableSelectedTab() {
    if (currentTab) currentTab->SetContent(false, false);
    // Forgetting the tab allows ChangeTab to show the same one again.
    currentTab.Reset();
}

void TabManager::Update() {
    if (!buttonNavigation) return;
    if (uiForwardInput && uiForwardInput->value) Step(1);
    if (uiBackInput && uiBackInput->value) Step(-1);
}

void TabManager::Step(int direction) {
    int n = static_cast<int>(tabList.size());
    // Inactive tabs are skipped; with none active there is nowhere to go.
    bool anyActive = std::any_of(tabList.begin(), tabList.end(),
                                 [](const engine::Handle<Tab>& t) { return t && t->gameObject()->activeInHierarchy(); });
    if (n == 0 || !anyActive) return;
    // Wraps at both ends: with three tabs, a step forward from 2 goes to 0. At least one tab is
    // active, so n tries are enough to reach it.
    for (int tries = 0; tries < n; ++tries) {
        tabIndex += direction;
        if (tabIndex >= n) tabIndex = 0;
        if (tabIndex < 0) tabIndex = n - 1;
        const auto& t = tabList[static_cast<size_t>(tabIndex)];
        if (t && t->gameObject()->activeInHierarchy()) break;
    }
    ChangeTab(tabList[static_cast<size_t>(tabIndex)].Get());
}

}  // namespace game
