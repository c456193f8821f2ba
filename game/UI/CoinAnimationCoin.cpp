/*
 * Plays one sprite's flight: a burst in a random direction, a pause, then travel to a scattered
 * landing point, with a fade near the end and a report to the owner as the last step. Init
 * converts both points to the owner's local space and builds the whole sequence. It also resets
 * the colour and kills earlier tweens, which lets a pooled sprite be launched again.
 */
#include "game/UI/CoinAnimationCoin.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/UI/CoinAnimation.h"

namespace game {

namespace {
// A point inside the unit circle: two draws, whatever the point.
engine::Vector2 InsideUnitCircle() {
    float angle = engine::Random::value() * 6.2831853f;
    // The square root spreads points evenly over the area: a draw of 0.25 gives radius 0.5, the
    // circle holding a quarter of the area.
    float radius = std::sqrt(engine::Random::value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

engine::Vector2 ToLocal(engine::Transform* space, engine::Vector2 screen) {
    auto* rect = space ? engine::RectTransform::Of(space->gameObject()) : nullptr;
    // Without a rect to convert through, the screen point is used unchanged.
    return rect ? rect->ScreenToLocal(screen) : screen;
}
}  // namespace

void CoinAnimationCoin::Init(engine::Vector2 start, engine::Vector2 destination, CoinAnimation* owner) {
    if (image) image->color = engine::Color::white();  // a reused sprite may have faded
    engine::Transform* space = owner ? owner->transform() : nullptr;
    engine::Vector2 from = ToLocal(space, start);
    engine::Vector2 to = ToLocal(space, destination);

    engine::Vector2 dir = InsideUnitCircle();
    // Only the direction is kept, since burstRange sets the distance. A vector too short to
    // normalise becomes zero, and that sprite stays at its start during the burst.
    dir = dir.magnitude() > 0.00001f ? dir.normalized() : engine::Vector2{0, 0};
    float distance = engine::Random::Range(burstRange.x, burstRange.y);
    float burstTime = engine::Random::Range(burstDuration.x, burstDuration.y);
    float offsetX = engine::Random::Range(-targetVariation, targetVariation);
    float offsetY = engine::Random::Range(-targetVariation, targetVariation);

    engine::Transform* t = transform();
    t->localPosition = {from.x, from.y, 0};
    engine::Vector3 burstPoint{from.x + dir.x * distance, from.y + dir.y * distance, 0};
    engine::Vector3 landing{to.x + offsetX, to.y + offsetY, 0};

    flight.Kill();
    fade.Kill();
    engine::Handle<CoinAnimation> own(owner);
    engine::Image* img = image;
    flight = engine::Tweens::NewSequence();
    flight.Append(engine::Tweens::LocalMove(t, burstPoint, burstTime).SetEase(burstEase));
    flight.AppendInterval(burstDelay);
    flight.Append(engine::Tweens::LocalMove(t, landing, travelLength).SetEase(travelEase));
    // With the default travel of 1 s and fade of 0.1 s, a 1.2 s burst and 0.5 s pause put the fade
    // at 2.6 s and the landing at 2.7 s. A negative start is raised to 0 below, so the fade begins
    // no earlier than the travel.
    float fadeStart = travelLength - travelFadeTime;
    float fadeTime = travelFadeTime;
    // The fade starts travelFadeTime before the landing, grouped with the travel.
    flight.InsertCallback(burstTime + burstDelay + (fadeStart > 0 ? fadeStart : 0), [this, img, fadeTime] {
        if (img) fade = engine::UITweens::Fade(img, 0, fadeTime).SetLink(this);
    });
    flight.AppendCallback([this, own] {
        // Handing the sprite back deactivates it and makes it available for reuse, so this stays
        // the last step. The handle covers an owner destroyed in mid-flight.
        if (own) own->CoinFinish(this);
    });
    flight.SetLink(this);
}

void CoinAnimationCoin::OnDestroy() {
    flight.Kill();
    fade.Kill();
}

}  // namespace game
