/*
 * Drives the overlay's masks, captions and black layer through covers and uncovers. A Play call
 * stops the PlayFull routine, blocks input, ends running tweens and starts its own; completion
 * clears the tween handles, frees input and then runs the caller's callback. rewindIn and
 * nearEndOut say how to leave the picture if a tween is cut short, and StopTweens applies them
 * before the next sequence reads its starting state. The longer sequences are coroutines that
 * chain real-time waits, and LateUpdate refits the black bars around whichever window is active.
 */
#include "game/UI/Transition.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/Managers/GameManager.h"

namespace game {

namespace {
// A share of the duration, not of the distance: the easing decides how far along the value is at
// that point.
constexpr float kFinalFraction = 0.99f;
// A later sequence cuts the circle-and-black sequence short.
const std::string kFullRoutine = "PlayFull";

void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
void SetActive(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
void SetScale(engine::GameObject* go, engine::Vector3 s) {
    if (go) go->transform()->localScale = s;
}
void SetScale(engine::Component* c, engine::Vector3 s) {
    if (c) c->transform()->localScale = s;
}
// A scale tween on a window (real time).
engine::Tween ScaleTo(engine::Transform* t, engine::Vector3 end, float duration) {
    return engine::Tweens::Scale(t, end, duration).SetRealtime(true);
}
}  // namespace

void Transition::Awake() {
    SetScale(textCircleMask, textMaxScale);
    SetActive(textBackground, true);
    SetActive(textCircleMask, true);
    SetActive(blackBackground, true);
    SetScale(squareMask, squareMaxScale);
    SetActive(squareMask, true);
    SetActive(squareBlack, true);
    if (canvasGroup) canvasGroup->blocksRaycasts = false;
    if (canvas) canvas->SetEnabled(false);
    SetPlayerMaterials(-0.1f, 1);
}

float Transition::BlackAlpha() const { return blackBackground ? blackBackground->color.a : 0.0f; }

bool Transition::BlocksInput() const { return canvasGroup && canvasGroup->blocksRaycasts; }

void Transition::SetBlack(float alpha) {
    if (blackBackground) blackBackground->color.a = alpha;
}

void Transition::SetPlayerMaterials(float fadeAmount, float alpha) {
    for (auto& m : playerMaterials) {
        if (!m) continue;
        m->SetFloat("_FadeAmount", fadeAmount);
        m->SetFloat("_Alpha", alpha);
    }
}

// Callers set or read their starting values after this call, because the snap callbacks write the
// same scale or opacity. Both callbacks are dropped at the end, so a sequence also has to register
// its own afterwards; those of an inactive tween are discarded without running.
void Transition::StopTweens() {
    if (inTween.IsActive()) {
        inTween.Kill();
        if (rewindIn) rewindIn();
    }
    if (outTween.IsActive()) {
        outTween.Kill();
        if (nearEndOut) nearEndOut();
    }
    rewindIn = {};
    nearEndOut = {};
}

void Transition::BeginSequence() {
    if (canvasGroup) canvasGroup->blocksRaycasts = true;
    // EndSequence gives input back but leaves the canvas enabled, so a finished cover keeps hiding
    // the screen.
    if (canvas) canvas->SetEnabled(true);
}

void Transition::EndSequence(const Callback& onFinish) {
    // Input is freed before the callback, which may start the next sequence; the other way round
    // would undo the block that sequence has just set.
    if (canvasGroup) canvasGroup->blocksRaycasts = false;
    if (onFinish) onFinish();
}

void Transition::PlayBlack(bool playIn, Callback onFinish, bool extended) {
    // Stopped ahead of the tweens: the routine would otherwise wake from its wait and start its
    // next stage on top of this fade.
    StopRoutine(kFullRoutine);
    // A plain fade shows no captions: left on, they stayed over the next scene.
    SetActive(loadingText, false);
    SetActive(gameOver, false);
    BeginSequence();
    StopTweens();
    float duration = extended ? textLength * 2 : textLength;
    auto finish = [this, onFinish] {
        // The handles are cleared before the callback runs, as a sequence started from it stores
        // its own tween in them.
        inTween = {};
        outTween = {};
        EndSequence(onFinish);
    };
    if (playIn) {
        rewindIn = [this] { SetBlack(0); };
        SetBlack(0);
        inTween = engine::Tweens::Float(0, 1, duration, [this](float a) { SetBlack(a); })
                      .SetEase(engine::Ease::OutQuad)
                      .SetRealtime(true)
                      .SetLink(this)
                      .OnComplete(finish);
    } else {
        // InQuad at 0.99 is 0.9801, so an interrupted fade-out jumps to an opacity of about 0.02.
        nearEndOut = [this] { SetBlack(1 - engine::EvaluateEase(engine::Ease::InQuad, kFinalFraction)); };
        SetBlack(1);
        outTween = engine::Tweens::Float(1, 0, duration, [this](float a) { SetBlack(a); })
                       .SetEase(engine::Ease::InQuad)
                       .SetRealtime(true)
                       .SetLink(this)
                       .OnComplete(finish);
    }
}

void Transition::PlaySquare(bool playIn, Callback onFinish) {
    StopRoutine(kFullRoutine);
    SetActive(textCircleMask, false);
    SetActive(textBackground, false);
    SetActive(loadingText, false);
    SetActive(gameOver, false);
    SetActive(squareMask, true);
    SetActive(squareBlack, true);
    BeginSequence();
    StopTweens();
    auto finish = [this, onFinish] {
        inTween = {};
        outTween = {};
        EndSequence(onFinish);
    };
    engine::Transform* t = squareMask ? squareMask->transform() : nullptr;
    // Read after StopTweens, so the wipe continues from the scale an interrupted one was put at.
    engine::Vector3 start = t ? t->localScale : engine::Vector3{};
    engine::Vector3 end = playIn ? squareMinScale : squareMaxScale;
    // Without a mask an empty tween of the same length runs, so onFinish still arrives on time.
    engine::Tween tween = t ? ScaleTo(t, end, squareLength) : engine::Tweens::Float(0, 1, squareLength, [](float) {}).SetRealtime(true);
    tween.SetEase(engine::Ease::OutCubic).SetLink(this).OnComplete(finish);
    if (playIn) {
        rewindIn = [t, start] { if (t) t->localScale = start; };
        inTween = tween;
    } else {
        nearEndOut = [t, start, end] {
            if (t) t->localScale = start + (end - start) * engine::EvaluateEase(engine::Ease::OutCubic, kFinalFraction);
        };
        outTween = tween;
    }
    // The previous spin stops first, or both would write the rotation each frame.
    if (spinRoutine) StopRoutine(spinRoutine);
    spinRoutine = StartRoutine(SpinRoutine(playIn ? 1.0f : -1.0f));
}

void Transition::SetActionText(ActionText actionText) {
    SetActive(loadingText, false);
    SetActive(gameOver, false);
    if (actionText == ActionText::GameOver) SetActive(gameOver, true);
    else SetActive(loadingText, true);
}

void Transition::ShowCircleLayers() {
    SetActive(squareMask, false);
    SetActive(squareBlack, false);
    SetActive(textCircleMask, true);
    SetActive(textBackground, true);
}

void Transition::PlayText(bool playIn, Callback onFinish, const std::string& newText, ActionText actionText) {
    StopRoutine(kFullRoutine);
    BeginSequence();
    ShowCircleLayers();
    SetActionText(actionText);
    auto finish = [this, onFinish] {
        inTween = {};
        outTween = {};
        EndSequence(onFinish);
    };
    // Only a cover changes the caption; an uncover ignores newText and keeps the words already
    // there.
    if (playIn && loadingText) loadingText->SetText(newText);
    StopTweens();
    engine::Transform* t = textCircleMask ? textCircleMask->transform() : nullptr;
    engine::Vector3 start = t ? t->localScale : engine::Vector3{};
    engine::Vector3 end = playIn ? textMinScale : textMaxScale;
    engine::Ease ease = playIn ? engine::Ease::OutCirc : engine::Ease::InCirc;
    engine::Tween tween = t ? ScaleTo(t, end, textLength) : engine::Tweens::Float(0, 1, textLength, [](float) {}).SetRealtime(true);
    tween.SetEase(ease).SetLink(this).OnComplete(finish);
    if (playIn) {
        rewindIn = [t, start] { if (t) t->localScale = start; };
        inTween = tween;
    } else {
        nearEndOut = [t, start, end, ease] {
            // InCirc at 0.99 is about 0.859, so a window opening from 0 to 5 is left at roughly
            // 4.3.
            if (t) t->localScale = start + (end - start) * engine::EvaluateEase(ease, kFinalFraction);
        };
        outTween = tween;
    }
}

void Transition::PlayFull(Callback onHalf, Callback onFinish, const std::string& newText, float delay, ActionText actionText) {
    StopRoutine(kFullRoutine);
    StartRoutine(FullRoutine(std::move(onHalf), std::move(onFinish), newText, delay, actionText), kFullRoutine);
}

// Takes its text and callbacks by value: it goes on after PlayFull has returned, when references
// to the caller's arguments could dangle. With a delay of 1 s it runs 0.5 s of closing circle, 1 s
// of rising black and 0.5 s of clearing.
engine::Routine Transition::FullRoutine(Callback onHalf, Callback onFinish, std::string newText, float delay, ActionText actionText) {
    ShowCircleLayers();
    BeginSequence();
    SetActionText(actionText);
    if (loadingText) loadingText->SetText(newText);
    StopTweens();
    engine::Transform* t = textCircleMask ? textCircleMask->transform() : nullptr;
    engine::Vector3 start = t ? t->localScale : engine::Vector3{};
    rewindIn = [t, start] { if (t) t->localScale = start; };
    // onHalf hangs on the tween and not on the wait, so cutting the circle short also drops it.
    inTween = (t ? ScaleTo(t, textMinScale, textLength) : engine::Tweens::Float(0, 1, textLength, [](float) {}).SetRealtime(true))
                  .SetEase(engine::Ease::OutCirc)
                  .SetLink(this)
                  .OnComplete([onHalf] { if (onHalf) onHalf(); });
    co_await engine::WaitRealtime{textLength};
    rewindIn = [this] { SetBlack(0); };
    SetBlack(0);
    inTween = engine::Tweens::Float(0, 1, delay, [this](float a) { SetBlack(a); })
                  .SetEase(engine::Ease::OutQuad)
                  .SetRealtime(true)
                  .SetLink(this);
    co_await engine::WaitRealtime{delay};
    inTween = {};
    rewindIn = {};
    // Opened while full black hides it, so clearing the black shows the scene and not a closed
    // circle.
    SetScale(textCircleMask, textMaxScale);
    nearEndOut = [this] { SetBlack(1 - engine::EvaluateEase(engine::Ease::InCirc, kFinalFraction)); };
    outTween = engine::Tweens::Float(1, 0, textLength, [this](float a) { SetBlack(a); })
                   .SetEase(engine::Ease::InCirc)
                   .SetRealtime(true)
                   .SetLink(this)
                   .OnComplete([this, onFinish] {
                       outTween = {};
                       EndSequence(onFinish);
                   });
}

// Runs on unscaled time beside the scale tween. Half way through the default 0.5 s the square
// stands at 45 of its 90 degrees.
engine::Routine Transition::SpinRoutine(float direction) {
    engine::Transform* t = squareMask ? squareMask->transform() : nullptr;
    if (!t) co_return;
    t->localRotation = engine::Quaternion{};
    float elapsed = 0;
    // A zero length turns the square to its final rotation at once.
    while (squareLength > 0 && elapsed < squareLength) {
        t->localRotation = engine::Quaternion::Euler(0, 0, spinSpeed * direction * elapsed / squareLength);
        co_await engine::NextFrame{};
        elapsed += engine::Time::unscaledDeltaTime;
    }
    // The last frame can step past the length, so the exact end angle is set after the loop.
    t->localRotation = engine::Quaternion::Euler(0, 0, spinSpeed * direction);
}

void Transition::PlayGameOver() {
    StopRoutine(kFullRoutine);
    StartRoutine(GameOverRoutine(false), "GameOver");
}

void Transition::PlayGameOverIce() {
    StopRoutine(kFullRoutine);
    StartRoutine(GameOverRoutine(true), "GameOverIce");
}

engine::Routine Transition::GameOverRoutine(bool ice) {
    // Lets IsPlaying report the sequence during waits that have no tween running.
    gameOverRunning = true;
    BeginSequence();
    SetActive(squareMask, false);
    SetActive(textBackground, false);
    SetActive(loadingText, false);
    SetActive(gameOver, false);
    SetActive(squareBlack, true);
    // The square is off, so LateUpdate fits the square's black layer around the circle instead.
    SetActive(textCircleMask, true);
    // Stopped first: an interrupted fade-in would leave its last 1 % of black.
    StopTweens();
    SetBlack(0);
    if (ice && gameOverIce) {
        gameOverIce->gameObject()->SetActive(true);
        gameOverIce->color.a = 0;
    }
    co_await engine::WaitRealtime{gameOverStartDelay};
    if (ice) {
        if (gameOverIce) {
            inTween = engine::UITweens::Fade(gameOverIce, gameOverIceAlpha, gameOverIceFadeIn)
                          .SetEase(engine::Ease::OutQuad)
                          .SetRealtime(true);
        }
        co_await engine::WaitRealtime{gameOverIceFadeIn};
    } else {
        SetScale(textCircleMask, {3, 3, 3});
        if (textCircleMask) {
            inTween = ScaleTo(textCircleMask->transform(),
                              {gameOverInRevealArea, gameOverInRevealArea, gameOverInRevealArea}, gameOverInLength)
                          .SetEase(gameOverInEase);
        }
        for (auto& m : playerMaterials) {
            if (!m) continue;
            // These tweens have no link to this object, so each step locks a weak pointer and does
            // nothing once the material is gone. With the defaults the fade runs from 0.75 to 1.25
            // s and the alpha from 1 to 1.25 s. Both have to end before SetPlayerMaterials
            // restores the values below, or they would overwrite them.
            engine::Tweens::Float(0, 1, playerFadeIn, [w = std::weak_ptr(m)](float v) { if (auto s = w.lock()) s->SetFloat("_FadeAmount", v); })
                .SetDelay(playerFadeDelay)
                .SetEase(gameOverInEase)
                .SetRealtime(true);
            engine::Tweens::Float(1, 0, playerFadeOut, [w = std::weak_ptr(m)](float v) { if (auto s = w.lock()) s->SetFloat("_Alpha", v); })
                .SetDelay(playerFadeDelay + playerAlphaDelay)
                .SetEase(engine::Ease::OutQuad)
                .SetRealtime(true);
        }
        co_await engine::WaitRealtime{gameOverInLength};
    }
    co_await engine::WaitRealtime{gameOverDelay};
    inTween = engine::Tweens::Float(0, 1, gameOverIn2Length, [this](float a) { SetBlack(a); })
                  .SetEase(gameOverIn2Ease)
                  .SetRealtime(true)
                  .SetLink(this);
    if (ice && gameOverIce) {
        outTween = engine::UITweens::Fade(gameOverIce, 0, gameOverIceFadeOut).SetEase(engine::Ease::OutQuad).SetRealtime(true);
    }
    co_await engine::WaitRealtime{gameOverIn2Length};
    // The wait and the tween are timed apart, so full black is forced before the layers under it
    // are switched off and the materials restored.
    SetBlack(1);
    if (!ice) SetPlayerMaterials(-0.1f, 1);
    SetActive(squareBlack, false);
    SetActive(textCircleMask, false);
    if (ice) SetActive(gameOverIce, false);
    gameOverRunning = false;
    // Input stays blocked past the end of this routine; GameOverEnd frees it when its fade
    // completes.
    if (auto* gm = GameManager::Instance()) gm->ReturnToMain([this] { GameOverEnd(); });
}

void Transition::GameOverEnd() {
    StopTweens();
    outTween = engine::Tweens::Float(1, 0, gameOverOutLength, [this](float a) { SetBlack(a); })
                   .SetEase(gameOverOutEase)
                   .SetLink(this)
                   .OnComplete([this] {
                       outTween = {};
                       EndSequence({});
                   });
}

void Transition::ResetSquare() {
    SetActive(squareMask, false);
    SetActive(squareBlack, false);
    SetActive(textBackground, false);
    SetActive(textCircleMask, false);
    // PlaySquare starts from the current scale; left closed at 0, the next cover would have
    // nothing to shrink.
    SetScale(squareMask, squareMaxScale);
}

void Transition::ResetText() {
    SetActive(textCircleMask, false);
    SetActive(textBackground, false);
    SetActive(loadingText, false);
    SetActive(gameOver, false);
    SetScale(textCircleMask, textMaxScale);
}

// Places the four black bars of a surround around its window's screen rect.
// Without an active window the bars meet in the middle and cover everything.
void Transition::LayOutSurround(engine::GameObject* surround, const engine::GameObject* window) {
    if (!surround || !surround->activeSelf()) return;
    float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    // A zero-size hole at the centre makes the first two bars half the screen each and the side
    // bars empty.
    engine::Rect hole{w / 2, h / 2, 0, 0};
    if (window && window->activeInHierarchy())
        if (auto* rt = window->GetComponent<engine::RectTransform>()) hole = rt->ScreenRect();
    float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    if (scale <= 0) scale = 1;
    // A window larger than the screen is cut to its edges, so the bars shrink to nothing instead
    // of going negative.
    float x0 = std::clamp(hole.x, 0.0f, w), x1 = std::clamp(hole.x + hole.width, 0.0f, w);
    float y0 = std::clamp(hole.y, 0.0f, h), y1 = std::clamp(hole.y + hole.height, 0.0f, h);
    // Two full-width strips, then two side pieces no taller than the hole, so none overlap. On
    // 1920 x 1080 with a 200 x 200 hole at (860, 440), the strips are 440 high and the sides 860
    // wide and 200 high.
    const engine::Rect bars[4] = {{0, 0, w, y0}, {0, y1, w, h - y1}, {0, y0, x0, y1 - y0}, {x1, y0, w - x1, y1 - y0}};
    auto* t = surround->transform();
    for (int i = 0; i < 4 && i < t->childCount(); ++i) {
        auto* rt = engine::RectTransform::Ensure(t->GetChild(i)->gameObject());
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        // Screen pixels become canvas units: at a scale factor of 2, 440 pixels are 220 units.
        rt->SetAnchoredPosition({bars[i].x / scale, bars[i].y / scale});
        rt->sizeDelta = {std::max(0.0f, bars[i].width) / scale, std::max(0.0f, bars[i].height) / scale};
    }
}

// The windows change scale during a tween, so the bars are refitted each frame. squareBlack
// follows the square while that is active and the circle otherwise; textBackground follows the
// circle alone.
void Transition::LateUpdate() {
    const engine::GameObject* squareWindow = squareMask && squareMask->activeSelf() ? squareMask : nullptr;
    const engine::GameObject* circleWindow =
        textCircleMask && textCircleMask->gameObject()->activeSelf() ? textCircleMask->gameObject() : nullptr;
    LayOutSurround(squareBlack, squareWindow ? squareWindow : circleWindow);
    LayOutSurround(textBackground, circleWindow);
}

}  // namespace game
