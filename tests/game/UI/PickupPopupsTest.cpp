// Pickup rows: merging repeats, the length cap, the removal scroll and its
// speed-up, the entrances; and the floating text over a tile.
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Templates/CaveTemplates.h"
#include "game/Templates/PickupPopupTemplates.h"
#include "game/Templates/TemplateRegistry.h"
#include "game/UI/ItemPopup.h"
#include "game/UI/ItemPopupManager.h"
#include "game/UI/TextPopup.h"
#include "support/TestWorld.h"

namespace {

using game::ItemPopup;
using game::ItemScriptableObject;

// Holds a pickup list fed by an inventory, plus eight Common items to show in it. The items are
// owned here through unique_ptr, and the tests hand out raw pointers to them, so they have to stay
// in the vector while rows may refer to them.
class PickupPopupsTest : public testing_support::TestWorld {
protected:
    PickupPopupsTest() {
        auto* canvas = engine::GameObject::Create("HUD");
        canvas->AddComponent<engine::Canvas>();
        list = game::PickupPopupTemplates::AddList(*canvas, &inventory);
        // The timings in the tests follow from these three values: with a life of 4 s a quarter is
        // 1 s and three quarters is 3 s, and a removal takes twice 0.25 s.
        list->popupDuration = 4;
        list->removeDuration = 0.25f;
        list->maxPopups = 3;
        for (int i = 0; i < 8; ++i) {
            auto item = std::make_unique<ItemScriptableObject>();
            item->itemId = "item" + std::to_string(i);
            item->itemRarity = ItemScriptableObject::ItemRarities::Common;
            items.push_back(std::move(item));
        }
        Step();
    }
    ItemScriptableObject* Item(int i) { return items[static_cast<size_t>(i)].get(); }
    // A row being removed loses its active flag at once but stays in activePopups until the scroll
    // ends, so this count can be lower than the size of the list.
    size_t Active() const {
        size_t n = 0;
        for (ItemPopup* p : list->activePopups) n += p->active;
        return n;
    }

