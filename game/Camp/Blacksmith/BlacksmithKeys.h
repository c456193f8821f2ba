/*
 * Keeps the page's tuning values and the state ShowPanel moves along: which panel comes next,
 * which is showing and which button is lit.
 */
#pragma once
// The blacksmith's key page: one button per key, shown in two purchase
// panels used in turn so one can fade out while the other comes in.
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Toggle;
}

namespace game {

class BlacksmithKeysButton;
class Popup;
class UnlockPanel;

class BlacksmithKeys : public engine::Behaviour {
public:
    std::vector<engine::Handle<UnlockPanel>> unlockPanels;
    engine::Handle<Popup> keyUpgradeCostPopup;
    engine::Handle<engine::Toggle> pinToggle;
    engine::Color selectedButtonColor{1, 0.85f, 0.4f, 1};
    engine::Color unselectedButtonColor = engine::Color::white();
    float buttonScale = 1.05f;
    float buttonScaleInTime = 0.25f;
    float buttonScaleOutTime = 0.5f;
    // Degrees the icon turns through before it settles upright; 600 is one full turn and 240
    // degrees more.
    float imageRotationZ = 600;
    float imageRotationTime = 2;
    engine::Ease imageRotationEase = engine::Ease::OutQuad;
    float effectFadeDelay = 0.5f;
    float effectFadeTime = 0.5f;
    // The buy button's disabled look, put back by FinishPopup after ShowPanel whitens it for an
    // affordable key.
    engine::Color buttonDisableColor{0.78431374f, 0.78431374f, 0.78431374f, 0.5019608f};

    void ShowPanel(BlacksmithKeysButton* button);
    void BuyKey();
    void PinKey(bool value);
    void FinishPopup();
    UnlockPanel* CurrentPanel() const { return currentPanel.Get(); }
    BlacksmithKeysButton* CurrentButton() const { return currentButton.Get(); }

    void Start() override;
    void OnDestroy() override;

private:
    // The panel the next ShowPanel call fills, not the one showing; it wraps at the size of
    // unlockPanels.
    int panelIndex = 0;
    engine::Handle<UnlockPanel> currentPanel;
    engine::Handle<BlacksmithKeysButton> currentButton;
    engine::Tween rotationTween, effectTween;
};

}  // namespace game
