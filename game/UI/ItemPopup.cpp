/*
 * Runs one pickup row from entrance to expiry. Spawn resets the row, fills it and picks an
 * entrance by rarity; Update then ages it and hands it to the manager after popupDuration. The
 * tweens act on popupTransform and canvasGroup, leaving rect alone.
 */
#include "game/UI/ItemPopup.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UITweens.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LootManager.h"
#include "game/UI/ItemPopupManager.h"

namespace game {

void ItemPopup::ShowCount() {
    if (text) text->SetText("+" + std::to_string(count));
}

void ItemPopup::KillTweens() {
    for (engine::Tween* t : {&moveTween, &fadeTween, &scaleTween, &shakeTween})
        if (t->IsActive()) t->Kill();
}

void ItemPopup::Spawn(ItemPopupManager* owner, const ItemScriptableObject& item, int amount) {
    // Stops an earlier entrance first, since its tweens would go on writing the values reset
    // below.
    KillTweens();
    lifetime = 0;
    if (canvasGroup) canvasGroup->alpha = 1;
    manager = owner;
    count = amount;
    if (sprite) sprite->sprite = item.itemSprite;
    ShowCount();
    if (background)
        if (LootManager* loot = LootManager::Instance()) background->color = loot->GetRarityColor(item.itemRarity);
    currentItem = item.itemId;
    // Without an owner the entrance has no length, and Update never expires the row because it
    // needs a manager.
    const float spawnDuration = owner ? owner->spawnDuration : 0;
    const float specialDuration = owner ? owner->specialSpawnDuration : 0;
    engine::Transform* visual = popupTransform ? popupTransform->transform() : nullptr;
    using R = ItemScriptableObject::ItemRarities;
    // Relies on the rarities being declared in ascending order: Rare and below slide in, those
    // above pop in.
    if (item.itemRarity <= R::Rare) {
        if (visual) {
            visual->localPosition = {owner ? owner->spawnDistance : 0, 0, 0};
            moveTween = engine::Tweens::LocalMove(visual, {0, 0, 0}, spawnDuration).SetEase(engine::Ease::OutCubic).SetLink(gameObject());
        }
        if (canvasGroup) {
            canvasGroup->alpha = 0;
            fadeTween = engine::UITweens::Fade(canvasGroup.Get(), 1, spawnDuration).SetLink(gameObject());
        }
    } else {
        if (canvasGroup) {
            canvasGroup->alpha = 0;
            fadeTween = engine::UITweens::Fade(canvasGroup.Get(), 1, specialDuration * 0.5f).SetLink(gameObject());
        }
        if (visual) {
            visual->localPosition = {0, 0, 0};
            visual->localScale = {4, 4, 4};
            scaleTween = engine::Tweens::Scale(visual, engine::Vector3{1, 1, 1}, specialDuration)
                             .SetEase(engine::Ease::OutBack)
                             .SetLink(gameObject());
            // Starts as the fade ends. With a specialDuration of 0.6, the fade is done and the
            // shake begins at 0.3 s, while the scale settles at 0.6 s.
            shakeTween = engine::Tweens::ShakePosition(visual, 0.75f, {5, 5, 5}, 75)
                             .SetDelay(specialDuration * 0.5f)
                             .SetLink(gameObject());
        }
    }
    active = true;
}

// Adds to the shown amount, so +2 followed by 3 reads +5. The lifetime is not restarted.
void ItemPopup::UpdateCount(int amount) {
    count += amount;
    ShowCount();
}

void ItemPopup::Update() {
    lifetime += engine::Time::deltaTime;
    if (active && manager && lifetime > manager->popupDuration) manager->RemovePopup(this);
}

}  // namespace game