    game::Inventory inventory;
    game::ItemPopupManager* list = nullptr;
    std::vector<std::unique_ptr<ItemScriptableObject>> items;
};

TEST_F(PickupPopupsTest, ARepeatMergesIntoAYoungRowOnly) {
    struct Case {
        float ageBeforeRepeat;
        size_t rows;
        int firstCount;
    };
    // Life 4 s: merging stops past 3 s (75 %).
    const Case cases[] = {{1, 1, 5}, {2.9f, 1, 5}, {3.1f, 2, 2}};
    for (const Case& c : cases) {
        // The list is emptied first, so that a row left from the previous case cannot take the
        // merge. At 2.9 s the counts join to 2 + 3 = 5; at 3.1 s a second row appears and the
        // first keeps 2.
        list->activePopups.clear();
        list->NewPopup(Item(0), 2);
        StepSeconds(c.ageBeforeRepeat);
        list->NewPopup(Item(0), 3);
        ASSERT_EQ(list->activePopups.size(), c.rows) << c.ageBeforeRepeat;
        EXPECT_EQ(list->activePopups[0]->Count(), c.firstCount) << c.ageBeforeRepeat;
        EXPECT_EQ(list->activePopups[0]->text->text, "+" + std::to_string(c.firstCount));
    }
}

TEST_F(PickupPopupsTest, TheCapPushesOutOnlyARowPastAQuarterOfItsLife) {
    for (int i = 0; i < 3; ++i) list->NewPopup(Item(i), 1);
    // This is a fourth row against a cap of 3, but the others have age 0 and may not be pushed out
    // yet, so the cap gives way.
    list->NewPopup(Item(3), 1);
    EXPECT_EQ(Active(), 4u) << "every row is too young to go";
    // At 1.1 s the first four rows are past the 1 s quarter. The fifth one pushes out the row at
    // index 0, which gives 4 - 1 + 1 = 4 active.
    StepSeconds(1.1f);
    list->NewPopup(Item(4), 1);
    EXPECT_EQ(Active(), 4u) << "one row pushed out for the one added";
    EXPECT_FALSE(list->activePopups[0]->active);
}

TEST_F(PickupPopupsTest, OneRemovalHoldsThenSlidesOneRowThenSnapsBack) {
    list->NewPopup(Item(0), 1);
    list->NewPopup(Item(1), 1);
    const engine::Vector3 rest = list->managerTransform->localPosition;
    // One scroll step is the row's height plus the layout spacing. It is measured before the
    // removal, while the row is still laid out.
    const float row = list->activePopups[0]->rect->rect().height + list->layoutGroup->spacing;
    list->RemovePopup(list->activePopups[0]);
    // The timer covers two phases of removeDuration each, 0.25 s of holding and 0.25 s of sliding.
    EXPECT_FLOAT_EQ(list->removeTimer, 0.5f);
    StepSeconds(0.25f);
    EXPECT_NEAR(list->managerTransform->localPosition.y, rest.y, 1e-4f) << "holds for one removeDuration";
    StepSeconds(0.125f);
    EXPECT_NEAR(list->managerTransform->localPosition.y, rest.y + row * 0.5f, 1e-3f) << "half-way up";
    // This passes the 0.5 s mark. The row leaves the list and the container returns to its rest
    // position in the same move, so the remaining row does not appear to jump.
    StepSeconds(0.2f);
    EXPECT_EQ(list->activePopups.size(), 1u);
    EXPECT_EQ(list->managerTransform->localPosition, rest);
}

TEST_F(PickupPopupsTest, LongListsScrollUpToTenTimesFaster) {
    struct Case {
        int entries;
        float speed;
    };
    // Up to 5 entries the speed is 1, and from 10 on it is 10, with a straight line between: 7
    // entries give 1 + 9 * (7 - 5) / 5 = 4.6.
    const Case cases[] = {{0, 1}, {5, 1}, {7, 4.6f}, {10, 10}, {14, 10}};
    for (const Case& c : cases) {
        list->activePopups.clear();
        list->popupDuration = 100;
        for (int i = 0; i < c.entries; ++i) {
            // A combine share of zero keeps the same item from merging, so every call adds a row
            // of its own.
            list->popupCombinePercent = 0;
            list->NewPopup(Item(0), 1);
        }
        // Forces the exact entry count for the case. With 0 entries nothing is added, so the
        // nullptr filler never enters the list.
        list->activePopups.resize(static_cast<size_t>(c.entries), list->activePopups.empty() ? nullptr : list->activePopups[0]);
        EXPECT_NEAR(list->GetSpeedMultiplier(), c.speed, 1e-4f) << c.entries;
    }
    list->activePopups.clear();
}

TEST_F(PickupPopupsTest, WithoutAScrollTimeRowsGoAtOnceAndUnknownItemsMakeNoRow) {
    list->removeDuration = 0;
    list->NewPopup(nullptr, 3);
    EXPECT_TRUE(list->activePopups.empty());
    list->NewPopup(Item(0), 1);
    list->RemovePopup(list->activePopups[0]);
    EXPECT_TRUE(list->activePopups.empty());
}

TEST_F(PickupPopupsTest, RareRowsSlideInAndEpicRowsPopAtFourTimesTheirSize) {
    // Item 0 keeps the Common rarity from the fixture and its row still slides in from
    // spawnDistance; only item 1 is raised to Epic. Both arrive through the inventory's event
    // instead of NewPopup, which also checks that the list listens to it.
    Item(1)->itemRarity = ItemScriptableObject::ItemRarities::Epic;
    inventory.OnAddItem.Invoke(Item(0), 1);
    inventory.OnAddItem.Invoke(Item(1), 1);
    ASSERT_EQ(list->activePopups.size(), 2u);
    engine::Transform* rare = list->activePopups[0]->popupTransform->transform();
    engine::Transform* epic = list->activePopups[1]->popupTransform->transform();
    EXPECT_FLOAT_EQ(rare->localPosition.x, list->spawnDistance);
    EXPECT_FLOAT_EQ(epic->localScale.x, 4);
    StepSeconds(list->specialSpawnDuration + 0.8f);
    EXPECT_NEAR(rare->localPosition.x, 0, 1e-3f);
    EXPECT_NEAR(epic->localScale.x, 1, 1e-3f);
}

TEST_F(PickupPopupsTest, FloatingTextRisesFadesAndGoes) {
    // The template has to be registered before Find, whose result is dereferenced straight away.
    game::CaveTemplates::Register();
    engine::GameObject* go =
        engine::World::Get().Instantiate(*game::TemplateRegistry::Find(game::CaveTemplates::TextPopup), {1, 1.5f, 2});
    auto* popup = go->GetComponent<game::TextPopup>();
    popup->Setup("Critical!", engine::Color{1, 0, 0, 1});
    // The handle turns false once the object is destroyed. The raw pointers go and popup must not
    // be used after that point.
    engine::Handle<engine::GameObject> handle(go);
    EXPECT_EQ(popup->text->text, "Critical!");
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(popup->canvasGroup->alpha, 1);
    // The clock reaches 0.25 + 0.09375 = 0.34375 s, just after the fade starts; 0.25 s later the
    // object is gone.
    StepSeconds(0.09375f);
    EXPECT_LT(popup->canvasGroup->alpha, 1) << "fading from 0.3 s";
    EXPECT_GT(go->transform()->position().y, 1.5f);
    StepSeconds(0.25f);
    EXPECT_FALSE(handle);
}

}  // namespace
