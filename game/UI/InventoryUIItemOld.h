#pragma once
// A plain inventory row: icon, name and count, dimmed with question marks
// for an item not held.
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"

namespace game {

class ItemScriptableObject;

class InventoryUIItemOld : public engine::Behaviour {
public:
    engine::Handle<engine::Image> itemImage;
    engine::Handle<engine::Text> itemCount, itemName;
    engine::Color active = engine::Color::white();
    engine::Color inactive{0, 0, 0, 1};

    int CurrentCount() const { return currentCount; }
    void Set(ItemScriptableObject* item, int count);
    void UpdateCount(int count);

private:
    int currentCount = 0;
};

}  // namespace game
