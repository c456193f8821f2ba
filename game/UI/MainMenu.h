/*
 * Declares the title scene's settings, its state queries and the handles of its running
 * animations. The delays of the title, subtitle, glow and star root count from
 * TotalSplashDuration, so a change to a splash time moves them all. ClickPlay is the entry point
 * for input, and canSkip and transitioning decide what a press may do.
 */
#pragma once
// The title scene: two splash screens, then the title. Play skips the rest of
// the opening once the second splash has shown; after that it leaves for the
// camp (the intro first on a new game), behind the shader warm-up unless the
// save says it has been done for this version.
#include <functional>

#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class AudioEventSO;
class ShaderCompilation;

class MainMenu : public engine::Behaviour {
public:
    // Configured (game-time seconds).
    float skipSpeedMultiplier = 3;
    engine::CanvasGroup* splashScreen1 = nullptr;
    engine::CanvasGroup* splashScreen2 = nullptr;
    float splashStartDelay = 0.25f;
    float splashScreenDuration = 1;
    float splashFadeInTime = 0.5f;
    float splashFadeOutTime = 0.5f;
    // Starts the title parts this long before the last splash has faded, so the two overlap.
    float totalDurationMinus = 0.25f;
    engine::CanvasGroup* mainCanvasGroup = nullptr;
    float mainFadeOutTime = 0.5f;
    engine::CanvasGroup* discordCanvasGroup = nullptr;  // the community panel
    engine::CanvasGroup* starsRoot = nullptr;
    engine::CanvasGroup* stars = nullptr;
    engine::Ease starsEase = engine::Ease::OutQuad;
    // Counted from the end of TotalSplashDuration, not from the start of the scene.
    float starsRootStartDelay = 0.25f;
    float starsRootFadeInTime = 1;
    float starsFadeInTime = 1.5f;
    float starsFadeOutTime = 1.5f;
    float starsFadeDelay = 0.5f;
    float starsMinAlpha = 0.35f;
    float starsMaxAlpha = 1;
    engine::CanvasGroup* titleCanvas = nullptr;
    // Also times the community panel, which shares titleFadeInTime as well.
    float titleStartDelay = 0.25f;
    float titleFadeInTime = 1;
    float titleScaleInMin = 0.8f;
    float titleScaleInTime = 1;
    // The scale passes 1 on purpose to reach this value and then settles back over
    // titleScaleOutTime.
    float titleScaleInMax = 1.1f;
    float titleScaleOutTime = 0.4f;
    engine::Ease titleScaleOutEase = engine::Ease::OutQuad;
    float titleFloatY = 12;
    float titleFloatTime = 2.5f;
    engine::Ease titleFloatEase = engine::Ease::InOutSine;
    engine::CanvasGroup* subtitleCanvas = nullptr;
    float subtitleStartDelay = 0.75f;
    float subtitleFadeInTime = 0.75f;
    float subtitleScaleMax = 1.05f;
    float subtitleScaleTime = 1.2f;
    engine::Ease subtitleScaleEase = engine::Ease::InOutSine;
    engine::CanvasGroup* glow = nullptr;
    float glowFadeInTime = 1;
    float glowFadeDelay = 0.25f;
    engine::CanvasGroup* dust = nullptr;
    float dustFadeInTime = 2;
    // Counted from the start of the scene, unlike the glow's delay.
    float dustFadeDelay = 0.5f;
    AudioEventSO* titleSound = nullptr;
    AudioEventSO* titleSkippedSound = nullptr;
    AudioEventSO* playSound = nullptr;
    // When null, Play goes to the camp without a warm-up.
    ShaderCompilation* shaderCompilation = nullptr;
    engine::CanvasGroup* compilingCanvas = nullptr;
    float compilingFadeInTime = 0.5f;
    // Both may be empty. onStart runs before the sequences are built.
    std::function<void()> onStart, onEnd;

    float TotalSplashDuration() const {
        // The defaults give 0.25 + 2 * (1 + 0.5 + 0.5) - 0.25 = 4 seconds. Both splashes share the
        // same times, hence the factor 2.
        return splashStartDelay + 2 * (splashScreenDuration + splashFadeInTime + splashFadeOutTime) - totalDurationMinus;
    }
    bool IsPlayingAnimation() const;
    bool CanSkip() const { return canSkip; }
    bool IsTransitioning() const { return transitioning; }

    void ClickPlay();

    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void InitAnimation();
    void StartAnimation();
    void SkipAnimation();
    engine::Routine WarmUp();

    engine::Sequence splashSequence, starsSequence, titleSequence, discordSequence, glowSequence, dustSequence,
        subtitleSequence;
    engine::Tween starsRootTween, titleFloatTween, subtitleScaleTween, titleSoundTween, compileFadeTween;
    // Turned on by the splash sequence and reset only by InitAnimation.
    bool canSkip = false;
    // Set by the press that leaves the scene, before any warm-up starts.
    bool transitioning = false;
};

}  // namespace game
