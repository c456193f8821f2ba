/*
 * Shows one skill node from two facts: whether its skill is unlocked and whether the node is
 * selected. Refresh turns both into the shadow, border, fades, connector materials and badge, and
 * runs on Start, on a change of selection and after a purchase made in the detail panel. A click
 * passes the skill and this node to that panel, which calls back SetSelected.
 */
#include "game/Skills/SkillPanel.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UITweens.h"
#include "game/Skills/SkillConnector.h"
#include "game/Skills/SkillSO.h"
#include "game/Skills/SkillUnlockPanel.h"
#include "game/UI/AlertIndicator.h"

namespace game {

void SkillPanel::SetSelected(bool value) {
    selected = value;
    Refresh();
}

void SkillPanel::Start() { Refresh(); }

void SkillPanel::SetPanel() {
    if (icon && skill) icon->sprite = skill->icon;
}

void SkillPanel::OnClickPanel() {
    if (unlockPanel && skill) unlockPanel->SetPanel(skill, this);
}

// Rebuilds from nothing, so it can be called again after the prerequisites change; without a skill
// or template the node ends up with no connectors.
void SkillPanel::CreateConnectors() {
    for (auto& c : connectors)
        if (c) {
            c->transform()->SetParent(nullptr, false);
            engine::Destroy(c->gameObject());
        }
    connectors.clear();
    if (!skill || !connectorTemplate) return;
    for (const auto& p : skill->prerequisites) {
        engine::GameObject* go = engine::World::Get().Instantiate(*connectorTemplate, transform());
        auto* c = go->GetComponent<SkillConnector>();
        if (!c) continue;
        c->Setup(p.direction);
        c->SetMaterial(p.IsUnlocked());
        connectors.emplace_back(c);
        if (connectorsParent) go->transform()->SetParent(connectorsParent.Get(), true);
    }
}

void SkillPanel::Refresh() {
    if (!skill) return;
    bool unlocked = skill->IsUnlocked();
    if (icon) icon->sprite = skill->icon;
    if (lockedShadow) lockedShadow->SetEnabled(!unlocked);
    if (unlockedBorder) unlockedBorder->SetActive(unlocked);

    bool lit = unlocked || selected;
    float time = lit ? selectedFadeInTime : selectedFadeOutTime;
    engine::Color frameColor = lit ? engine::Color::white() : unselectedFrameColor;
    engine::Color iconColor = lit ? engine::Color::white() : unselectedIconColor;
    // Running fades stop first, so a quick select and deselect leaves no two tweens driving the
    // same colour or alpha.
    groupTween.Kill(false);
    frameTween.Kill(false);
    iconTween.Kill(false);
    if (canvasGroup) groupTween = engine::UITweens::Fade(canvasGroup.Get(), lit ? 1.0f : unselectedAlpha, time);
    if (frame) frameTween = engine::UITweens::ColorTo(frame.Get(), frameColor, time);
    if (icon) iconTween = engine::UITweens::ColorTo(icon.Get(), iconColor, time);

    // One answer serves all connectors: with two prerequisites and one still locked, none is lit.
    bool met = skill->PrerequisitesMet();
    for (auto& c : connectors)
        if (c) c->SetMaterial(met);

    if (alertIndicator) {
        bool badge = skill->CanBeUnlocked() && !unlocked;
        // The indicator is called only on a change, so a Refresh that alters nothing does not
        // activate it again.
        if (badge != alertIndicator->IsActive()) {
            if (badge) alertIndicator->Activate();
            else alertIndicator->Deactivate();
        }
    }
}

}  // namespace game
