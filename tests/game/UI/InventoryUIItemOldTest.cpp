/*
 * Checks an inventory row that is given an item and a count: above zero it shows the item's name,
 * the count and the active colour, otherwise question marks, no count and the inactive colour. Set
 * redraws the whole row, while UpdateCount changes the count alone. The last part relies on the
 * state left by the final table case.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/UI/InventoryUIItemOld.h"
#include "support/TestWorld.h"

using namespace game;

namespace {

class InventoryUIItemOldTest : public testing_support::TestWorld {};

TEST_F(InventoryUIItemOldTest, ARowShowsAHeldItemAndQuestionMarksForOneNotHeld) {
    LoadGameContent();
    auto* item = engine::AssetRegistry::Get().Find<ItemScriptableObject>("Item CopperOre");
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->ItemName(), "???");
    engine::GameObject* go = engine::GameObject::Create("Row");
    auto* row = go->AddComponent<InventoryUIItemOld>();
    row->itemImage = go->AddComponent<engine::Image>();
    row->itemName = engine::GameObject::Create("Name", go->transform())->AddComponent<engine::Text>();
    row->itemCount = engine::GameObject::Create("Count", go->transform())->AddComponent<engine::Text>();
    row->active = {1, 1, 1, 1};
    row->inactive = {0.2f, 0.2f, 0.2f, 1};
    struct Case {
        int count;
        bool held;
        const char* shownCount;
    } cases[] = {{5, true, "5"}, {1, true, "1"}, {0, false, ""}, {-3, false, ""}};
    for (auto& c : cases) {
        row->Set(item, c.count);
        // Zero and negative counts draw alike, yet -3 is returned as it was given, not clamped to
        // 0.
        EXPECT_EQ(row->CurrentCount(), c.count);
        EXPECT_EQ(row->itemImage->sprite, item->ItemSprite());
        EXPECT_EQ(row->itemImage->color, c.held ? row->active : row->inactive) << c.count;
        EXPECT_EQ(row->itemName->text, c.held ? item->ItemName() : "???") << c.count;
        EXPECT_EQ(row->itemCount->text, c.shownCount) << c.count;
    }
    // A count update writes the count alone.
    row->UpdateCount(12);
    EXPECT_EQ(row->CurrentCount(), 12);
    EXPECT_EQ(row->itemCount->text, "12");
    // Still the look of the -3 case, although the count is now 12.
    EXPECT_EQ(row->itemName->text, "???");
    EXPECT_EQ(row->itemImage->color, row->inactive);
}

}  // namespace
