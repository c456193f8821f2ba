/*
 * Builds a tabbed information screen from code: one popup canvas holding item, effect and creature
 * grids, and a separate side canvas for each grid's detail page. Build makes each detail page
 * before its grid, because the grid or its listener needs the page's pointer or handle, then fills
 * the grid once its root and template are set. Items reach their page through an event channel,
 * while the effect list and the creature manager hold their page directly. Opening the popup and
 * changing tab run the same refresh over the three grids. AddToScene builds the screen as a root
 * and ties it to an optional button and an input variable.
 */
#include "game/Templates/InformationScreenTemplate.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/DeferAwakeScope.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "game/Effects/EffectsDatabase.h"
#include "game/Events/ItemGameEvent.h"
#include "game/Events/ItemGameEventListener.h"
#include "game/Input/InputTrigger.h"
#include "game/Loot/Inventory.h"
#include "game/UI/AlertIndicator.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/EffectPopup.h"
#include "game/UI/EffectsList.h"
#include "game/UI/EffectsListElement.h"
#include "game/UI/EnemyFrame.h"
#include "game/UI/EnemyFrameManager.h"
#include "game/UI/EnemyPopup.h"
#include "game/UI/InfoPopup.h"
#include "game/UI/InformationUIInitialiser.h"
#include "game/UI/InventoryItemUIFrame.h"
#include "game/UI/InventoryUI.h"
#include "game/UI/Popup.h"
#include "game/UI/Tab.h"
#include "game/UI/TabManager.h"
#include "game/UI/UIFactory.h"
#include "game/Variables/BoolVariable.h"

