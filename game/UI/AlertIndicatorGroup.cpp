/*
 * Polls a set of badges each frame and mirrors their combined state onto one summary badge. The
 * set is either configured or gathered once in Awake.
 */
#include "game/UI/AlertIndicatorGroup.h"

#include "engine/scene/GameObject.h"
#include "game/UI/AlertIndicator.h"
#include "game/Variables/BoolVariable.h"

namespace game {

namespace {
void Gather(engine::Transform* t, std::vector<engine::Handle<AlertIndicator>>& out) {
    // An inactive object hides its whole subtree, so badges beneath it are not gathered even if
    // they are shown later.
    if (!t->gameObject()->activeSelf()) return;
    for (auto* a : t->gameObject()->GetComponents<AlertIndicator>()) out.emplace_back(a);
    for (int i = 0; i < t->childCount(); ++i) Gather(t->GetChild(i), out);
}
}  // namespace

void AlertIndicatorGroup::Awake() {
    if (indicators.empty() && findInChildren) Gather(findInChildren.Get(), indicators);
}

void AlertIndicatorGroup::Update() {
    if (!indicator) return;
    bool on = false;
    if (forceOn) {
        on = true;
    } else if (!condition || condition->Value()) {
        // The summary badge may itself be in the list; counting it would keep it lit forever once
        // on. Empty handles are skipped.
        for (auto& a : indicators)
            if (a && a.Get() != indicator.Get() && a->IsActive()) {
                on = true;
                break;
            }
    }
    // Acts only on a change, so Activate and Deactivate are not called every frame.
    if (on && !indicator->IsActive()) indicator->Activate();
    else if (!on && indicator->IsActive()) indicator->Deactivate();
}

}  // namespace game
