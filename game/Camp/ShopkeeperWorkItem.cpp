/*
 * Shows a random item from a pool that Start fills from the loot list, and fades it out through
 * one float on the sprite's material. Play undoes what Stop and Fade leave behind: it enables the
 * components again, ends a running fade and puts the alpha back to 1 before it picks a sprite. The
 * fade is the one piece of work that runs on between calls, so whatever sets the alpha has to stop
 * it first.
 */
#include "game/Camp/ShopkeeperWorkItem.h"

#include "engine/core/Random.h"
#include "engine/material/Material.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LootManager.h"

namespace game {

engine::Material* ShopkeeperWorkItem::MaterialInstance() {
    return spriteRenderer ? &spriteRenderer->material() : nullptr;
}

void ShopkeeperWorkItem::Start() {
    itemPool.clear();
    // The pool is a snapshot of the list at this moment. Null entries and items marked ShopExclude
    // are left out here, so ChangeSprite can use an entry without checking it.
    for (ItemScriptableObject* item : LootManager::allItems)
        if (item && !item->HasAttribute(ItemScriptableObject::ItemAttributes::ShopExclude)) itemPool.push_back(item);
}

void ShopkeeperWorkItem::Play() {
    if (spriteRenderer) {
        spriteRenderer->SetEnabled(true);
        spriteRenderer->color = engine::Color::white();
    }
    if (animationComponent) animationComponent->SetEnabled(true);
    // A fade still running would write its own alpha at its next step and undo the 1 set below.
    fadeTween.Kill(false);
    if (engine::Material* m = MaterialInstance()) m->SetFloat(OVERRIDE_ALPHA, 1);
    ChangeSprite();
}

void ShopkeeperWorkItem::ChangeSprite() {
    if (itemPool.empty() || !spriteRenderer) return;
    // The pool's size is passed as the upper bound, which relies on Range leaving that bound out:
    // three items give the indices 0 to 2. The same item can come up twice in a row.
    ItemScriptableObject* item = itemPool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(itemPool.size())))];
    spriteRenderer->sprite = item->ItemSprite();
}

void ShopkeeperWorkItem::Stop() {
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
    if (animationComponent) animationComponent->SetEnabled(false);
}

void ShopkeeperWorkItem::Fade() {
    engine::Material* m = MaterialInstance();
    if (!m) return;
    fadeTween.Kill(false);
    // Starts from the present alpha instead of 1, so a second call halfway, at 0.4 for example,
    // goes on from 0.4 without a jump.
    fadeTween = engine::Tweens::Float(m->GetFloat(OVERRIDE_ALPHA), 0, fadeOutDuration,
                                      [this](float a) {
                                          // The material is looked up again at each step, because
                                          // the renderer may be gone before the fade ends.
                                          if (engine::Material* mat = MaterialInstance()) mat->SetFloat(OVERRIDE_ALPHA, a);
                                      })
                    .SetEase(engine::Ease::OutQuad)
                    .SetLink(this);
}

}  // namespace game
