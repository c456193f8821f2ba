/*
 * Fills the summary popup from the run totals kept by LevelManager and rebuilds its item list from
 * scratch at every display. Collected ids are resolved to items, sorted by rarity and turned into
 * one frame each under the list's origin. A click on a frame comes back through its subscription
 * to ClickItem, which raises the item info event. The subscriptions live as long as the frames on
 * show and are dropped before the next rebuild.
 */
#include "game/Camp/SummaryScreen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/Events/ItemGameEvent.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LevelManager.h"
#include "game/Managers/LootManager.h"
#include "game/Misc/NumberUtility.h"
#include "game/UI/ItemUIFrame.h"
#include "game/UI/Popup.h"
#include "game/Variables/IntVariable.h"

namespace game {

void SummaryScreen::DisplaySummary() {
    if (popup) popup->Display();
    if (floorText)
        floorText->text = floorFormat.Get({"<b>" + std::to_string(floorCount ? floorCount->Value() : 0) + "</b>"});
    if (coinText) coinText->text = "+" + NumberUtility::FormatNumber(static_cast<float>(LevelManager::CoinsCollected));

    frameClicks.clear();
    if (engine::Transform* origin = itemsOrigin.Get())
        for (int i = origin->childCount() - 1; i >= 0; --i) {
            // The loop runs from the last child down because detaching shortens the child list;
            // counting up would skip every second one. Detaching and deactivating take the old
            // frame out of the layout even if its destruction comes later.
            engine::GameObject* old = origin->GetChild(i)->gameObject();
            old->transform()->SetParent(nullptr, false);
            old->SetActive(false);
            engine::Destroy(old);
        }

    // Rarest first; equal rarities keep the order they were found in.
    struct Found {
        ItemScriptableObject* item;
        int count;
    };
    std::vector<Found> found;
    for (const auto& [id, count] : LevelManager::ItemsCollected) {
        ItemScriptableObject* item = LootManager::GetItemScriptableObject(id);
        // An id with no item behind it must stop here, since the sort below reads the rarity of
        // every entry.
        if (!item) {
            engine::Log::Warning("The run summary skips an item it does not know: '" + id + "'");
            continue;
        }
        found.push_back({item, count});
    }
    // Compares the rarity enum by its number, highest first. Rarities 1, 3, 1 become 3, 1, 1, with
    // the two 1s still in their original order.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return static_cast<int>(a.item->ItemRarity()) > static_cast<int>(b.item->ItemRarity());
    });
    // The texts are set and the old frames cleared by now, so without a template or an origin the
    // popup still opens, with no items.
    if (!itemFrame || !itemsOrigin) return;
    // The click handlers hold this handle instead of a bare pointer, so a click that arrives after
    // the screen is gone does nothing.
    engine::Handle<SummaryScreen> self(this);
    bool first = true;
    for (const Found& f : found) {
        engine::GameObject* go = engine::World::Get().Instantiate(*itemFrame, itemsOrigin.Get());
        auto* frame = go->GetComponent<ItemUIFrame>();
        if (!frame) continue;
        frame->item = f.item;
        frame->ShowRarity = true;
        frame->UseNewCustomCount(nullptr, f.count);
        frame->Refresh();
        // The subscription is stored because it governs how long the handler stays connected;
        // clearing frameClicks disconnects them all.
        frameClicks.push_back(frame->OnClick.Subscribe([self](ItemScriptableObject* item) {
            if (self) self->ClickItem(item);
        }));
        // The first frame made holds the rarest item. Moving up from the accept button is pointed
        // at it explicitly, which links the button to the list for keyboard and gamepad.
        if (first) {
            first = false;
            auto* button = go->GetComponent<engine::Button>();
            if (acceptButton && button) {
                acceptButton->navigation.mode = engine::Navigation::Mode::Explicit;
                acceptButton->navigation.selectOnUp = button;
            }
        }
    }
}

void SummaryScreen::ClickItem(ItemScriptableObject* item) {
    if (showItemInfo) showItemInfo->Raise(item);
}

}  // namespace game
