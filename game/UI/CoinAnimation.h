#pragma once
// The coin counter's flying-coin animation, as the economy sees it: the two
// static events a coin pickup raises. The animation itself answers them.
#include "engine/core/Event.h"
#include "engine/core/Vector.h"

namespace game {

struct CoinCollectData {
    engine::Vector3 origin;
    engine::Vector3 target;
    int count = 0;
    CoinCollectData() = default;
    CoinCollectData(engine::Vector3 origin, engine::Vector3 target, int count)
        : origin(origin), target(target), count(count) {}
};

class CoinAnimation {
public:
    // Coins granted from an interface element fly from `origin` to the counter.
    static inline engine::Event<CoinCollectData> OnCollectCoin;
    // true: the last flying coin of a burst has arrived.
    static inline engine::Event<bool> CoinCollectFinish;
};

}  // namespace game
