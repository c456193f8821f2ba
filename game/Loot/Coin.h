#pragma once
// The coin purse: the player's coin total, held in an IntVariable that the
// save record persists.
#include <string>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Event.h"
#include "game/Interfaces/ILoot.h"

namespace game {

class AudioEventSO;
class ItemScriptableObject;
class IntVariable;

class Coin : public engine::DataAsset, public ILoot {
    QUELMIRE_ASSET(Coin)
public:
    // Its item id is "coin": interface code treats that id as the coin total.
    ItemScriptableObject* coinItem = nullptr;
    IntVariable* coinCount = nullptr;
    AudioEventSO* coinSound = nullptr;  // optional

    static inline engine::Event<> OnCoinCountChanged;

    int CoinCount() const;
    ItemScriptableObject* CoinItem() const { return coinItem; }

    // Coins found in play; `origin` is where interface-granted coins fly from
    // (zero for coins picked up in the world).
    void OnCollect(int count, engine::Vector3 origin) override;
    // Payments (negative) and rewards outside play. The total never goes
    // below 0; callers check affordability first.
    void AdjustCount(int count, bool playSound);
    std::string GetIcon() const override;

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::ContentErrors& errors) const override;

private:
    // Adds to the total, keeping it at 0 or more.
    void AddToTotal(int count);
};

}  // namespace game
