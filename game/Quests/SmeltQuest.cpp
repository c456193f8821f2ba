/*
 * Counts smelted items of the drawn kind while the quest runs between OnBegin and OnEnd, and
 * supplies its validity test, icon and text.
 */
#include "game/Quests/SmeltQuest.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/text/Localization.h"
#include "game/Camp/Blacksmith/BlacksmithSmelting.h"
#include "game/Loot/ItemScriptableObject.h"

namespace game {

ItemScriptableObject* SmeltQuest::ItemType() const { return TypeAs<ItemScriptableObject>(); }

void SmeltQuest::OnBegin() {
    // Clearing first keeps a repeated OnBegin from counting each item twice.
    counting.Clear();
    counting += BlacksmithSmelting::OnItemSmeltedStatic.Subscribe([this](ItemScriptableObject* made, int count) {
        const QuestData* q = GetQuestQuiet();
        // The cast turns the item into the same base pointer that the entry stores, so the two
        // addresses can be compared.
        if (made && count > 0 && q && q->type == static_cast<IQuestable*>(made)) IncreaseProgress(count);
    });
}

void SmeltQuest::OnEnd() { counting.Clear(); }

bool SmeltQuest::CheckQuestValid(IQuestable* checkType) const {
    auto* item = dynamic_cast<ItemScriptableObject*>(checkType);
    return item && CaveOpen(item->itemLocation);
}

std::string SmeltQuest::GetIcon() const {
    ItemScriptableObject* i = ItemType();
    return i ? i->itemSprite : std::string();
}

std::string SmeltQuest::GetDesc() const {
    ItemScriptableObject* i = ItemType();
    int target = Target();
    // A target of 1 takes the singular name and 2 or more the plural; without an item the name
    // stays empty.
    std::string what = !i ? std::string() : target < 2 ? i->ItemName() : i->ItemNamePlural();
    return engine::Localization::Format(QuestDesc(), {std::to_string(target), what});
}

QUELMIRE_REGISTER_ASSET(SmeltQuest)

}  // namespace game
