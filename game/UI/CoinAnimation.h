#pragma once
// Coin sprites that fly from where coins were granted to the coin counter.
// Coin::OnCollect raises the two static events; the animation answers the
// first with a burst of pooled sprites and raises the second as each lands.
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {
class Transform;
}

namespace game {

class CoinAnimationCoin;

struct CoinCollectData {
    engine::Vector3 origin;
    engine::Vector3 target;
    int count = 0;
    CoinCollectData() = default;
    CoinCollectData(engine::Vector3 origin, engine::Vector3 target, int count)
        : origin(origin), target(target), count(count) {}
};

class CoinAnimation : public engine::Behaviour {
public:
    // Coins granted from an interface element fly from `origin` to the counter.
    static inline engine::Event<CoinCollectData> OnCollectCoin;
    // true: the last flying coin of a burst has arrived.
    static inline engine::Event<bool> CoinCollectFinish;
    static constexpr int MaxIdleCoins = 1000;
    static constexpr int TweenCapacity = 400;

    // Configured.
    const engine::Template* coinTemplate = nullptr;
    engine::Transform* targetTransform = nullptr;
    engine::Vector2Int coinObjectRange{1, 100};
    engine::Vector2Int coinRange{1, 10000};
    engine::AnimationCurve coinCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);

    // How many sprites one pickup of `count` coins makes.
    int SpriteCount(int count) const;
    void PlayAnimation(CoinCollectData data);
    void CoinFinish(CoinAnimationCoin* coin);
    int CoinsOut() const { return out; }
    int IdleCoins() const { return coinPool ? coinPool->CountInactive() : 0; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::unique_ptr<engine::ObjectPool<CoinAnimationCoin*>> coinPool;
    engine::Subscription collectSub;
    int out = 0;
};

}  // namespace game
