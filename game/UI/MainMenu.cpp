/*
 * Runs the title scene from the splashes to the camp. Start puts the groups in their opening state
 * and then builds the sequences side by side; they share no parent but line up through leading
 * intervals, mostly based on the splash duration T. ClickPlay either skips a running opening or
 * leaves the scene, directly or through the WarmUp routine. The sequences are kept as members so
 * that SkipAnimation and OnDisable can reach them.
 */
#include "game/UI/MainMenu.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Audio/AudioManager.h"
#include "game/Managers/GameManager.h"
#include "game/UI/ShaderCompilation.h"

namespace game {

namespace {
void Alpha(engine::CanvasGroup* g, float a) {
    if (g) g->alpha = a;
}
engine::Tween FadeTo(engine::CanvasGroup* g, float a, float t) {
    // A missing group becomes an empty delay of the same length, so later steps in a sequence keep
    // their timing.
    return g ? engine::UITweens::Fade(g, a, t) : engine::Tweens::DelayedCall(t, [] {});
}
}  // namespace

void MainMenu::Awake() { Alpha(compilingCanvas, 0); }

void MainMenu::Start() {
    InitAnimation();
    StartAnimation();
}

void MainMenu::OnDisable() {
    // Some of these loop without end and would not stop by themselves.
    for (engine::Sequence* q : {&splashSequence, &starsSequence, &titleSequence, &discordSequence, &glowSequence,
                                &dustSequence, &subtitleSequence})
        q->Kill();
    for (engine::Tween* t : {&starsRootTween, &titleFloatTween, &subtitleScaleTween, &titleSoundTween}) t->Kill();
}

void MainMenu::InitAnimation() {
    for (auto* g : {splashScreen1, splashScreen2, starsRoot, titleCanvas, subtitleCanvas, discordCanvasGroup, glow, dust})
        Alpha(g, 0);
    Alpha(stars, starsMinAlpha);
    if (titleCanvas) titleCanvas->transform()->localScale = {titleScaleInMin, titleScaleInMin, titleScaleInMin};
    if (discordCanvasGroup) {
        // An invisible panel would otherwise still take clicks; its sequence turns input on after
        // the fade.
        discordCanvasGroup->interactable = false;
        discordCanvasGroup->blocksRaycasts = false;
    }
    canSkip = false;
}

void MainMenu::StartAnimation() {
    if (onStart) onStart();
    const float T = TotalSplashDuration();
    splashSequence = engine::Tweens::NewSequence();
    // With the defaults, skipping opens at 3.75 seconds, when the second splash begins to fade
    // out, and the sequence ends at 4.25.
    splashSequence.AppendInterval(splashStartDelay)
        .Append(FadeTo(splashScreen1, 1, splashFadeInTime))
        .AppendInterval(splashScreenDuration)
        .Append(FadeTo(splashScreen1, 0, splashFadeOutTime))
        .Append(FadeTo(splashScreen2, 1, splashFadeInTime))
        .AppendInterval(splashScreenDuration)
        .AppendCallback([this] { canSkip = true; })
        .Append(FadeTo(splashScreen2, 0, splashFadeOutTime))
        .SetLink(this);
    titleSoundTween = engine::Tweens::DelayedCall(T, [this] {
                          if (titleSound) titleSound->PlayOneShot();
                      }).SetLink(this);
    // The stars twinkle forever, each cycle waiting T again.
    starsSequence = engine::Tweens::NewSequence();
    // A default cycle lasts 7.5 seconds: 4 waiting, 1.5 up, 0.5 held and 1.5 down.
    starsSequence.AppendInterval(T)
        .Append(FadeTo(stars, starsMaxAlpha, starsFadeInTime).SetEase(starsEase))
        .AppendInterval(starsFadeDelay)
        .Append(FadeTo(stars, starsMinAlpha, starsFadeOutTime).SetEase(starsEase))
        .SetLoops(-1)
        .SetLink(this);
    starsRootTween = FadeTo(starsRoot, 1, starsRootFadeInTime).SetDelay(T + starsRootStartDelay).SetLink(this);
    titleSequence = engine::Tweens::NewSequence();
    // The first scale is joined to the fade, so both run from 4.25 to 5.25 by default; the scale
    // then settles from 1.1 to 1 by 5.65.
    titleSequence.AppendInterval(T + titleStartDelay).Append(FadeTo(titleCanvas, 1, titleFadeInTime));
    if (titleCanvas) {
        engine::Transform* t = titleCanvas->transform();
        titleSequence.Join(engine::Tweens::Scale(t, titleScaleInMax, titleScaleInTime))
            .Append(engine::Tweens::Scale(t, 1.0f, titleScaleOutTime).SetEase(titleScaleOutEase));
        // The float starts at once, while the title is still transparent, and swings between the
        // current y and y plus titleFloatY.
        if (auto* rect = titleCanvas->GetComponent<engine::RectTransform>())
            titleFloatTween = engine::UITweens::AnchorPosY(rect, rect->anchoredPosition().y + titleFloatY, titleFloatTime)
                                  .SetEase(titleFloatEase)
                                  .SetLoops(-1, engine::LoopType::Yoyo)
                                  .SetLink(this);
    }
    titleSequence.SetLink(this);
    discordSequence = engine::Tweens::NewSequence();
    discordSequence.AppendInterval(T + titleStartDelay)
        .Append(FadeTo(discordCanvasGroup, 1, titleFadeInTime))
        .AppendCallback([this] {
            if (!discordCanvasGroup) return;
            discordCanvasGroup->interactable = true;
            discordCanvasGroup->blocksRaycasts = true;
        })
        .SetLink(this);
    if (subtitleCanvas)
        subtitleScaleTween = engine::Tweens::Scale(subtitleCanvas->transform(), subtitleScaleMax, subtitleScaleTime)
                                 .SetEase(subtitleScaleEase)
                                 .SetLoops(-1, engine::LoopType::Yoyo)
                                 .SetLink(this);
    subtitleSequence = engine::Tweens::NewSequence();
    subtitleSequence.AppendInterval(T + subtitleStartDelay)
        .Append(FadeTo(subtitleCanvas, 1, subtitleFadeInTime))
        .AppendCallback([this] {
            // Fires when the subtitle is fully visible, at 5.5 seconds by default, which is
            // slightly before the title has settled.
            if (onEnd) onEnd();
        })
        .SetLink(this);
    glowSequence = engine::Tweens::NewSequence();
    glowSequence.AppendInterval(T + glowFadeDelay).Append(FadeTo(glow, 1, glowFadeInTime)).SetLink(this);
    dustSequence = engine::Tweens::NewSequence();
    // Leaves out T, so the dust fades in while the splashes are still running.
    dustSequence.AppendInterval(dustFadeDelay).Append(FadeTo(dust, 1, dustFadeInTime)).SetLink(this);
}

bool MainMenu::IsPlayingAnimation() const {
    // The endlessly looping stars cannot be part of this test, as the opening would then never
    // count as finished. The title is not tested either, so Play already works during its last
    // settling.
    return glowSequence.IsActive() || dustSequence.IsActive() || subtitleSequence.IsActive();
}

void MainMenu::SkipAnimation() {
    // Presses during the first splash and the second's hold are ignored.
    if (!canSkip) return;
    // Killed, not completed, so the title keeps its current alpha and scale and the shorter
    // sequence below continues from them.
    titleSequence.Kill();
    discordSequence.Complete();
    // Completing the subtitle, glow and dust makes IsPlayingAnimation false, so the next press on
    // Play leaves the scene.
    subtitleSequence.Complete();
    glowSequence.Complete();
    dustSequence.Complete();
    splashSequence.Complete();
    starsRootTween.Complete();
    // Stops a title sound still waiting for T from playing on top of the skip sound.
    titleSoundTween.Kill();
    titleSequence = engine::Tweens::NewSequence();
    // With the default multiplier of 3, the one-second fade takes a third of a second.
    titleSequence.Append(FadeTo(titleCanvas, 1, titleFadeInTime / skipSpeedMultiplier));
    if (titleCanvas) titleSequence.Join(engine::Tweens::Scale(titleCanvas->transform(), 1.0f, titleScaleInTime / skipSpeedMultiplier));
    titleSequence.SetLink(this);
    if (titleSkippedSound) titleSkippedSound->PlayOneShot();
}

void MainMenu::ClickPlay() {
    if (IsPlayingAnimation()) {
        SkipAnimation();
        return;
    }
    if (transitioning) return;
    if (auto* audio = AudioManager::Instance()) audio->StopAmbience();
    if (playSound) playSound->PlayOneShot();
    // Nothing in this class resets the flag, so further presses do nothing once leaving has begun.
    transitioning = true;
    if (!shaderCompilation || shaderCompilation->SkipCompilation()) {
        if (auto* gm = GameManager::Instance()) gm->TryEnterCamp();
        return;
    }
    StartRoutine(WarmUp(), "WarmUp");
}

engine::Routine MainMenu::WarmUp() {
    engine::CanvasGroup* compiling = compilingCanvas;
    float fadeIn = compilingFadeInTime;
    FadeTo(mainCanvasGroup, 0, mainFadeOutTime).OnComplete([this, compiling, fadeIn] {
        compileFadeTween = FadeTo(compiling, 1, fadeIn);
    });
    // Covers the fade-out and the fade-in chained to it, one second by default, so the compiling
    // notice is fully shown before CompileShaders runs. ClickPlay has already checked that
    // shaderCompilation is set.
    co_await engine::WaitSeconds{mainFadeOutTime + compilingFadeInTime};
    shaderCompilation->CompileShaders();
    if (auto* gm = GameManager::Instance()) gm->TryEnterCamp();
}

}  // namespace game
