#pragma once
// The hut's list button of one potion, with a badge while that potion was
// never brewed and is affordable.
#include "engine/core/Event.h"
#include "game/Camp/Unlockables/UnlockableButton.h"

namespace engine {
class SpriteAnimator;
}

namespace game {

class AlertIndicator;

class PotionUnlockableButton : public UnlockableButton {
public:
    engine::Handle<engine::SpriteAnimator> spriteAnimator;
    engine::Handle<AlertIndicator> indicator;

    void SetSelected(bool value) override;
    void SetIndicatorState();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription bought;
};

}  // namespace game
