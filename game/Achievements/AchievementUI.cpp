/*
 * Builds the rows of the achievement list and keeps their order, navigation and summary in step
 * with the database. Setup creates the rows and Refresh updates them, and both finish in
 * SortPanels, which reads each row's state to place it. The panels vector holds handles, so rows
 * destroyed elsewhere show up as empty and are dropped when sorting.
 */
#include "game/Achievements/AchievementUI.h"

#include <algorithm>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Achievements/AchievementDatabase.h"
#include "game/Achievements/AchievementPanel.h"

namespace game {

namespace {
// 0: ready to claim, 1: not yet unlocked, 2: claimed.
int Group(const AchievementPanel& p) {
    // A state that is claimed but not unlocked falls through to the locked group.
    if (p.Completed() && !p.Claimed()) return 0;
    if (p.Completed() && p.Claimed()) return 2;
    return 1;
}
}  // namespace

void AchievementUI::Setup() {
    if (engine::Transform* root = contentRoot.Get()) {
        // Counts down because detaching a child shortens the list being walked.
        for (int i = root->childCount() - 1; i >= 0; --i) {
            engine::Transform* child = root->GetChild(i);
            // Off the list now, so the new rows' order is theirs alone.
            child->SetParent(nullptr, false);
            child->gameObject()->SetActive(false);
            engine::Destroy(child->gameObject());
        }
    }
    panels.clear();
    if (!database || !panelTemplate) return;
    for (AchievementSO* a : database->achievements) {
        engine::GameObject* go = engine::World::Get().Instantiate(*panelTemplate, contentRoot.Get());
        auto* panel = go->GetComponent<AchievementPanel>();
        if (!panel) continue;
        panel->Setup(database, a);
        // The index records the configured order, which sorting uses within a group.
        panel->index = static_cast<int>(panels.size());
        panels.emplace_back(panel);
    }
    SortPanels();
}

void AchievementUI::Refresh() {
    for (auto& p : panels)
        if (p) p->Refresh();
    // With 3 of 12 completed the text is "3/12" and the bar fills to 0.25; an empty list gives
    // "0/0" and an empty bar.
    int completed = database ? database->GetCompletedAchievementCount() : 0;
    int total = database ? static_cast<int>(database->achievements.size()) : 0;
    if (progressText) progressText->text = std::to_string(completed) + "/" + std::to_string(total);
    if (progressBar) progressBar->fillAmount = total > 0 ? static_cast<float>(completed) / static_cast<float>(total) : 0.0f;
    SortPanels();
}

void AchievementUI::SortPanels() {
    // Empty handles must go first, since the comparison and the loop below dereference every
    // entry.
    std::erase_if(panels, [](const engine::Handle<AchievementPanel>& p) { return !p; });
    std::stable_sort(panels.begin(), panels.end(), [](const auto& a, const auto& b) {
        int ga = Group(*a), gb = Group(*b);
        // Rows 0 locked, 1 ready, 2 claimed and 3 ready end up as 1, 3, 0, 2.
        return ga != gb ? ga < gb : a->index < b->index;
    });
    engine::Button* previous = nullptr;
    for (size_t i = 0; i < panels.size(); ++i) {
        AchievementPanel* p = panels[i].Get();
        p->transform()->SetSiblingIndex(static_cast<int>(i));
        engine::Button* button = p->ClaimButton();
        if (!button) continue;
        button->navigation.mode = engine::Navigation::Mode::Explicit;
        button->navigation.selectOnUp = previous;
        // Cleared now and filled in when a later button is found, so the last one keeps no stale
        // link. Rows without a button are left out of the chain.
        button->navigation.selectOnDown = nullptr;
        if (previous) previous->navigation.selectOnDown = button;
        previous = button;
    }
}

}  // namespace game
