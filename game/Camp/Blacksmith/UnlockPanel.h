#pragma once
// The camp's purchase panel for one unlockable: icon, name, description, a
// preview of the next level, one cost row per price component, the buy
// button and the pin toggle. Buying plays the reveal first; the reveal's end
// pays and grants.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
class Toggle;
class Transform;
struct Template;
}  // namespace engine

namespace game {

class GameData;
class Inventory;
class ItemScriptableObject;
class ItemUICost;
class NewGridLayoutGroup;
class Popup;
class UnlockableSO;
class UpgradeAnimationGameEvent;

class UnlockPanel : public engine::Behaviour {
public:
    UnlockableSO* unlockable = nullptr;
    engine::Handle<Popup> popup;
    Inventory* playerInventory = nullptr;
    GameData* gameData = nullptr;
    UpgradeAnimationGameEvent* triggerUpgradeAnimation = nullptr;
    engine::Handle<engine::Image> unlockIcon;
    engine::Handle<engine::CanvasGroup> effects;
    engine::Handle<engine::Text> unlockTitle, unlockDesc, unlockPreviewText;
    std::string titleStyle = "<style=HeaderPrimary>";
    std::string bodyStyle = "<style=SubheaderPrimary>";
    std::string previewStyle = "<style=SubheaderPrimary>";
    engine::Color previewPreviousColor{0.8f, 0.3f, 0.3f, 1};
    engine::Color previewNextColor{0.3f, 0.8f, 0.3f, 1};
    std::string buyText = "Buy";
    std::string maxText = "Maxed";
    bool poolCosts = true;
    engine::Handle<engine::Transform> costParent;
    const engine::Template* costItemTemplate = nullptr;
    std::vector<engine::Handle<ItemUICost>> costItems;
    engine::Handle<engine::GameObject> maxedTextObject;
    engine::Handle<NewGridLayoutGroup> costLayoutGroup;
    int minItemsFirstRow = 3;
    int regularRowCount = 2;
    int firstRowPadding = 100;
    int initPadding = 0;
    engine::Handle<engine::Button> buyButton;
    engine::Handle<engine::Text> buyButtonText;
    bool popupOnBuy = true;
    std::function<void()> onBuyUnlock;
    engine::Handle<engine::Toggle> pinButton;
    // The pin toggle's configured response, held for the panel's life.
    engine::Subscription pinResponse;

    // After every purchase through any panel.
    static inline engine::Event<> OnBuyUnlockStatic;

    bool hasNewGridLayout() const { return static_cast<bool>(costLayoutGroup); }

    virtual void SetPanel();
    virtual void SetBuyButton();
    virtual void OnOpenUnlock() {}
    virtual void ShowUnlock(UnlockableSO* show, bool popupAnimation, const std::string& iconMaterial = {});
    virtual void BuyUnlockFinish();

    void HideUnlock();
    void BuyUnlock();
    void OnTogglePin(bool value);
    void DeletePool();
    bool IsUnlockAvailable() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // After paying and granting: the responses, the pin and the redraw.
    void FinishPurchase();
    void CreateNewCost(ItemScriptableObject* item, int cost);
    void LiveUpdate();

private:
    engine::Subscription inventoryChanged, coinsChanged;
};

}  // namespace game
