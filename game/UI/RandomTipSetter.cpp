/*
 * Cycles through the tips with a timer and the fader. ShowTip sets the text and starts the timer,
 * NextTip advances the index and fades out, and the fader's end event shows the new tip and fades
 * back in. Without a fader the timer leads straight to the next tip.
 */
#include "game/UI/RandomTipSetter.h"

#include "engine/core/Random.h"
#include "engine/ui/Graphic.h"
#include "game/UI/CanvasFader.h"

namespace game {

void RandomTipSetter::Start() {
    // No draw without tips: the one generator's order stays as it was.
    if (!tips.empty()) currentIndex = engine::Random::Range(0, static_cast<int>(tips.size()));
}

void RandomTipSetter::OnEnable() {
    if (!canvasFader) return;
    fadeOutEnd = canvasFader->OnFadeOutEnd.Subscribe([this] {
        ShowTip();
        canvasFader->PlayIn();
    });
}

void RandomTipSetter::OnDisable() {
    // Both callbacks capture this, so neither is kept while the component is disabled.
    fadeOutEnd = {};
    delayTween.Kill();
}

void RandomTipSetter::Advance() {
    if (tips.empty()) return;
    // Wraps at the end: with three tips, index 2 is followed by 0.
    currentIndex = (currentIndex + 1) % static_cast<int>(tips.size());
}

void RandomTipSetter::ForceDisplayTip() {
    if (tips.empty()) return;
    if (canvasFader) canvasFader->ForceFade(true);
    Advance();
    ShowTip();
}

void RandomTipSetter::ShowTip() {
    if (tips.empty()) return;
    const engine::LocalizedString& tip = tips[static_cast<size_t>(currentIndex) % tips.size()];
    if (textObj) textObj->SetText(tip.IsEmpty() ? std::string() : tip.Get());
    delayTween.Kill();
    delayTween = engine::Tweens::DelayedCall(tipDisplayTime, [this] { NextTip(); }).SetLink(this);
}

void RandomTipSetter::NextTip() {
    Advance();
    if (canvasFader) canvasFader->PlayOut();
    else ShowTip();
}

}  // namespace game
