#pragma once
// The top bar with two coin counters: only the visible side's counter takes
// flying coins, so they always head for the one on screen.
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class CoinDisplay;

class TopInfo : public engine::Behaviour {
public:
    engine::CanvasGroup* rightCanvas = nullptr;
    engine::CanvasGroup* leftCanvas = nullptr;
    float fadeOutTime = 0.25f;
    float fadeInTime = 0.25f;

    engine::CanvasGroup* currentCanvas = nullptr;
    CoinDisplay* currentCoinDisplay = nullptr;
    CoinDisplay* leftCoinDisplay = nullptr;
    CoinDisplay* rightCoinDisplay = nullptr;

    void SwapCanvas(bool right);
    void Awake() override;

private:
    engine::Tween outTween, inTween;
};

}  // namespace game
