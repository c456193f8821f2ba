/*
 * Ties one wanted item to one inventory through a single subscription, made in OnInit and dropped
 * in OnReset.
 */
#pragma once
// Earned when one particular item is added to the inventory.
#include "engine/core/Event.h"
#include "game/Achievements/AchievementTrigger.h"

namespace game {

class Inventory;
class ItemScriptableObject;

class ItemAchievementTrigger : public AchievementTrigger {
    QUELMIRE_ASSET(ItemAchievementTrigger)
public:
    ItemScriptableObject* item = nullptr;
    // May stay null: OnInit then subscribes to nothing, so no addition reaches CheckItem.
    Inventory* inventory = nullptr;

    void Describe(engine::FieldVisitor& v) override;

protected:
    void OnInit() override;
    void OnReset() override { subscription.Reset(); }

private:
    void CheckItem(ItemScriptableObject* added, int count);
    engine::Subscription subscription;
};

}  // namespace game
