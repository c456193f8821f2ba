#pragma once
// One flying coin sprite: bursts out from the pickup point, pauses, then
// travels to the counter and fades over the last moment of its travel.
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
}

namespace game {

class CoinAnimation;

class CoinAnimationCoin : public engine::Behaviour {
public:
    engine::Image* image = nullptr;
    engine::Vector2 burstRange{32, 96};
    engine::Vector2 burstDuration{1, 1.5f};
    float burstDelay = 0.5f;
    engine::Ease burstEase = engine::Ease::OutCirc;
    float targetVariation = 10;
    float travelLength = 1;
    engine::Ease travelEase = engine::Ease::InQuad;
    float travelFadeTime = 0.1f;

    // start and destination: positions on the overlay canvas (screen pixels).
    void Init(engine::Vector2 start, engine::Vector2 destination, CoinAnimation* owner);
    bool Flying() const { return flight.IsActive(); }

    void OnDestroy() override;

private:
    engine::Sequence flight;
    engine::Tween fade;
};

}  // namespace game
