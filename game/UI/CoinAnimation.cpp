/*
 * Turns a coin event into a burst of pooled sprites and counts them back in. While enabled,
 * OnCollectCoin leads to PlayAnimation, which sizes the burst with SpriteCount and starts a flight
 * per sprite. A landing sprite calls CoinFinish, which returns it to the pool and raises
 * CoinCollectFinish. Awake must have built the pool first, or a burst does nothing.
 */
#include "game/UI/CoinAnimation.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/core/StaticReset.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/UI/CoinAnimationCoin.h"

namespace game {

QUELMIRE_STATIC_RESET(CoinAnimation) {
    CoinAnimation::OnCollectCoin.Clear();
    CoinAnimation::CoinCollectFinish.Clear();
}

int CoinAnimation::SpriteCount(int count) const {
    if (count <= 0) return 0;
    const float span = static_cast<float>(coinRange.y - coinRange.x);
    // With the default ranges and linear curve, 5000 coins give t of about 0.5 and 50 sprites,
    // while 10000 or more give 100. A range with equal ends takes t = 0 instead of dividing by
    // zero.
    float t = span != 0 ? std::clamp(static_cast<float>(count - coinRange.x) / span, 0.0f, 1.0f) : 0.0f;
    float c = std::clamp(coinCurve.Evaluate(t), 0.0f, 1.0f);
    float n = static_cast<float>(coinObjectRange.x) + static_cast<float>(coinObjectRange.y - coinObjectRange.x) * c;
    return engine::Mathf::RoundToInt(n);
}

void CoinAnimation::Awake() {
    engine::Handle<CoinAnimation> self(this);
    coinPool = std::make_unique<engine::ObjectPool<CoinAnimationCoin*>>(
        [self]() -> CoinAnimationCoin* {
            // The factory can run after the layer is gone or without a template; the null it
            // returns ends the burst in PlayAnimation.
            if (!self || !self->coinTemplate) return nullptr;
            engine::Transform* parent = self->targetTransform ? self->targetTransform : self->transform();
            engine::GameObject* go = engine::World::Get().Instantiate(*self->coinTemplate, parent);
            return go->GetComponent<CoinAnimationCoin>();
        },
        [](CoinAnimationCoin*& c) { if (c) c->gameObject()->SetActive(true); },
        [](CoinAnimationCoin*& c) { if (c) c->gameObject()->SetActive(false); },
        [](CoinAnimationCoin*& c) { if (c) engine::World::Get().Destroy(c->gameObject()); },
        false, std::max(coinObjectRange.y, 0), MaxIdleCoins);
    // Every flying sprite runs a sequence of three tweens and a delay.
    engine::Tweens::SetCapacity(TweenCapacity, TweenCapacity);
}

void CoinAnimation::OnEnable() {
    collectSub = OnCollectCoin.Subscribe([this](CoinCollectData d) { PlayAnimation(d); });
}

// Replacing the subscription drops the old one, whose lambda holds a raw `this`.
void CoinAnimation::OnDisable() { collectSub = {}; }

void CoinAnimation::OnDestroy() {
    // Sprites are children and die with the layer; the pool only forgets them.
    coinPool.reset();
}

void CoinAnimation::PlayAnimation(CoinCollectData data) {
    int n = SpriteCount(data.count);
    if (n < 1 || !coinPool) return;
    for (int i = 0; i < n; ++i) {
        CoinAnimationCoin* coin = coinPool->Get();
        if (!coin) return;
        // Counted before the flight starts, so the landing finds this sprite already in the total.
        ++out;
        coin->Init({data.origin.x, data.origin.y}, {data.target.x, data.target.y}, this);
    }
}

void CoinAnimation::CoinFinish(CoinAnimationCoin* coin) {
    if (!coin) return;
    if (out > 0) --out;
    if (coinPool) coinPool->Release(coin);
    // Raised after the count and pool are updated. The count spans bursts: with 30 sprites out, 29
    // landings send false and the last sends true, unless another burst has started meanwhile.
    CoinCollectFinish.Invoke(out == 0);
}

}  // namespace game
