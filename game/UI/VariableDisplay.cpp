/*
 * Writes an integer variable into a label and turns the difference between two writes into a
 * fading change text. Nothing here watches the variable, so a new value appears only when SetText
 * is called. SetText measures the change against startValue and passes it to Queue, which sums
 * until ShowNextFrame hands the total to SetUpdateText. The init flag holds change texts back
 * until a frame after set-up, and running tells whether one is still showing.
 */
#include "game/UI/VariableDisplay.h"

#include <cstdlib>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/Misc/NumberUtility.h"
#include "game/Variables/IntVariable.h"

namespace game {

void VariableDisplay::Awake() { rect = engine::RectTransform::Of(gameObject()); }

void VariableDisplay::Start() { Setup(); }

void VariableDisplay::Setup() {
    startValue = var ? var->value : 0;
    SetText();
    if (updateText) updateText->color.a = 0;
    updateTween.Complete();
    StartRoutine(InitNextFrame());
}

engine::Routine VariableDisplay::InitNextFrame() {
    co_await engine::NextFrame{};
    init = true;
}

std::string VariableDisplay::Format(int value) const {
    return formatNumber ? NumberUtility::FormatNumber(static_cast<float>(value)) : std::to_string(value);
}

void VariableDisplay::SetText() {
    int value = var ? var->value : 0;
    if (text) text->SetText(Format(value));
    // The difference must be taken before startValue moves on. From 10, writes of 13 and then 12
    // queue 3 and -1, shown together as +2.
    if (init && updateText) Queue(value - startValue);
    startValue = value;
    if (!rect) rect = engine::RectTransform::Of(gameObject());
    // A burst of writes costs one layout rebuild.
    if (!rebuildTween.IsActive()) {
        // The call runs later, so it captures a handle and tests it instead of trusting a raw
        // this.
        engine::Handle<VariableDisplay> self(this);
        rebuildTween = engine::Tweens::DelayedCall(0.01f, [self] {
                           if (self && self->rect) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(self->rect);
                       }).SetLink(this);
    }
}

void VariableDisplay::Queue(int amount) {
    pendingUpdate += amount;
    hasPending = true;
    // One waiting routine serves the whole frame; later amounts only add to pendingUpdate.
    if (updateQueued) return;
    updateQueued = true;
    StartRoutine(ShowNextFrame());
}

engine::Routine VariableDisplay::ShowNextFrame() {
    co_await engine::NextFrame{};
    if (hasPending) {
        int amount = pendingUpdate;
        pendingUpdate = 0;
        hasPending = false;
        SetUpdateText(amount);
    }
    updateQueued = false;
}

void VariableDisplay::SetUpdateText(int update) {
    if (!updateText) return;
    engine::Text* label = updateText;
    engine::Handle<VariableDisplay> self(this);
    auto done = [self] { if (self) self->running = false; };
    // A text already showing skips the fade-in and starts its hold time again. The killed sequence
    // never reaches its own callback, so running stays true until the new one ends.
    if (running) {
        updateTween.Kill();
        updateTween = engine::Tweens::NewSequence();
        updateTween.AppendInterval(updateTextTime);
        updateTween.Append(engine::UITweens::Fade(label, 0, updateTextFadeOutTime));
        updateTween.AppendCallback(done);
        // Continues the total on screen: +5 followed by 3 more reads +8.
        update += lastValue;
    } else {
        running = true;
        updateTween = engine::Tweens::NewSequence();
        updateTween.Append(engine::UITweens::Fade(label, 1, updateTextFadeInTime));
        updateTween.AppendInterval(updateTextTime);
        updateTween.Append(engine::UITweens::Fade(label, 0, updateTextFadeOutTime));
        updateTween.AppendCallback(done);
    }
    updateTween.SetLink(this);
    // The sign is written separately, so the number is made positive first; otherwise -4 would get
    // two minus signs.
    label->SetText((update < 0 ? "-" : "+") + Format(std::abs(update)));
    // Only the hue changes; alpha belongs to the fade in progress.
    label->color = update < 0 ? engine::Color{redColor.r, redColor.g, redColor.b, label->color.a}
                              : engine::Color{greenColor.r, greenColor.g, greenColor.b, label->color.a};
    // Finishing the old punch first returns the label to its normal scale, so repeated punches
    // don't build on an enlarged one.
    updatePunch.Kill(true);
    updatePunch = engine::Tweens::PunchScale(label->transform(), {updateTextScale, updateTextScale, updateTextScale},
                                             0.2f, 1, 1).SetLink(this);
    lastValue = update;
}

void VariableDisplay::OnDisable() { updateTween.Kill(); }

}  // namespace game
