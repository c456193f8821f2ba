/*
 * Shows the clicked key in the next unlock panel, moves the highlight to its button and plays the
 * icon's spin and the effects' fade. ShowPanel sets currentPanel and currentButton; BuyKey, PinKey
 * and FinishPopup act on currentPanel and do nothing until a key has been shown.
 */
#include "game/Camp/Blacksmith/BlacksmithKeys.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITweens.h"
#include "game/Camp/Blacksmith/BlacksmithKeysButton.h"
#include "game/Camp/Blacksmith/UnlockPanel.h"
#include "game/UI/Popup.h"
#include "game/Unlockables/UnlockableSO.h"

namespace game {

// Keys are never pinned.
void BlacksmithKeys::Start() {
    if (pinToggle)
        if (auto* parent = pinToggle->transform()->parent()) parent->gameObject()->SetActive(false);
}

void BlacksmithKeys::OnDestroy() {
    rotationTween.Kill();
    effectTween.Kill();
}

void BlacksmithKeys::ShowPanel(BlacksmithKeysButton* button) {
    if (!button || unlockPanels.empty()) return;
    // Clicking the key already on show must not hide and reopen its panel.
    if (currentPanel && currentPanel->unlockable == button->unlockable) return;
    UnlockPanel* next = unlockPanels[static_cast<size_t>(panelIndex)].Get();
    if (!next) return;
    if (currentPanel) {
        // Hidden before the next panel is filled: with a single panel in the list, both are the
        // same object.
        currentPanel->HideUnlock();
        currentPanel->DeletePool();
    }
    if (keyUpgradeCostPopup) keyUpgradeCostPopup->Display();
    currentPanel = next;
    next->ShowUnlock(button->unlockable, true);
    // Two panels alternate 0, 1, 0; a click refused above doesn't advance the index.
    panelIndex = (panelIndex + 1) % static_cast<int>(unlockPanels.size());

    if (BlacksmithKeysButton* previous = currentButton.Get()) {
        if (previous->image) previous->image->color = unselectedButtonColor;
        engine::Tweens::Scale(previous->transform(), 1.0f, buttonScaleOutTime);
    }
    if (button->image) button->image->color = selectedButtonColor;
    engine::Tweens::Scale(button->transform(), buttonScale, buttonScaleInTime);
    currentButton = button;

    // An affordable key's button keeps its full colour while the reveal holds it.
    if (next->buyButton && button->unlockable && button->unlockable->IsAffordable(false))
        next->buyButton->colors.disabledColor = engine::Color::white();

    rotationTween.Kill();
    if (next->unlockIcon) {
        engine::Transform* icon = next->unlockIcon->transform();
        // With imageRotationZ at 600 the icon starts at -600 degrees and makes one and two thirds
        // turns to upright.
        icon->SetLocalEulerAngles({0, 0, -imageRotationZ});
        // Turned through the whole angle, not the shortest way round.
        float from = -imageRotationZ;
        rotationTween = engine::Tweens::Float(from, 0, imageRotationTime, [icon](float z) {
                            icon->SetLocalEulerAngles({0, 0, z});
                        })
                            .SetEase(imageRotationEase)
                            .SetLink(icon);
    }
    effectTween.Kill();
    if (next->effects) {
        // Cleared now because the fade waits out its delay first, and the effects would show
        // meanwhile.
        next->effects->alpha = 0;
        effectTween = engine::UITweens::Fade(next->effects.Get(), 1, effectFadeTime).SetDelay(effectFadeDelay);
    }
}

void BlacksmithKeys::BuyKey() {
    if (currentPanel) currentPanel->BuyUnlock();
}

void BlacksmithKeys::PinKey(bool value) {
    if (currentPanel) currentPanel->OnTogglePin(value);
}

void BlacksmithKeys::FinishPopup() {
    // Restores the disabled colour that ShowPanel turned white for an affordable key.
    if (currentPanel && currentPanel->buyButton) currentPanel->buyButton->colors.disabledColor = buttonDisableColor;
}

}  // namespace game
