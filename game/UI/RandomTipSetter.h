#pragma once
// Tips on the loading screen: one localized tip at a time, each shown for
// `tipDisplayTime` seconds of game time, faded out and the next faded in.
// Idle until ForceDisplayTip; a list without tips shows nothing.
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
}

namespace game {

class CanvasFader;

class RandomTipSetter : public engine::Behaviour {
public:
    std::vector<engine::LocalizedString> tips;
    engine::Text* textObj = nullptr;
    CanvasFader* canvasFader = nullptr;
    float tipDisplayTime = 7;
    int currentIndex = 0;
    engine::Tween delayTween;

    // Shows the fader at once with the tip after the current one.
    void ForceDisplayTip();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Advance();
    void ShowTip();
    void NextTip();
    engine::Subscription fadeOutEnd;
};

}  // namespace game
