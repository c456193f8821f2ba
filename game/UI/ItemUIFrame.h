#pragma once
// An item slot of the camp's screens: the item's icon and a count, either
// the player's holdings or a count of its own (a price, a yield). Clickable
// slots scale on press and on selection and report one click per frame.
#include <functional>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "game/Variables/IntVariable.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class AudioEventSO;
class Inventory;
class IntVariable;
class ItemScriptableObject;

class ItemUIFrame : public engine::Behaviour,
                    public engine::IPointerClickHandler,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::ISelectHandler,
                    public engine::IDeselectHandler {
public:
    engine::Handle<engine::Image> itemIcon;
    engine::Handle<engine::Text> itemCountText;
    engine::Handle<engine::Image> rarityBackground;  // optional
    ItemScriptableObject* item = nullptr;
    Inventory* playerInventory = nullptr;
    AudioEventSO* buttonIn = nullptr;   // optional
    AudioEventSO* buttonOut = nullptr;  // optional
    engine::Color countColor = engine::Color::white();
    bool Clickable = false;
    bool scaleOnClick = false;
    float scaleAmount = 1.1f;
    float scaleInTime = 0.2f;
    float scaleOutTime = 0.25f;
    bool blackoutIf0 = true;
    bool UseCustomCount = false;
    bool ColorIfHasItem = false;
    bool DisplayMinimum = false;
    int minimumCount = 1;
    bool UseSmeltingCost = false;
    IntVariable* ItemCount = nullptr;
    bool ShowRarity = false;
    bool PrefixX = false;
    ItemScriptableObject* emptyIcon = nullptr;
    engine::Event<ItemScriptableObject*> OnClick;

    ~ItemUIFrame() override;

    engine::Image* GetIcon() const { return itemIcon.Get(); }
    // The item's smelting cost when the slot uses it, else minimumCount.
    int MinimumCount() const;

    virtual void SetupFrame();
    void Refresh() { SetupFrame(); }
    int GetCount(const ItemScriptableObject* of) const;
    // Custom count: adds to it. Inventory item: through the inventory's own
    // add and remove, so its listeners hear it. "coin": collected from the
    // icon so the coins fly to the counter.
    void AdjustItemCount(int amount);
    void SetItemCount(int amount);
    // Switches to a count of its own; a null `newCount` gets a fresh one
    // that the frame keeps.
    void UseNewCustomCount(IntVariable* newCount, int startCount);
    void Empty();
    void SetScaleData(bool scale, float amount, float inTime, float outTime);
    void OnClicked();

    void OnPointerClick(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnSelect(engine::BaseEventData& e) override;
    void OnDeselect(engine::BaseEventData& e) override;

    void Start() override { SetupFrame(); }
    void LateUpdate() override { frameClicked = false; }
    void OnDestroy() override;

    bool frameClicked = false, pointerDown = false, selected = false;

private:
    void ScaleIn();
    void ScaleOut();
    std::unique_ptr<IntVariable> ownedCount;
    engine::Tween scaleTween;
};

}  // namespace game