namespace game {

namespace {

using CV = LevelManager::CaveVariants;
// Array order is the left-to-right order of the labels on a page. CV::None is a real entry here,
// shown as "Nowhere", not an end marker.
const std::pair<CV, const char*> kMarkers[] = {{CV::Default, "Default"}, {CV::Dungeon, "Dungeon"}, {CV::Jungle, "Jungle"},
                                               {CV::Frozen, "Frozen"},   {CV::Lava, "Lava"},       {CV::None, "Nowhere"}};

// Columns are fixed, so the caller must pick a cell size and count that fit the width. The 12-unit
// gaps count too: 7 cells of 130 take 7 * 130 + 6 * 12 = 982 of the 1000 given. Rows grow with the
// number of children, and nothing here limits them to the height.
engine::GameObject* Grid(engine::Transform* parent, engine::Vector2 at, engine::Vector2 size, float cell, int columns) {
    auto* grid = UIFactory::Element("Grid", parent, at, size);
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
    layout->cellSize = {cell, cell};
    layout->spacing = {12, 12};
    layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = columns;
    return grid;
}

// The badge sits over a clickable frame, so its image is no raycast target; otherwise it would
// take the clicks that land on that corner.
AlertIndicator* Badge(engine::Transform* parent, engine::Vector2 at) {
    auto* img = UIFactory::Image("Badge", parent, at, {34, 34}, {1, 0.25f, 0.2f, 1}, "Circle");
    img->raycastTarget = false;
    auto* alert = img->gameObject()->AddComponent<AlertIndicator>();
    alert->image = img;
    alert->deactivateOnAwake = true;
    return alert;
}

// A page on its own canvas over the screen's right side.
Popup* SidePage(engine::Transform* parent, const std::string& name, int order, engine::Transform*& panelOut) {
    // The page gets its own canvas, so its sorting order is independent of the screen that opens
    // it. The panel comes back through panelOut because callers put their content on the panel,
    // while the page component goes on the canvas object that carries the Popup.
    engine::Canvas* canvas = UIFactory::ScreenCanvas(name, order, parent);
    auto* popup = canvas->gameObject()->AddComponent<Popup>();
    UIFactory::Group(canvas->gameObject(), 0);
    popup->moveSide = true;
    auto* panel = UIFactory::Image("Panel", canvas->transform(), {520, -50}, {620, 780}, {1, 1, 1, 1}, "Frame");
    popup->panelTransform = panel->transform();
    // The button's callback can outlive the popup, so it holds a handle and tests it rather than
    // keeping a raw pointer.
    engine::Handle<Popup> p(popup);
    ButtonResponse::On(UIFactory::Button("Close", panel->transform(), {230, 340}, "X", {90, 70}), [p] { if (p) p->Hide(); });
    panelOut = panel->transform();
    return popup;
}

// Works for any page type whose itemLocations accepts a cave and a GameObject pair, which lets the
// item and creature pages share it. The page keeps the label objects, so it can find the one that
// belongs to a cave.
template <class Page>
void Markers(engine::Transform* panel, Page* page, float y) {
    // Six labels at a step of 100 run from -250 to 250, centred on the panel. Each is 100 wide, so
    // the row spans -300 to 300 and just fits the 620-wide panel; a seventh marker would need a
    // smaller step.
    float x = -250;
    for (auto& [cave, name] : kMarkers) {
        auto* m = UIFactory::Label(std::string("Marker_") + name, panel, {x, y}, {100, 50}, name, 22);
        page->itemLocations.push_back({cave, m->gameObject()});
        x += 100;
    }
}

}  // namespace

InformationScreen InformationScreenTemplate::Build(engine::Transform* parent, int order) {
    // Components are added first and get their fields afterwards, so Awake is held back while this
    // scope lives. Without it, an Awake could run on a component whose references are still null.
    // The scope lasts until Build returns, so the fill calls below run inside it.
    engine::DeferAwakeScope defer;
    auto& reg = engine::AssetRegistry::Get();
    InformationScreen screen;
    Inventory* inventory = reg.Find<Inventory>("PlayerInventory");
    engine::Canvas* canvas = UIFactory::ScreenCanvas("InformationScreen", order, parent);
    auto* popup = canvas->gameObject()->AddComponent<Popup>();
    UIFactory::Group(canvas->gameObject(), 0);
    // Set on the main popup only; the side pages leave this flag at its default.
    popup->disableInputsWhenOpen = true;
    screen.popup = popup;
    auto* panel = UIFactory::Image("Panel", canvas->transform(), {0, 0}, {1760, 1000}, {1, 1, 1, 1}, "Panel");
    popup->panelTransform = panel->transform();
    auto* bar = UIFactory::Element("Tabs", panel->transform(), {-300, 430}, {1000, 80});
    screen.tabs = bar->AddComponent<TabManager>();
    engine::Handle<Popup> self(popup);
    ButtonResponse::On(UIFactory::Button("Back", panel->transform(), {740, 430}, "Back", {220, 80}), [self] { if (self) self->Hide(); });

    // Items, and an item's page.
    engine::GameObject* itemsPage = UIFactory::TabPage(panel->transform(), "Items", {0, -50}, {1600, 800});
    // The order of these pushes matters: the first tab in the list becomes the starting tab and
    // the first selection. The buttons are 260 wide at -300, 0 and 300, which leaves a gap of 40
    // between them.
    screen.tabs->tabList.push_back(UIFactory::TabButton(bar->transform(), itemsPage, "Items", -300, {260, 72}));
    engine::Transform* itemPanel = nullptr;
    // The side page is a sibling of the main canvas, not a child, and sorts five above it, so an
    // order of 100 gives 105. The effect and creature pages share that same order.
    Popup* itemPopup = SidePage(canvas->transform()->parent(), "ItemPage", order + 5, itemPanel);
    auto* info = itemPopup->gameObject()->AddComponent<InfoPopup>();
    info->popup = itemPopup;
    // Starts with zero alpha, so no outline shows until something gives it a colour.
    info->outlineImage = UIFactory::Image("Outline", itemPanel, {0, 200}, {260, 260}, {1, 1, 1, 0}, "UISprite");
    info->itemIcon = UIFactory::Image("Icon", itemPanel, {0, 200}, {220, 220}, {1, 1, 1, 1}, "Icon");
    info->itemName = UIFactory::Label("Name", itemPanel, {0, 40}, {580, 70}, "", 44);
    info->itemDesc = UIFactory::Label("Desc", itemPanel, {0, -90}, {560, 180}, "", 30);
    info->playerInventory = inventory;
    // A table name and a key, not display text; the wording comes from the "interface" table.
    info->ingotLockedDesc = {"interface", "codex-ingot-locked"};
    Markers(itemPanel, info, -300);
    // Popup knows nothing of the page it carries, so its open and close hooks pass the call on to
    // InfoPopup. Both capture a handle, since the hooks are stored and run later.
    itemPopup->OnOpenPopup = [i = engine::Handle<InfoPopup>(info)] { if (i) i->OpenPopup(); };
    itemPopup->OnClosePopup = [i = engine::Handle<InfoPopup>(info)] { if (i) i->ClosePopup(); };
    screen.itemPage = info;

    auto* inv = itemsPage->AddComponent<InventoryUI>();
    inv->playerInventory = inventory;
    inv->inventoryTransform = Grid(itemsPage->transform(), {-300, 0}, {1000, 760}, 130, 7)->transform();
    // Runs for each frame made from the template, not now. It captures the inventory pointer by
    // value, so the inventory asset must outlive the template.
    inv->itemObject = engine::Template{"ItemFrame", [inventory](engine::GameObject& root) {
        auto* rt = engine::RectTransform::Ensure(&root);
        rt->sizeDelta = {130, 130};
        root.AddComponent<engine::Image>()->sprite = "Frame";
        auto* button = root.AddComponent<engine::Button>();
        (void)button;
        auto* frame = root.AddComponent<InventoryItemUIFrame>();
        frame->playerInventory = inventory;
        frame->Clickable = true;
        frame->itemIcon = UIFactory::Image("Icon", root.transform(), {0, 8}, {90, 90}, {1, 1, 1, 1}, "Icon");
        frame->itemCountText = UIFactory::Label("Count", root.transform(), {20, -48}, {90, 36}, "", 26);
        frame->alertIndicator = Badge(root.transform(), {50, 50});
    }};
    // Comes after the inventory, the grid and the frame template are assigned, as filling the grid
    // depends on them.
    inv->DebugSetInventory();
    // The grid and the listener share one event asset. Raising it with an item leads to SetItem on
    // the item page, so the grid needs no pointer to that page. The listener lives on the items
    // page, not on the side page.
    auto* itemEvent = reg.Find<ItemGameEvent>("ShowItemInfo");
    inv->showItemInfo = itemEvent;
    auto* listener = itemsPage->AddComponent<ItemGameEventListener>();
    listener->Event = itemEvent;
    listener->Response = [i = engine::Handle<InfoPopup>(info)](ItemScriptableObject* item) { if (i) i->SetItem(item); };
    engine::Button* viewAll = UIFactory::Button("ViewAll", itemsPage->transform(), {560, -330}, "Seen them all", {380, 80});
    // The inventory UI gets the button itself as well as being its click target, so it can change
    // the button's state.
    inv->viewAll = viewAll;
    engine::Handle<InventoryUI> invH(inv);
    ButtonResponse::On(viewAll, [invH] { if (invH) invH->ViewAll(); });
    screen.inventory = inv;

    // Effects.
    engine::GameObject* effectsPage = UIFactory::TabPage(panel->transform(), "Effects", {0, -50}, {1600, 800});
    screen.tabs->tabList.push_back(UIFactory::TabButton(bar->transform(), effectsPage, "Effects", 0, {260, 72}));
    engine::Transform* effectPanel = nullptr;
    Popup* effectPopup = SidePage(canvas->transform()->parent(), "EffectPage", order + 5, effectPanel);
    auto* ep = effectPopup->gameObject()->AddComponent<EffectPopup>();
    ep->popup = effectPopup;
    ep->itemIcon = UIFactory::Image("ItemIcon", effectPanel, {-80, 200}, {140, 140}, {1, 1, 1, 1}, "Icon");
    ep->effectIcon = UIFactory::Image("EffectIcon", effectPanel, {120, 200}, {100, 100}, {1, 1, 1, 1}, "Icon");
    ep->effectName = UIFactory::Label("Name", effectPanel, {0, 40}, {580, 70}, "", 44);
    ep->effectDesc = UIFactory::Label("Desc", effectPanel, {0, -90}, {560, 180}, "", 30);
    ep->effectValue = UIFactory::Label("Value", effectPanel, {0, -250}, {560, 60}, "", 30);
    screen.effectPage = ep;
    auto* effects = effectsPage->AddComponent<EffectsList>();
    effects->popup = ep;
    // Placed at the same x as the side pages' panels, 520, so it fills the spot where an effect's
    // page appears. Its canvas group lets the list fade it.
    auto* placeholder = UIFactory::Label("Placeholder", effectsPage->transform(), {520, 0}, {560, 200}, "Choose an effect", 40);
    effects->defaultPanel = UIFactory::Group(placeholder->gameObject());
    effects->elementRoot = Grid(effectsPage->transform(), {-300, 0}, {1000, 760}, 120, 7)->transform();
    // A missing database leaves the list empty instead of failing, and entries without an effect
    // are skipped, so the list holds no null pointers.
    if (auto* db = reg.Find<EffectsDatabase>("EffectsDatabase"))
        for (auto& e : db->allEffects)
            if (e.effect) effects->allEffects.push_back(e.effect);
    engine::Handle<EffectsList> listH(effects);
    effects->elementTemplate = engine::Template{"EffectElement", [](engine::GameObject& root) {
        auto* rt = engine::RectTransform::Ensure(&root);
        rt->sizeDelta = {120, 120};
        root.AddComponent<engine::Image>()->sprite = "Frame";
        auto* button = root.AddComponent<engine::Button>();
        auto* element = root.AddComponent<EffectsListElement>();
        element->canvasGroup = UIFactory::Group(&root);
        element->icon = UIFactory::Image("Icon", root.transform(), {0, 0}, {90, 90}, {1, 1, 1, 1}, "Icon");
        element->alert = Badge(root.transform(), {46, 46});
        // The handle is made per element inside the template, so each button reports its own
        // element.
        engine::Handle<EffectsListElement> h(element);
        ButtonResponse::On(button, [h] { if (h) h->OnClick(); });
    }};
    // Needs the root, the effects and the template set above; effects added to allEffects later
    // are not covered by this call.
    effects->CreateList();
    screen.effects = effects;

    // Creatures.
    engine::GameObject* creaturesPage = UIFactory::TabPage(panel->transform(), "Creatures", {0, -50}, {1600, 800});
    screen.tabs->tabList.push_back(UIFactory::TabButton(bar->transform(), creaturesPage, "Creatures", 300, {260, 72}));
    engine::Transform* creaturePanel = nullptr;
    Popup* creaturePopup = SidePage(canvas->transform()->parent(), "CreaturePage", order + 5, creaturePanel);
    auto* cp = creaturePopup->gameObject()->AddComponent<EnemyPopup>();
    cp->popup = creaturePopup;
    cp->enemyIcon = UIFactory::Image("Icon", creaturePanel, {0, 220}, {200, 200}, {1, 1, 1, 1}, "Icon");
    // The preview's animator poses a renderer that is never drawn; the page shows its sprite.
    auto* preview = engine::GameObject::Create("Preview", creaturePanel);
    auto* previewSprite = preview->AddComponent<engine::SpriteRenderer>();
    previewSprite->SetEnabled(false);
    auto* animator = preview->AddComponent<engine::Animator>();
    animator->target = previewSprite;
    cp->enemySpriteRenderer = previewSprite;
    cp->iconAnimator = animator;
    cp->enemyName = UIFactory::Label("Name", creaturePanel, {0, 80}, {580, 70}, "", 44);
    cp->enemyDescription = UIFactory::Label("Desc", creaturePanel, {0, -20}, {560, 120}, "", 28);
    cp->healthText = UIFactory::Label("Health", creaturePanel, {-180, -120}, {180, 50}, "", 30);
    cp->attackTypeText = UIFactory::Label("Attack", creaturePanel, {0, -120}, {180, 50}, "", 30);
    cp->speedText = UIFactory::Label("Speed", creaturePanel, {180, -120}, {180, 50}, "", 30);
    Markers(creaturePanel, cp, -200);
    // Bar and text share one parent, so the page can show or hide them together through
    // progressRoot.
    auto* progress = UIFactory::Element("Progress", creaturePanel, {0, -290}, {520, 80});
    cp->progressRoot = progress;
    auto* track = UIFactory::Image("Slider", progress->transform(), {0, 10}, {480, 24}, {0.12f, 0.1f, 0.16f, 1}, "Bar");
    auto* fill = UIFactory::Stretched("Fill", track->transform());
    auto* fillImg = fill->AddComponent<engine::Image>();
    fillImg->sprite = "BarFill";
    fillImg->color = {0.85f, 0.62f, 0.3f, 1};
    auto* slider = track->gameObject()->AddComponent<engine::Slider>();
    slider->fillRect = fill->GetComponent<engine::RectTransform>();
    // The slider only displays progress; left interactable, the player could drag it.
    slider->interactable = false;
    cp->progressSlider = slider;
    cp->progressText = UIFactory::Label("ProgressText", progress->transform(), {0, -30}, {480, 40}, "", 28);
    cp->completedString = {"interface", "codex-completed"};
    // The keys are not consecutive: there is no entry for 3, so a lookup must cope with a missing
    // key.
    cp->attackTypeStrings = {{0, {"interface", "codex-attack-none"}}, {1, {"interface", "codex-attack-melee"}},
                             {2, {"interface", "codex-attack-ranged"}}, {4, {"interface", "codex-attack-leap"}}};
    // Here "none" is key 3 and 0 means slow, unlike the attack types above, where 0 is "none". The
    // two maps can't share a default key.
    cp->enemySpeedStrings = {{0, {"interface", "codex-speed-slow"}}, {1, {"interface", "codex-speed-normal"}},
                             {2, {"interface", "codex-speed-fast"}}, {3, {"interface", "codex-speed-none"}}};
    screen.creaturePage = cp;
    auto* creatures = creaturesPage->AddComponent<EnemyFrameManager>();
    creatures->enemyPopup = cp;
    // Six columns rather than seven, as the cells are larger: 6 * 140 + 5 * 12 = 900, while a
    // seventh would need 1052 of the 1000 available.
    creatures->enemyFrameRoot = Grid(creaturesPage->transform(), {-300, 0}, {1000, 760}, 140, 6)->transform();
    creatures->enemyFrameTemplate = engine::Template{"EnemyFrame", [](engine::GameObject& root) {
        auto* rt = engine::RectTransform::Ensure(&root);
        rt->sizeDelta = {140, 140};
        auto* shadow = UIFactory::Image("FrameShadow", root.transform(), {6, -6}, {140, 140}, {0, 0, 0, 0.5f}, "Frame");
        auto* frameImg = root.AddComponent<engine::Image>();
        frameImg->sprite = "Frame";
        auto* button = root.AddComponent<engine::Button>();
        auto* frame = root.AddComponent<EnemyFrame>();
        frame->frameImage = frameImg;
        frame->frameShadow = shadow->gameObject();
        frame->iconShadow = UIFactory::Image("IconShadow", root.transform(), {4, -4}, {100, 100}, {0, 0, 0, 0.4f}, "Circle")->gameObject();
        frame->enemyIcon = UIFactory::Image("Icon", root.transform(), {0, 0}, {100, 100}, {1, 1, 1, 1}, "Icon");
        // At 150 across, the ring reaches 5 units past the 140-wide frame on each side.
        frame->finishedBorder = UIFactory::Image("Finished", root.transform(), {0, 0}, {150, 150}, {1, 0.85f, 0.3f, 1}, "Ring");
        engine::Handle<EnemyFrame> h(frame);
        ButtonResponse::On(button, [h] { if (h) h->Display(); });
    }};
    // The popup, root and template must be assigned before the frames are made.
    creatures->DebugSetFrames();
    screen.creatures = creatures;

    // front() is valid only because the three tabs were pushed above; it must stay after them.
    screen.tabs->startingTab = screen.tabs->tabList.front();
    // Refreshes all three grids whichever tab was chosen, so a change made while a page was hidden
    // shows when it is opened. Each handle is tested on its own, so losing one grid does not stop
    // the others.
    screen.tabs->onChangeTabResponse = [invH, listH, c = engine::Handle<EnemyFrameManager>(creatures)] {
        if (invH) invH->Open();
        if (listH) listH->Refresh();
        if (c) c->Refresh();
    };
    // The pages clip to themselves only while the screen shows.
    auto* switcher = canvas->gameObject()->AddComponent<InformationUIInitialiser>();
    for (engine::GameObject* page : {itemsPage, effectsPage, creaturesPage})
        switcher->rectMasks.push_back(page->AddComponent<engine::RectMask2D>());
    switcher->achievementRoot = panel->transform();
    screen.switcher = switcher;
    engine::Handle<InformationUIInitialiser> switcherH(switcher);
    // Takes a copy of the tab response as it stands here. It must therefore be set earlier, and
    // replacing onChangeTabResponse later won't change what opening does. The switcher's Opened
    // runs before the grids refresh.
    popup->OnOpenPopup = [refresh = screen.tabs->onChangeTabResponse, switcherH] {
        if (switcherH) switcherH->Opened();
        if (refresh) refresh();
    };
    popup->OnClosedPopup = [switcherH] { if (switcherH) switcherH->Closed(); };
    popup->firstSelected = screen.tabs->tabList.front()->gameObject();
    return screen;
}

// Builds at the scene root. The opener may be null, in which case the input variable is the only
// way in that is set up here.
InformationScreen InformationScreenTemplate::AddToScene(engine::Button* opener) {
    InformationScreen screen = Build(nullptr);
    engine::Handle<Popup> p(screen.popup);
    if (opener) ButtonResponse::On(opener, [p] { if (p) p->Display(); });
    auto* open = screen.popup->gameObject()->AddComponent<InputTrigger>();
    open->inputActive = engine::AssetRegistry::Get().Find<BoolVariable>("InventoryInput");
    // Works as a toggle with a dead zone. Fully shown, it hides; not shown at all, it displays; in
    // between, when IsDisplaying is true but IsDisplayingFull is not, the press is ignored, so it
    // can't reverse a popup halfway through a transition.
    open->onActive = [p] {
        if (!p) return;
        if (p->IsDisplayingFull()) p->Hide();
        else if (!p->IsDisplaying()) p->Display();
    };
    return screen;
}

}  // namespace game
