#pragma once
// One pickup row of the HUD: the item's icon and "+count" on a rarity
// background, sliding or popping in, handed back to its list once expired.
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace game {

class ItemPopupManager;
class ItemScriptableObject;

class ItemPopup : public engine::Behaviour {
public:
    engine::Handle<engine::RectTransform> rect;
    engine::Handle<engine::Image> sprite;
    engine::Handle<engine::Text> text;
    engine::Handle<engine::GameObject> popupTransform;
    engine::Handle<engine::CanvasGroup> canvasGroup;
    engine::Handle<engine::Image> background;
    engine::Handle<ItemPopupManager> manager;
    float lifetime = 0;
    bool active = false;

    const std::string& CurrentItem() const { return currentItem; }
    int Count() const { return count; }

    void Spawn(ItemPopupManager* owner, const ItemScriptableObject& item, int amount);
    void UpdateCount(int amount);
    void Update() override;

private:
    void ShowCount();
    void KillTweens();
    std::string currentItem;
    int count = 0;
    engine::Tween moveTween, fadeTween, scaleTween, shakeTween;
};

}  // namespace game
