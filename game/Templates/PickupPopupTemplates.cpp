/*
 * Builds the pickup row, an icon beside a count, and the list that shows such rows. AddList
 * registers the row template before it looks it up by name, so callers need no separate
 * registration step.
 */
#include "game/Templates/PickupPopupTemplates.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/Templates/TemplateRegistry.h"
#include "game/UI/ItemPopup.h"
#include "game/UI/ItemPopupManager.h"

namespace game {

// The visible parts hang under "Visual", which is handed over as popupTransform, so they can move
// without shifting the root that the list's layout places.
void PickupPopupTemplates::BuildItemPopup(engine::GameObject& root) {
    auto* rect = engine::RectTransform::Ensure(&root);
    rect->sizeDelta = {180, 48};
    auto* group = root.AddComponent<engine::CanvasGroup>();
    engine::GameObject* visual = engine::GameObject::Create("Visual", root.transform());
    auto* visualRect = engine::RectTransform::Ensure(visual);
    visualRect->sizeDelta = {180, 48};
    auto* background = visual->AddComponent<engine::Image>();
    background->sprite = "UISprite";
    engine::GameObject* icon = engine::GameObject::Create("Icon", visual->transform());
    auto* iconRect = engine::RectTransform::Ensure(icon);
    iconRect->sizeDelta = {40, 40};
    // With centred pivots the icon spans x -80 to -40 and the count -30 to 80, which leaves a gap
    // of 10 inside the row's -90 to 90.
    iconRect->SetAnchoredPosition({-60, 0});
    auto* image = icon->AddComponent<engine::Image>();
    engine::GameObject* label = engine::GameObject::Create("Count", visual->transform());
    auto* labelRect = engine::RectTransform::Ensure(label);
    labelRect->sizeDelta = {110, 40};
    labelRect->SetAnchoredPosition({25, 0});
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 28;
    text->alignment = engine::Text::Align::Left;
    auto* popup = root.AddComponent<ItemPopup>();
    popup->rect = rect;
    popup->sprite = image;
    popup->text = text;
    popup->popupTransform = visual;
    popup->canvasGroup = group;
    popup->background = background;
}

void PickupPopupTemplates::Register() {
    // The check makes repeated calls harmless, which matters because AddList calls this each time.
    if (!TemplateRegistry::Has(ItemPopupRow)) TemplateRegistry::Register(engine::Template{ItemPopupRow, &BuildItemPopup});
}

ItemPopupManager* PickupPopupTemplates::AddList(engine::GameObject& canvas, Inventory* inventory) {
    Register();
    engine::GameObject* list = engine::GameObject::Create("Pickups", canvas.transform());
    // Kept inactive while it is built, so the manager does not start before its template,
    // inventory and layout are set; the last step activates it.
    list->SetActive(false);
    auto* rect = engine::RectTransform::Ensure(list);
    rect->anchorMin = rect->anchorMax = {1, 0.5f};
    // The top right corner is pinned to the middle of the right edge, so the list's 400 units
    // reach downwards from there.
    rect->pivot = {1, 1};
    rect->sizeDelta = {200, 400};
    auto* layout = list->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 6;
    auto* manager = list->AddComponent<ItemPopupManager>();
    manager->itemPopup = TemplateRegistry::Find(ItemPopupRow);
    manager->playerInventory = inventory;
    manager->managerTransform = list->transform();
    manager->layoutGroup = layout;
    list->SetActive(true);
    return manager;
}

}  // namespace game
