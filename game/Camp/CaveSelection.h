#pragma once
// The portal's carousel of cave cards and its two popups. The selected card
// is enlarged and tinted; using it again opens the play popup (unlocked) or
// the locked popup, whose unlock button breaks the lock through the reveal
// once the player holds the cave's key (the key is kept).
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "game/Managers/LevelManager.h"

namespace engine {
class HorizontalLayoutGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class CampUI;
class CaveUI;
class ContainsUI;
class ItemUICost;
class Popup;
class TabManager;

class CaveSelection : public engine::Behaviour {
public:
    engine::Handle<CampUI> campUI;
    // Index i is the card of cave variant i.
    std::vector<engine::Handle<CaveUI>> caves;
    // Lays the cards out; its spacing is read once, at creation.
    engine::Handle<engine::HorizontalLayoutGroup> layoutGroup;
    engine::Handle<engine::RectTransform> cavesParent;
    engine::Handle<engine::CanvasGroup> effects;
    engine::Handle<engine::Image> glowEffect, spinEffect;
    engine::Handle<TabManager> tabManager;
    engine::Handle<ContainsUI> containsPopup;
    engine::Handle<Popup> lockedPopup;
    engine::Handle<engine::Text> lockedText;
    engine::Handle<ItemUICost> lockedItemCost;
    int baseCaveWidth = 0;
    engine::LocalizedString lockedString;
    float swapTime = 0.25f;
    engine::Ease swapEase = engine::Ease::OutQuad;
    float hoverScale = 1;
    float unhoverScale = 0.75f;
    float scaleLength = 0.25f;
    float glowEffectAlpha = 0.04f;
    float spinEffectAlpha = 0.1f;
    float effectFadeLength = 0.25f;

    int Current() const { return current; }
    CaveUI* CurrentCave() const { return currentCave.Get(); }
    engine::GameObject* FirstSelected() const { return firstSelected.Get(); }
    bool Unlocking() const { return unlocking; }
    void SetUnlocking(bool value) { unlocking = value; }
    bool IsLeaving() const { return transitioning; }
    bool SwapRunning() const { return swapTween.IsActive(); }

    void NextCave();
    void PrevCave();
    void SelectCave(CaveUI* cave, bool forceSelect);
    void ConfirmPopup(CaveUI* cave);
    void LockedPopup(CaveUI* cave);
    void UnlockCave();
    // Plays the card the play popup was opened for; a locked cave is refused.
    void PlayCave();
    void ToggleButtons(bool value);
    void OnOpened();
    void OnClosed() {}
    void TryClose();

    void Awake() override;
    void Start() override;

private:
    void SwapCave(bool instant);
    int current = 0;
    float caveWidth = 0;
    engine::Handle<CaveUI> currentCave;
    engine::Handle<CaveUI> popupCave;
    engine::Handle<engine::GameObject> firstSelected;
    bool unlocking = false;
    bool transitioning = false;
    engine::Tween swapTween, glowTween, spinTween, effectsTween;
};

}  // namespace game
