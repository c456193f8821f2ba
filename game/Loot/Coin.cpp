/*
 * Changes the coin total along two paths, OnCollect for coins found in play and AdjustCount for
 * payments and rewards. Both go through AddToTotal, which keeps the total between 0 and the
 * largest int, and both raise OnCoinCountChanged afterwards, so listeners read the new total.
 * OnCollect also adds to the level's collected coins and notifies the coin animation.
 */
#include "game/Loot/Coin.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LevelManager.h"
#include "game/UI/CoinAnimation.h"
#include "game/UI/CoinDisplay.h"
#include "game/Variables/IntVariable.h"

namespace game {

// The event is static and belongs to no single asset, so its subscribers are cleared here.
QUELMIRE_STATIC_RESET(Coin) { Coin::OnCoinCountChanged.Clear(); }

int Coin::CoinCount() const { return coinCount ? coinCount->Value() : 0; }

void Coin::AddToTotal(int count) {
    if (!coinCount) {
        engine::Log::Error("Coin '" + name + "' has no coin variable; " + std::to_string(count) + " coins lost");
        return;
    }
    // The sum is made in 64 bits so that the range checks see the true value; a total of 30 with a
    // count of -50 gives -20 and is stored as 0.
    long long total = static_cast<long long>(coinCount->Value()) + count;
    if (total < 0) {
        engine::Log::Error("Coin total cannot go below 0 (" + std::to_string(coinCount->Value()) + " + " +
                           std::to_string(count) + "); keeping 0");
        total = 0;
    } else if (total > INT32_MAX) {
        engine::Log::Error("Coin total overflows; keeping the largest total");
        total = INT32_MAX;
    }
    coinCount->SetValue(static_cast<int>(total));
}

void Coin::OnCollect(int count, engine::Vector3 origin) {
    AddToTotal(count);
    LevelManager::CoinsCollected += count;
    // An origin shorter than 0.00001 counts as zero: nothing flies, so the finish event is raised
    // at once.
    if (origin.sqrMagnitude() < 1e-10f) {
        if (CoinAnimation::CoinCollectFinish.HasSubscribers()) CoinAnimation::CoinCollectFinish.Invoke(true);
    } else if (CoinAnimation::OnCollectCoin.HasSubscribers()) {
        CoinAnimation::OnCollectCoin.Invoke(CoinCollectData(origin, CoinDisplay::StaticIconPosition, count));
    }
    OnCoinCountChanged.Invoke();
}

void Coin::AdjustCount(int count, bool playSound) {
    // A count of 0 raises no change event, but the sound can still play.
    if (count != 0) {
        AddToTotal(count);
        OnCoinCountChanged.Invoke();
    }
    if (playSound && coinSound) coinSound->PlayOneShot();
}

std::string Coin::GetIcon() const { return coinItem ? coinItem->GetIcon() : std::string(); }

void Coin::Describe(engine::FieldVisitor& v) {
    v.Field("coinItem", coinItem);
    v.Field("coinCount", coinCount);
    v.Field("coinSound", coinSound);
}

void Coin::Validate(engine::ContentErrors& errors) const {
    if (!coinCount) errors.Add(name, "coinCount", "coin '" + name + "' needs a coin variable");
}

QUELMIRE_REGISTER_ASSET(Coin)

}  // namespace game
