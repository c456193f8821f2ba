/*
 * Runs the portal's carousel around one index, current. The arrow methods and SelectCave change
 * the index, and SwapCave then brings the rest in line with it: strip position, card scales, tint,
 * tab and first selection. Using the card that is already current opens a popup instead, which
 * records its card in popupCave for UnlockCave and PlayCave to act on. While an unlock is running,
 * the unlocking flag blocks moving, selecting and a second unlock until the card clears it.
 */
#include "game/Camp/CaveSelection.h"

#include <algorithm>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITweens.h"
#include "game/Audio/AudioManager.h"
#include "game/Camp/CampUI.h"
#include "game/Camp/CaveUI.h"
#include "game/Camp/ContainsUI.h"
#include "game/Input/HapticManager.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/GameManager.h"
#include "game/UI/ItemUICost.h"
#include "game/UI/Popup.h"
#include "game/UI/TabManager.h"

namespace game {

void CaveSelection::Awake() {
    for (auto& c : caves)
        if (c) {
            // Each card gets its link back to the carousel here; without it, the card's clicks and
            // presses have no effect.
            c->caveSelection.Reset(this);
            c->transform()->localScale = {unhoverScale, unhoverScale, unhoverScale};
        }
    // The distance between two neighbouring cards, used by SwapCave to place the strip.
    caveWidth = (layoutGroup ? layoutGroup->spacing : 0.0f) + static_cast<float>(baseCaveWidth);
}

void CaveSelection::Start() {
    // With no cards, last becomes 0 instead of -1, which keeps the clamp's bounds in order;
    // SwapCave then rejects index 0 by itself.
    int last = std::max(0, static_cast<int>(caves.size()) - 1);
    current = std::clamp(static_cast<int>(LevelManager::CaveVariant), 0, last);
    SwapCave(true);
}

// Makes the card at current the selected one. The callers change current first. With instant the
// strip jumps into place without sound, as on the first layout; otherwise it slides.
void CaveSelection::SwapCave(bool instant) {
    if (current < 0 || current >= static_cast<int>(caves.size())) return;
    CaveUI* previous = currentCave.Get();
    currentCave = caves[static_cast<size_t>(current)];
    CaveUI* cave = currentCave.Get();
    if (!cave) return;
    // The strip moves left as the index grows: with a caveWidth of 320, card 0 sits at x 0 and
    // card 2 at x -640.
    float x = -(caveWidth * static_cast<float>(current));
    if (cavesParent) {
        if (instant) {
            engine::Vector2 p = cavesParent->anchoredPosition();
            cavesParent->SetAnchoredPosition({x, p.y});
        } else {
            swapTween.Kill();
            swapTween = engine::UITweens::AnchorPosX(cavesParent.Get(), x, swapTime);
            swapTween.SetEase(swapEase);
            AudioManager::PlayOneShot(AudioManager::GetEvent("StoneSlide"));
        }
    }
    engine::Tweens::Scale(cave->transform(), hoverScale, scaleLength);
    // If both handles name the same card, it keeps hoverScale, so this second tween does not
    // shrink the card just enlarged.
    if (previous) engine::Tweens::Scale(previous->transform(), previous == cave ? hoverScale : unhoverScale, scaleLength);
    if (cave->IsUnlocked()) {
        // Both effects take the card's colour but keep their own faint alpha, whatever alpha the
        // card's colour has.
        engine::Color glow = cave->caveColor, spin = cave->caveColor;
        glow.a = glowEffectAlpha;
        spin.a = spinEffectAlpha;
        if (glowEffect) glowTween = engine::UITweens::ColorTo(glowEffect.Get(), glow, effectFadeLength);
        if (spinEffect) spinTween = engine::UITweens::ColorTo(spinEffect.Get(), spin, effectFadeLength);
        if (effects && effects->alpha == 0) effectsTween = engine::UITweens::Fade(effects.Get(), 1, effectFadeLength);
    } else if (effects && effects->alpha == 1) {
        effectsTween = engine::UITweens::Fade(effects.Get(), 0, effectFadeLength);
    }
    if (tabManager && cave->caveTab) tabManager->ChangeTab(cave->caveTab.Get());
    firstSelected.Reset(cave->gameObject());
}

void CaveSelection::NextCave() {
    // The carousel stops at its ends and does not wrap round; the cast to int keeps the size of an
    // empty list from underflowing.
    if (unlocking || current >= static_cast<int>(caves.size()) - 1) return;
    ++current;
    SwapCave(false);
}

void CaveSelection::PrevCave() {
    if (unlocking || current <= 0) return;
    --current;
    SwapCave(false);
}

void CaveSelection::SelectCave(CaveUI* cave, bool forceSelect) {
    if (unlocking || !cave) return;
    if (auto* gm = GameManager::Instance(); gm && gm->hapticManager) gm->hapticManager->PlaySelection();
    if (cave == currentCave.Get()) {
        // forceSelect comes from moving the selection, which may choose a card but must not open a
        // popup on the one already chosen.
        if (forceSelect) return;
        if (cave->IsUnlocked()) ConfirmPopup(cave);
        else LockedPopup(cave);
        return;
    }
    // Finds the index by identity; a card that is not in the list changes nothing.
    for (size_t i = 0; i < caves.size(); ++i)
        if (caves[i].Get() == cave) {
            current = static_cast<int>(i);
            SwapCave(false);
            return;
        }
}

void CaveSelection::ConfirmPopup(CaveUI* cave) {
    popupCave.Reset(cave);
    if (containsPopup) containsPopup->Setup(cave->availableItems, cave->caveName.Get(), cave->caveVariant);
}

void CaveSelection::LockedPopup(CaveUI* cave) {
    popupCave.Reset(cave);
    if (lockedText) {
        // A card without a key leaves the name blank, and the text is still filled in.
        std::string keyName = cave->caveKey ? cave->caveKey->ItemName() : "";
        lockedText->text = lockedString.Get({keyName});
    }
    if (lockedItemCost) {
        lockedItemCost->ChangeItem(cave->caveKey, 1);
        lockedItemCost->SetCost(1);
    }
    if (lockedPopup) lockedPopup->Display();
}

void CaveSelection::UnlockCave() {
    if (unlocking) return;
    // Acts on the card the popup was opened for, and falls back to the current card if no popup
    // has set one.
    CaveUI* cave = popupCave ? popupCave.Get() : currentCave.Get();
    if (!cave || cave->IsUnlocked()) return;
    if (lockedPopup) lockedPopup->Hide();
    // The card itself sets the unlocking flag at the start of this call and clears it when the
    // reveal finishes.
    cave->UnlockAnimation();
}

void CaveSelection::PlayCave() {
    if (transitioning) return;
    CaveUI* cave = popupCave ? popupCave.Get() : currentCave.Get();
    if (!cave || !cave->IsUnlocked()) return;
    // Set before StartGame so the choice is in place when the game starts; Start reads the same
    // value to pick the first card.
    LevelManager::CaveVariant = cave->caveVariant;
    if (auto* gm = GameManager::Instance()) gm->StartGame();
    // Nothing in this class sets it back, so later presses of play are ignored.
    transitioning = true;
}

void CaveSelection::ToggleButtons(bool value) {
    for (auto& c : caves)
        if (c && c->button) c->button->interactable = value;
}

void CaveSelection::OnOpened() {
    if (auto* es = engine::EventSystem::current()) es->SetSelectedGameObject(firstSelected.Get());
}

void CaveSelection::TryClose() {
    // With either popup showing, a close request leaves the portal open; the popups are not hidden
    // here.
    bool containsOpen = containsPopup && containsPopup->popup && containsPopup->popup->IsDisplaying();
    bool lockedOpen = lockedPopup && lockedPopup->IsDisplaying();
    if (!containsOpen && !lockedOpen && campUI) campUI->TryReturnMain();
}

}  // namespace game
