/*
 * Fills the item page and drives the outline of its icon. SetItem writes sprite, texts, rarity
 * colour and cave markers, then displays the popup; the outline's alpha is left to OpenPopup and
 * ClosePopup. Both properties live on the icon's own material, and LateUpdate copies them to
 * outlineImage.
 */
#include "game/UI/InfoPopup.h"

#include "engine/material/Material.h"
#include "engine/scene/GameObject.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LootManager.h"
#include "game/UI/Popup.h"

namespace game {

namespace {
// Maps a cave to its bit and tests it in the set. A set of 5 (1 + 4) holds Default and Jungle,
// while Frozen gives 5 & 8 = 0.
bool HasFlag(LevelManager::CaveVariantsMultiple set, LevelManager::CaveVariants cave) {
    int bit = 0;
    switch (cave) {
        case LevelManager::CaveVariants::Default: bit = 1; break;
        case LevelManager::CaveVariants::Dungeon: bit = 2; break;
        case LevelManager::CaveVariants::Jungle: bit = 4; break;
        case LevelManager::CaveVariants::Frozen: bit = 8; break;
        case LevelManager::CaveVariants::Lava: bit = 16; break;
        default: return false;  // All and None have no flag
    }
    return (static_cast<int>(set) & bit) != 0;
}
}  // namespace

void InfoPopup::Awake() { SetOutlineAlpha(0); }

float InfoPopup::OutlineAlpha() const { return itemIcon ? itemIcon->ownMaterial().GetFloat(OUTLINE_ALPHA) : 0; }

void InfoPopup::SetOutlineAlpha(float a) {
    if (itemIcon) itemIcon->ownMaterial().SetFloat(OUTLINE_ALPHA, a);
}

void InfoPopup::LateUpdate() {
    if (!outlineImage || !itemIcon) return;
    engine::Material& m = itemIcon->ownMaterial();
    engine::Color c = m.GetColor(OUTLINE_COLOR);
    // The alpha comes from its own property, so the rarity colour can be replaced without
    // disturbing a fade.
    c.a = m.GetFloat(OUTLINE_ALPHA);
    outlineImage->color = c;
}

void InfoPopup::OpenPopup() {
    // A close still fading the outline must not fade it out over the new page.
    if (closeTween.IsActive()) closeTween.Kill();
    SetOutlineAlpha(1);
}

void InfoPopup::ClosePopup() {
    if (!itemIcon) return;
    if (closeTween.IsActive()) closeTween.Kill();
    engine::Handle<engine::Image> icon = itemIcon;
    // Ends 0.3 s after the call: 0.1 s of delay, then 0.2 s of fade. The tween is not linked to an
    // object, so both callbacks check the icon handle themselves.
    closeTween = engine::Tweens::To<float>([icon] { return icon ? icon->ownMaterial().GetFloat(OUTLINE_ALPHA) : 0.0f; },
                                    [icon](float v) { if (icon) icon->ownMaterial().SetFloat(OUTLINE_ALPHA, v); }, 0.0f, 0.2f)
                     .SetDelay(0.1f);
}

void InfoPopup::SetItem(ItemScriptableObject* item) {
    if (!item) return;
    if (itemIcon) itemIcon->sprite = item->itemSprite;
    // Coins count as known without an inventory entry. For other items the entry alone is enough,
    // whatever its count.
    bool known = item->itemId == "coin";
    if (playerInventory && playerInventory->InventoryDictionary.find(item->itemId) != playerInventory->InventoryDictionary.end())
        known = true;
    if (itemIcon) itemIcon->color = known ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
    if (itemName) itemName->text = known ? item->ItemName() : "??";
    if (itemDesc) {
        // Unknown ingots show the locked hint if one is set; other unknown items get question
        // marks.
        bool ingot = (static_cast<int>(item->Attributes()) & static_cast<int>(ItemScriptableObject::ItemAttributes::IsIngot)) != 0;
        itemDesc->text = known ? item->ItemDesc() : (ingot && !ingotLockedDesc.IsEmpty() ? ingotLockedDesc.Get() : "???");
    }
    if (LootManager* lm = LootManager::Instance(); lm && itemIcon)
        itemIcon->ownMaterial().SetColor(OUTLINE_COLOR, lm->GetRarityColor(item->itemRarity));
    using CV = LevelManager::CaveVariants;
    for (auto& [cave, marker] : itemLocations) {
        if (!marker) continue;
        bool shown;
        // multipleLocations selects the flag set, otherwise the single itemLocation is used. With
        // itemLocation All, every marker shows except None's.
        if (item->multipleLocations) shown = cave != CV::None && HasFlag(item->itemLocations, cave);
        // An item of no cave shows the None marker alone (every marker is walked).
        else if (item->itemLocation == CV::None) shown = cave == CV::None;
        else shown = cave != CV::None && (cave == item->itemLocation || item->itemLocation == CV::All);
        marker->SetActive(shown);
    }
    if (popup) popup->Display();
}

}  // namespace game
