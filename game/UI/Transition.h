#pragma once
// The one full-screen overlay that covers and uncovers the screen between
// scenes and floors: a black fade, a spinning square wipe, a circle window and
// the two game-over sequences. It runs on real time, so it plays on while the
// game is frozen. A sequence started while another runs stops the other's
// tweens without their callbacks.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class Canvas;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class Transition : public engine::Behaviour {
public:
    enum class ActionText { None = 0, GameOver = 1 };
    using Callback = std::function<void()>;

    // Configured.
    engine::Canvas* canvas = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    float textLength = 0.5f;
    engine::Vector3 textMinScale{0, 0, 0};
    engine::Vector3 textMaxScale{5, 5, 5};
    engine::Image* textCircleMask = nullptr;   // the circular window (black outside its circle)
    engine::GameObject* textBackground = nullptr;  // the overlay around the circle window
    engine::Text* loadingText = nullptr;
    engine::GameObject* gameOver = nullptr;
    engine::Image* blackBackground = nullptr;
    float squareLength = 0.5f;
    float spinSpeed = 90;
    engine::Vector3 squareMinScale{0, 0, 0};
    engine::Vector3 squareMaxScale{3, 3, 3};
    engine::GameObject* squareMask = nullptr;   // the square window
    engine::GameObject* squareBlack = nullptr;  // the black layer around it
    std::vector<std::shared_ptr<engine::Material>> playerMaterials;
    float playerAlphaDelay = 0.25f;
    float playerFadeDelay = 0.75f;
    float playerFadeIn = 0.5f;
    float playerFadeOut = 0.25f;
    float gameOverStartDelay = 0.25f;
    float gameOverInLength = 1;
    engine::Ease gameOverInEase = engine::Ease::OutQuad;
    float gameOverInRevealArea = 1;
    float gameOverDelay = 2;
    float gameOverIn2Length = 0.5f;
    engine::Ease gameOverIn2Ease = engine::Ease::OutQuad;
    float gameOverOutLength = 0.5f;
    engine::Ease gameOverOutEase = engine::Ease::OutQuad;
    engine::Image* gameOverIce = nullptr;
    float gameOverIceAlpha = 0.33f;
    float gameOverIceFadeIn = 1;
    float gameOverIceFadeOut = 1;

    void PlayBlack(bool playIn, Callback onFinish = {}, bool extended = false);
    void PlaySquare(bool playIn, Callback onFinish = {});
    // The circle window closing (in) or opening (out) with a caption.
    void PlayText(bool playIn, Callback onFinish = {}, const std::string& newText = {}, ActionText actionText = ActionText::None);
    // Circle in, black in over `delay`, then black out, as one sequence.
    void PlayFull(Callback onHalf, Callback onFinish, const std::string& newText, float delay,
                  ActionText actionText = ActionText::None);
    void PlayGameOver();
    void PlayGameOverIce();
    void GameOverEnd();
    void ResetSquare();
    void ResetText();

    // The black layer's opacity (1: the screen is covered).
    float BlackAlpha() const;
    bool BlocksInput() const;
    bool IsPlaying() const { return static_cast<bool>(inTween) || static_cast<bool>(outTween) || gameOverRunning; }

    void Awake() override;
    void LateUpdate() override;

private:
    void StopTweens();
    void BeginSequence();
    void EndSequence(const Callback& onFinish);
    void SetBlack(float alpha);
    void SetActionText(ActionText actionText);
    void ShowCircleLayers();
    engine::Routine FullRoutine(Callback onHalf, Callback onFinish, std::string newText, float delay, ActionText actionText);
    void SetPlayerMaterials(float fadeAmount, float alpha);
    void LayOutSurround(engine::GameObject* surround, const engine::GameObject* window);
    engine::Routine GameOverRoutine(bool ice);
    engine::Routine SpinRoutine(float direction);

    engine::Tween inTween, outTween;
    Callback rewindIn;    // puts an interrupted cover back to its start
    Callback nearEndOut;  // puts an interrupted uncover at 99 % of its course
    engine::RoutineHandle spinRoutine;
    bool gameOverRunning = false;
};

}  // namespace game
