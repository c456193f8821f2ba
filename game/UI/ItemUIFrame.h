#pragma once
// An item slot of the camp's screens: the item's icon and a count, either
// the player's holdings or a count of its own (a price, a yield).
#include <memory>

#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/Variables/IntVariable.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class Inventory;
class IntVariable;
class ItemScriptableObject;

class ItemUIFrame : public engine::Behaviour {
public:
    engine::Handle<engine::Image> itemIcon;
    engine::Handle<engine::Text> itemCountText;
    ItemScriptableObject* item = nullptr;
    Inventory* playerInventory = nullptr;
    engine::Color countColor = engine::Color::white();
    bool blackoutIf0 = true;
    bool UseCustomCount = false;
    bool PrefixX = false;
    IntVariable* ItemCount = nullptr;
    ItemScriptableObject* emptyIcon = nullptr;

    ~ItemUIFrame() override;

    virtual void SetupFrame();
    void Refresh() { SetupFrame(); }
    int GetCount(const ItemScriptableObject* of) const;
    // Switches to a count of its own; a null `newCount` gets a fresh one
    // that the frame keeps.
    void UseNewCustomCount(IntVariable* newCount, int startCount);
    void Empty();

    void Start() override { SetupFrame(); }

private:
    std::unique_ptr<IntVariable> ownedCount;
};

}  // namespace game
