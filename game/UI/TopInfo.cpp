/*
 * Cross-fades between two sides of a bar and moves the active coin counter along with them. Awake
 * shows the right side and caches both counters; SwapCanvas then treats the current pair as
 * outgoing, picks the new pair and fades it in.
 */
#include "game/UI/TopInfo.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UITweens.h"
#include "game/UI/CoinDisplay.h"

namespace game {

void TopInfo::Awake() {
    if (rightCanvas) {
        rightCanvas->alpha = 1;
        rightCanvas->interactable = true;
        rightCoinDisplay = rightCanvas->gameObject()->GetComponentInChildren<CoinDisplay>(true);
    }
    if (leftCanvas) {
        leftCanvas->alpha = 0;
        leftCanvas->interactable = false;
        leftCoinDisplay = leftCanvas->gameObject()->GetComponentInChildren<CoinDisplay>(true);
    }
    currentCanvas = rightCanvas;
    currentCoinDisplay = rightCoinDisplay;
    if (leftCoinDisplay) leftCoinDisplay->SetEnabled(false);
}

void TopInfo::SwapCanvas(bool right) {
    if (currentCanvas) {
        outTween = engine::UITweens::Fade(currentCanvas, 0, fadeOutTime).SetLink(this);
        currentCanvas->interactable = false;
        currentCanvas->blocksRaycasts = false;
    }
    // Switched off before the choice and on again after it, so the counter ends up enabled even
    // when the side stays the same.
    if (currentCoinDisplay) currentCoinDisplay->SetEnabled(false);
    if (right) {
        currentCanvas = rightCanvas;
        currentCoinDisplay = rightCoinDisplay;
    } else if (leftCanvas) {
        currentCanvas = leftCanvas;
        currentCoinDisplay = leftCoinDisplay;
    }
    if (currentCanvas) {
        // An unfinished fade-in targets the canvas that is now leaving and would work against its
        // fade-out.
        inTween.Kill();
        // Without a left side the same side fades out and straight back in.
        auto seq = engine::Tweens::NewSequence();
        if (outTween.IsActive() && outTween.Target() == currentCanvas) {
            // The fade-out moves into the sequence, since side by side both fades would drive one
            // alpha. With the defaults the pair takes 0.25 + 0.25 = 0.5 s.
            outTween.Kill();
            seq.Append(engine::UITweens::Fade(currentCanvas, 0, fadeOutTime));
        }
        seq.Append(engine::UITweens::Fade(currentCanvas, 1, fadeInTime));
        inTween = seq.SetLink(this);
        currentCanvas->interactable = true;
        currentCanvas->blocksRaycasts = true;
    }
    if (currentCoinDisplay) currentCoinDisplay->SetEnabled(true);
}

}  // namespace game
