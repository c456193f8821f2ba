/*
 * Switches a badge on or off as unlockables are reported affordable or not. With a single button
 * the report acts on the badge directly. With a group, reports only add to or remove from a set of
 * buttons, and Update brings the badge in line with that set.
 */
#include "game/Camp/Unlockables/UnlockableIndicator.h"

#include "engine/scene/GameObject.h"
#include "game/Interfaces/IUnlockable.h"
#include "game/UI/AlertIndicator.h"

namespace game {

namespace {
// Walks the tree depth first, parents before children. An object that is itself inactive ends the
// walk there, so its whole branch stays out.
void Gather(engine::Transform* t, std::vector<engine::Handle<IUnlockable>>& out) {
    if (!t || !t->gameObject()->activeSelf()) return;
    for (auto* b : t->gameObject()->GetComponents<engine::Behaviour>())
        if (auto* u = dynamic_cast<IUnlockable*>(b)) out.emplace_back(u);
    for (int i = 0; i < t->childCount(); ++i) Gather(t->GetChild(i), out);
}
}  // namespace

void UnlockableIndicator::Awake() {
    if (indicator && !indicator->IsActive()) indicator->Deactivate();
    if (multipleUnlockables && autoGatherButtons && buttonParent) Gather(buttonParent.Get(), unlockableButtons);
}

void UnlockableIndicator::CheckValid(UnlockableSO* unlockable) {
    if (!multipleUnlockables) {
        if (indicator && unlockableButton && unlockableButton->GetUnlockable() == unlockable) indicator->Activate();
        return;
    }
    // Several buttons may show the same unlockable, so the loop does not stop at the first match.
    // A repeated report changes nothing, because a set keeps each button once.
    for (auto& b : unlockableButtons)
        if (b && b->GetUnlockable() == unlockable) currentUnlockables.insert(b.Get());
}

void UnlockableIndicator::RemoveIndicator(UnlockableSO* unlockable) {
    if (!multipleUnlockables) {
        if (indicator && unlockableButton && unlockableButton->GetUnlockable() == unlockable) indicator->Deactivate();
        return;
    }
    for (auto& b : unlockableButtons)
        if (b && b->GetUnlockable() == unlockable) currentUnlockables.erase(b.Get());
}

void UnlockableIndicator::Update() {
    if (!multipleUnlockables || !indicator) return;
    // The badge stays lit until the last entry goes: with two affordable buttons, losing one
    // changes nothing. Activate and Deactivate are called only when the state differs, not at each
    // frame.
    bool any = !currentUnlockables.empty();
    if (any && !indicator->IsActive()) indicator->Activate();
    else if (!any && indicator->IsActive()) indicator->Deactivate();
}

}  // namespace game
