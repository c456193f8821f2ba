/*
 * Builds the whole camp scene: world sprites, cameras, area screens, the cave selection, signs,
 * dialogue and story components, and returns the controller that switches between areas. Signs ask
 * the controller to change area, its area callback then moves the character and fades the portal,
 * and the screens' open and close callbacks set off the story. Assets are found by name in the
 * registry, and dialogue travels over one shared channel from signs, character and story to the
 * dialogue panel. Stations and caves come from tables whose row order is used as an index further
 * down. Build has to keep its order, since later steps use earlier objects by pointer or by name.
 */
#include "game/Templates/WorldSprite.h"
#include "game/Templates/CampWorldTemplate.h"

#include <memory>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/DeferAwakeScope.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Typewriter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Camp/CampCameras.h"
#include "game/Camp/CampCharacterController.h"
#include "game/Camp/CampController.h"
#include "game/Camp/CampUI.h"
#include "game/Camp/CaveSelection.h"
#include "game/Camp/CaveUI.h"
#include "game/Camp/ContainsUI.h"
#include "game/Camp/InteractableSign.h"
#include "game/Camp/LevelSelect.h"
#include "game/Camp/WitchHutTutorial.h"
#include "game/Dialogue/DialogueDisplayer.h"
#include "game/Dialogue/DialogueSO.h"
#include "game/Dialogue/DialogueTriggers.h"
#include "game/Dialogue/StartTutorial.h"
#include "game/Events/DialogueGameEvent.h"
#include "game/Events/DialogueGameEventListener.h"
#include "game/Events/GameEvent.h"
#include "game/Events/GameEventListener.h"
#include "game/Events/UpgradeAnimationGameEvent.h"
#include "game/Events/UpgradeAnimationGameEventListener.h"
#include "game/Generation/TileScriptableObject.h"
#include "game/Input/InputManager.h"
#include "game/Input/InputTrigger.h"
#include "game/Interfaces/IAchievementTrigger.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Saving/GameData.h"
#include "game/Skills/SkillSO.h"
#include "game/Templates/CampCharacterTemplate.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/ItemUICost.h"
#include "game/UI/ItemUIFrame.h"
#include "game/UI/Popup.h"
#include "game/UI/Tab.h"
#include "game/UI/TabManager.h"
#include "game/UI/UIFactory.h"
#include "game/Settings/GameSettings.h"
#include "game/Templates/CampPanelTemplates.h"
#include "game/UI/UnlockAnimation.h"
#include "game/Unlockables/StatSO.h"
#include "game/Unlockables/UnlockableSO.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"

namespace game {

namespace {
using Areas = CampController::CampAreas;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// Gives null when nothing matches. Lists built below filter such results out, while single fields
// simply receive them.
template <class T>
T* A(const std::string& name) {
    return engine::AssetRegistry::Get().Find<T>(name);
}

// L keeps the key so that the text can be resolved later; T_ resolves it at once. Labels made with
// T_ therefore hold the wording that was current when the camp was built.
engine::LocalizedString L(const std::string& key) { return engine::LocalizedString{"story", key}; }
std::string T_(const std::string& key) { return L(key).Get(); }

// One row feeds the station's sprite, its camera and its sign, so a new place needs an entry here
// as well as a screen and a lock condition in Build.
struct Station {
    Areas area;
    const char* name;     // object names: Station_<name>, Sign_<name>
    const char* signKey;  // the sign's label
    Vector3 ground;       // where it stands
    const char* sprite;
    Vector2 size;
};

// The order counts: cameras and sign buttons are taken by index, 0 blacksmith, 1 market, 2 witch's
// hut, 3 portal. Moving a row would mix up cameras, navigation and the sign given to the tutorial.
const Station kStations[] = {
    {Areas::Blacksmith, "Blacksmith", "sign.blacksmith", {-7, 0, 3}, "hexagon:#8a5a3a:#2a1a10", {3.2f, 3.2f}},
    {Areas::Market, "Market", "sign.market", {7, 0, 3}, "square:#c08a3a:#3a2a10", {3.2f, 2.6f}},
    {Areas::WitchHut, "WitchHut", "sign.witchhut", {-7, 0, -4}, "triangle:#6a4a9a:#20103a", {3.2f, 3.2f}},
    {Areas::Cave, "Portal", "sign.portal", {7, 0, -4}, "ring:#7ad0ff:#1a3a5a", {3.4f, 3.4f}},
};

GameObject* Sprite(const std::string& name, Transform* parent, Vector3 at, const std::string& sprite, Vector2 size,
                   int order = 0) {
    return WorldSprite::Create(name, parent, at, sprite, size, order);
}

// The camera follows and looks at a fixed anchor of its own, so the view of an area stays where it
// was put.
engine::FollowCamera* AreaCamera(const std::string& name, Transform* parent, Vector3 lookAt, float height) {
    GameObject* anchor = GameObject::Create(name + " Anchor", parent);
    anchor->transform()->SetPosition(lookAt);
    GameObject* go = GameObject::Create(name, parent);
    auto* cam = go->AddComponent<engine::FollowCamera>();
    cam->follow = anchor->transform();
    cam->lookAt = anchor->transform();
    // The distance back grows with the height, so the angle of view stays the same. Height 12
    // gives an offset of (0, 12, -9), height 6 gives (0, 6, -4.5).
    cam->followOffset = {0, height, -height * 0.75f};
    cam->damping = {0, 0, 0};
    cam->amplitudeGain = 0;
    return cam;
}

// One area's screen: a canvas whose panel slides; a title and a back button.
CampUI* AreaScreen(const std::string& name, int order, CampController* controller, const std::string& titleKey,
                   engine::Transform** panelOut) {
    // No parent is passed, so each screen is a canvas outside the world object. Its group starts
    // at 0 and the screen is hidden until its area opens.
    engine::Canvas* canvas = UIFactory::ScreenCanvas(name, order);
    GameObject* go = canvas->gameObject();
    UIFactory::Group(go, 0);
    auto* ui = go->AddComponent<CampUI>();
    ui->campController = controller;
    GameObject* panel = UIFactory::Stretched("Panel", go->transform());
    // What slides is the panel and not the canvas, so anything that should move with the screen
    // belongs under the panel handed out through panelOut.
    ui->popupTransform = panel->transform();
    // An empty key means no title, as for the screen at the fire.
    if (!titleKey.empty()) UIFactory::Label("Title", panel->transform(), {0, 440}, {1200, 110}, T_(titleKey), 80);
    if (panelOut) *panelOut = panel->transform();
    return ui;
}

// The action is a parameter because the portal's screen goes back through its selection, while the
// others go straight to the fire.
engine::Button* BackButton(Transform* parent, std::function<void()> back) {
    engine::Button* b = UIFactory::Button("Back", parent, {-760, -440}, T_("ui.back"), {280, 90});
    ButtonResponse::On(b, std::move(back));
    return b;
}

// The colour tints the card's picture, is stored on the card and lights the card's pip, so the
// three match from one value.
struct CaveCard {
    const char* name;
    const char* nameKey;
    const char* unlocked;
    const char* key;
    const char* achievement;
    engine::Color color;
    std::vector<std::pair<const char*, const char*>> rows;  // tile, item
};

// The row number is cast to LevelManager::CaveVariants, so rows must stay in the order of that
// enum. The names of the pips are taken by the same index.
const CaveCard kCards[] = {
    {"Default", "cave.default", "DefaultCaveUnlocked", "Item RegularKey", "Trigger UnlockDefault",
     {0.85f, 0.7f, 0.45f, 1},
     {{"Tile Rock", "Item Rubble"}, {"Tile Copper", "Item CopperOre"}, {"Tile Iron", "Item IronOre"},
      {"Tile Coal", "Item Coal"}}},
    {"Dungeon", "cave.dungeon", "DungeonCaveUnlocked", "Item DungeonKey", "Trigger UnlockDungeon",
     {0.6f, 0.6f, 0.7f, 1},
     {{"Tile Rock", "Item Rubble"}, {"Tile Iron", "Item IronOre"}, {"Tile Gold", "Item GoldOre"},
      {"Tile GemDungeon", "Item DungeonGem"}}},
    {"Jungle", "cave.jungle", "JungleCaveUnlocked", "Item JungleKey", "Trigger UnlockJungle",
     {0.4f, 0.85f, 0.4f, 1},
     {{"Tile Rock", "Item Rubble"}, {"Tile Gold", "Item GoldOre"}, {"Tile GemJungle", "Item JungleGem"}}},
    {"Frozen", "cave.frozen", "FrozenCaveUnlocked", "Item IceKey", "Trigger UnlockFrozen",
     {0.55f, 0.85f, 1, 1},
     {{"Tile Rock", "Item Rubble"}, {"Tile Frost", "Item FrostOre"}, {"Tile GemFrozen", "Item IceGem"}}},
    {"Lava", "cave.lava", "LavaCaveUnlocked", "Item LavaKey", "Trigger UnlockLava",
     {1, 0.45f, 0.2f, 1},
     {{"Tile Rock", "Item Rubble"}, {"Tile Magma", "Item MagmaOre"}, {"Tile GemLava", "Item LavaGem"},
      {"Tile RuneRock", "Item RuneRock"}}},
};

// The icon and label start blank, to be filled for each kind of loot when the popup shows a cave.
void BuildContainsRow(GameObject& root) {
    engine::RectTransform::Ensure(&root)->sizeDelta = {150, 170};
    UIFactory::Image("Icon", root.transform(), {0, 30}, {100, 100}, engine::Color::white());
    UIFactory::Label("Floors", root.transform(), {0, -60}, {150, 44}, "", 30);
}

// A function-local static, because ContainsUI keeps its address: it is built on first use and then
// lives until the program ends. Unlike the cost row it does not go through the TemplateRegistry.
const engine::Template& ContainsRowTemplate() {
    static const engine::Template t{"CaveContainsRow", [](GameObject& root) { BuildContainsRow(root); }};
    return t;
}

// Builds the strip of cards with pips and arrows, then the two popups, then the reveal. The popups
// come after the strip so that they cover it.
CaveSelection* BuildCaveSelection(CampUI* screen, Transform* panel, UpgradeAnimationGameEvent* caveReveal) {
    auto* inventory = A<Inventory>("PlayerInventory");
    GameObject* root = UIFactory::Stretched("CaveSelection", panel);
    auto* selection = root->AddComponent<CaveSelection>();
    selection->campUI = screen;
    selection->lockedString = L("cave.locked");
    selection->baseCaveWidth = 380;

    // Placed first so that the glow and the spinning star lie behind the cards. Group and images
    // all start transparent.
    GameObject* effectsGo = UIFactory::Element("Effects", root->transform(), {0, 40}, {640, 640});
    selection->effects = UIFactory::Group(effectsGo, 0);
    selection->glowEffect = UIFactory::Image("Glow", effectsGo->transform(), {0, 0}, {640, 640}, {1, 1, 1, 0}, "circle:#ffffff");
    selection->spinEffect = UIFactory::Image("Spin", effectsGo->transform(), {0, 0}, {560, 560}, {1, 1, 1, 0}, "star:#ffffff");
    // These pictures are larger than a card, so they must not catch clicks meant for something
    // near them.
    selection->glowEffect->raycastTarget = selection->spinEffect->raycastTarget = false;

    // The width of 440 is one card of 380 with 30 on either side. The next card starts at 30 + 380
    // + 60 = 470, beyond the strip's edge, and the step from card to card is again 440.
    GameObject* strip = UIFactory::Element("Caves", root->transform(), {0, 40}, {440, 520});
    selection->cavesParent = strip->GetComponent<engine::RectTransform>();
    // The strip is one card wide: the first card sits in its middle, the rest follow to the right.
    auto* cardsLayout = strip->AddComponent<engine::HorizontalLayoutGroup>();
    // Spacing, padding, card width and strip width belong together: change one and the selected
    // card is no longer centred.
    cardsLayout->spacing = 60;
    cardsLayout->padding.left = 30;
    cardsLayout->childAlignment = engine::TextAnchor::MiddleLeft;
    // With control and expansion off, the layout places the cards but leaves them the size they
    // were made with.
    cardsLayout->childControlWidth = cardsLayout->childControlHeight = false;
    cardsLayout->childForceExpandWidth = cardsLayout->childForceExpandHeight = false;
    selection->layoutGroup = cardsLayout;
    engine::Handle<CaveSelection> sel(selection);
    // A locked cave's picture is a faint shadow of itself.
    auto locked = engine::Material::Create("UI", "CaveLocked");
    // A single material is shared by the five cards, so changing it affects each locked picture.
    locked->SetFloat("_Alpha", 0.3f);
    for (size_t i = 0; i < std::size(kCards); ++i) {
        const CaveCard& c = kCards[i];
        engine::Image* face = UIFactory::Image(std::string("Cave_") + c.name, strip->transform(), {0, 0}, {380, 500},
                                               {0.2f, 0.18f, 0.16f, 1}, "rounded:#ffffff");
        auto* card = face->gameObject()->AddComponent<CaveUI>();
        // The button sits on the card's face; the picture, lock and texts on top have raycasts
        // switched off so that a click anywhere on the card reaches it.
        card->button = face->gameObject()->AddComponent<engine::Button>();
        card->caveImage = UIFactory::Image("Picture", face->transform(), {0, 60}, {320, 280}, c.color, "speckled:#ffffff");
        card->caveImage->raycastTarget = false;
        card->lockImage = UIFactory::Image("Lock", face->transform(), {0, 60}, {140, 140}, {0.9f, 0.85f, 0.6f, 1}, "hexagon:#ffffff");
        card->lockImage->raycastTarget = false;
        // Name and play texts start empty. The card gets localized strings further down and can
        // fill them according to its state.
        card->caveText = UIFactory::Label("Name", face->transform(), {0, -130}, {360, 60}, "", 44);
        card->playText = UIFactory::Label("Play", face->transform(), {0, -200}, {360, 50}, "", 34);
        card->caveText->raycastTarget = card->playText->raycastTarget = false;
        // Ties the card to the level variant of the same number, which is why the table may not be
        // reordered freely.
        card->caveVariant = static_cast<LevelManager::CaveVariants>(i);
        card->caveName = L(c.nameKey);
        card->playString = L("cave.play");
        card->caveColor = c.color;
        card->lockedMaterial = locked;
        card->caveUnlocked = A<BoolVariable>(c.unlocked);
        card->caveKey = A<ItemScriptableObject>(c.key);
        // The asset is found without a type and then cast to the interface. The cast gives null
        // both when the asset is missing and when it does not implement the interface.
        card->caveAchievementTrigger = dynamic_cast<IAchievementTrigger*>(
            engine::AssetRegistry::Get().FindAsset(c.achievement));
        card->triggerUpgradeAnimation = caveReveal;
        for (auto& [tile, item] : c.rows)
            card->availableItems.push_back({A<TileScriptableObject>(tile), A<ItemScriptableObject>(item)});
        // The list keeps the table's order, which the loops for the pips and the navigation below
        // depend on.
        selection->caves.emplace_back(card);
    }
    // A pip per cave under the strip, lit in the cave's colour while its card is selected.
    GameObject* pips = UIFactory::Element("CaveTabs", root->transform(), {0, -260}, {400, 40});
    selection->tabManager = pips->AddComponent<TabManager>();
    for (size_t i = 0; i < selection->caves.size(); ++i) {
        CaveUI* card = selection->caves[i].Get();
        // Centres the row of pips on 0. With five caves the first lies at (0 - 2) * 56 = -112 and
        // the last at 112; pips 32 wide leave gaps of 24.
        float x = (static_cast<float>(i) - 0.5f * static_cast<float>(selection->caves.size() - 1)) * 56.0f;
        engine::Image* pip = UIFactory::Image(std::string("Tab_") + kCards[i].name, pips->transform(), {x, 0}, {32, 32},
                                              {0.35f, 0.3f, 0.26f, 1}, "circle:#ffffff");
        pip->raycastTarget = false;
        auto* tab = pip->gameObject()->AddComponent<Tab>();
        tab->tabImage = pip;
        tab->selectType = Tab::Color;
        tab->unselectedColor = pip->color;
        tab->selectedColor = card->caveColor;
        // The card knows its tab and the tab manager lists the same tab, in the order of the
        // caves.
        card->caveTab = tab;
        selection->tabManager->tabList.emplace_back(tab);
    }
    // Neighbouring cards lead to each other by left and right.
    for (size_t i = 0; i < selection->caves.size(); ++i) {
        // A second pass, because a card's right neighbour does not exist yet while the card itself
        // is being made. The first card gets no left target and the last no right one, so the
        // selection does not wrap round.
        engine::Button* b = selection->caves[i]->button.Get();
        b->navigation.mode = engine::Navigation::Mode::Explicit;
        if (i > 0) b->navigation.selectOnLeft = selection->caves[i - 1]->button.Get();
        if (i + 1 < selection->caves.size()) b->navigation.selectOnRight = selection->caves[i + 1]->button.Get();
    }
    // The arrows stand at 700 to either side, clear of the strip, and move the selection by the
    // same calls whatever card is shown.
    engine::Button* prev = UIFactory::Button("PrevCave", root->transform(), {-700, 40}, "<", {120, 120});
    ButtonResponse::On(prev, [sel] { if (sel) sel->PrevCave(); });
    engine::Button* next = UIFactory::Button("NextCave", root->transform(), {700, 40}, ">", {120, 120});
    ButtonResponse::On(next, [sel] { if (sel) sel->NextCave(); });

    // The play popup.
    GameObject* containsGo = UIFactory::Stretched("ContainsPopup", root->transform());
    UIFactory::Group(containsGo, 0);
    UIFactory::FullImage("Dim", containsGo->transform(), {0, 0, 0, 0.6f});
    Transform* body = UIFactory::Image("Body", containsGo->transform(), {0, 0}, {1100, 760}, {0.28f, 0.2f, 0.14f, 1},
                                       "rounded:#ffffff")->transform();
    auto* contains = containsGo->AddComponent<ContainsUI>();
    contains->gameData = A<GameData>("GameData");
    contains->titleText = UIFactory::Label("Title", body, {0, 300}, {1000, 90}, "", 64);
    contains->progressText = UIFactory::Label("Progress", body, {0, -170}, {1000, 60}, "", 36);
    contains->progressFormat = L("cave.furthest");
    contains->textFormat = "+{0}";
    GameObject* rows = UIFactory::Element("Rows", body, {0, 60}, {1000, 200});
    auto* layout = rows->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 20;
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    contains->elementRoot = rows->transform();
    // Only the address is passed, which stays valid because the template is a static.
    contains->elementTemplate = &ContainsRowTemplate();
    auto* containsPopup = containsGo->AddComponent<Popup>();
    containsPopup->panelTransform = body;
    engine::Button* play = UIFactory::Button("PlayCave", body, {-170, -290}, T_("cave.play"), {320, 100});
    ButtonResponse::On(play, [sel] { if (sel) sel->PlayCave(); });
    engine::Button* closeContains = UIFactory::Button("CloseContains", body, {190, -290}, T_("ui.back"), {300, 100});
    engine::Handle<Popup> cp(containsPopup);
    // Hides this popup only; the cave selection behind it stays open.
    ButtonResponse::On(closeContains, [cp] { if (cp) cp->Hide(); });
    containsPopup->firstSelected = play->gameObject();
    contains->popup = containsPopup;
    selection->containsPopup = contains;

    // The locked popup: the key held against the one needed, and the unlock.
    GameObject* lockedGo = UIFactory::Stretched("LockedPopup", root->transform());
    UIFactory::Group(lockedGo, 0);
    UIFactory::FullImage("Dim", lockedGo->transform(), {0, 0, 0, 0.6f});
    Transform* lbody = UIFactory::Image("Body", lockedGo->transform(), {0, 0}, {1000, 640}, {0.24f, 0.18f, 0.16f, 1},
                                        "rounded:#ffffff")->transform();
    selection->lockedText = UIFactory::Label("Message", lbody, {0, 200}, {900, 120}, "", 40);
    GameObject* costGo = UIFactory::Element("KeyCost", lbody, {0, 30}, {300, 90});
    auto* frame = costGo->AddComponent<ItemUIFrame>();
    frame->itemIcon = UIFactory::Image("Icon", costGo->transform(), {-90, 0}, {80, 80}, engine::Color::white());
    frame->itemCountText = UIFactory::Label("Needed", costGo->transform(), {-90, -36}, {80, 30}, "", 24);
    // Frame and cost are each given the inventory here, since this row is built by hand and is not
    // an instance of the registered cost template.
    frame->playerInventory = inventory;
    auto* cost = costGo->AddComponent<ItemUICost>();
    cost->itemFrame = frame;
    cost->playerInventory = inventory;
    cost->costText = UIFactory::Label("Cost", costGo->transform(), {60, 0}, {200, 60}, "", 40);
    engine::Button* unlock = UIFactory::Button("UnlockCave", lbody, {-170, -200}, T_("cave.unlock"), {320, 100});
    // The cost display is handed the button, but the purchase itself runs through the selection,
    // which knows the current cave.
    cost->purchaseButton = unlock;
    ButtonResponse::On(unlock, [sel] { if (sel) sel->UnlockCave(); });
    engine::Button* closeLocked = UIFactory::Button("CloseLocked", lbody, {190, -200}, T_("ui.back"), {300, 100});
    auto* lockedPopup = lockedGo->AddComponent<Popup>();
    lockedPopup->panelTransform = lbody;
    lockedPopup->firstSelected = unlock->gameObject();
    engine::Handle<Popup> lp(lockedPopup);
    ButtonResponse::On(closeLocked, [lp] { if (lp) lp->Hide(); });
    selection->lockedPopup = lockedPopup;
    // Gives the selection access to the cost display, so that it can be filled with the key of
    // whichever cave is asked for.
    selection->lockedItemCost = cost;

    // The lock-breaking reveal of the portal's own channel.
    GameObject* revealGo = UIFactory::Element("UnlockAnimation", root->transform(), {0, 100}, {10, 10});
    auto* reveal = revealGo->AddComponent<UnlockAnimation>();
    // While waking is deferred the screen may not have filled in its canvasGroup yet. The group is
    // then fetched from its object, where AreaScreen has added one.
    reveal->parentCanvas = screen->canvasGroup ? screen->canvasGroup : engine::Handle<engine::CanvasGroup>(screen->GetComponent<engine::CanvasGroup>());
    engine::Handle<CaveSelection> s2(selection);
    // Left empty until a reveal is raised, because the lock to break depends on the card selected
    // at that moment.
    reveal->targetImage = nullptr;
    reveal->unlockSound = A<AudioEventSO>("Sound CaveUnlock");
    reveal->playerSettings = A<GameSettings>("PlayerSettings");
    reveal->unlockedText = UIFactory::Label("Unlocked", revealGo->transform(), {0, 0}, {900, 120}, T_("cave.unlocked"), 80)
                               ->transform();
    // The reveal sits on the centred card's lock.
    reveal->unlockParticles = CampPanelTemplates::BuildLockBurst(revealGo->transform(), *reveal);
    // With no channel there is no listener and the reveal has to be played by a direct call.
    if (caveReveal) {
        auto* listener = revealGo->AddComponent<UpgradeAnimationGameEventListener>();
        listener->Event = caveReveal;
        engine::Handle<UnlockAnimation> r(reveal);
        // Target first, then play: PlayAnimation needs to start with the lock of the current card.
        // If the selection is gone or has no current cave, the reveal still plays with the target
        // it had.
        listener->Response = [r, s2](UpgradeAnimationData data) {
            if (!r) return;
            // The lock to break is the card being unlocked.
            if (s2 && s2->CurrentCave()) r->targetImage = s2->CurrentCave()->lockImage;
            r->PlayAnimation(std::move(data));
        };
    }
    return selection;
}

// The dialogue panel at the bottom of the screen, on top of everything.
DialogueDisplayer* BuildDialoguePanel(DialogueGameEvent* channel) {
    // Order 500 lies far above the area screens at 30, the signs at 40 and the character at 41, so
    // a dialogue covers them.
    engine::Canvas* canvas = UIFactory::ScreenCanvas("DialogueCanvas", 500);
    GameObject* panel = UIFactory::Stretched("DialoguePanel", canvas->transform());
    auto* group = UIFactory::Group(panel, 0);
    Transform* body = UIFactory::Image("Box", panel->transform(), {0, -330}, {1500, 330}, {0.12f, 0.09f, 0.08f, 0.94f},
                                       "rounded:#ffffff")->transform();
    auto* popup = panel->AddComponent<Popup>();
    popup->panelTransform = body;
    // The panel names no first selection, in keeping with a popup that can come up over any
    // screen.
    popup->ignoreSelected = true;
    auto* d = panel->AddComponent<DialogueDisplayer>();
    d->canvasGroup = group;
    d->popup = popup;
    engine::Image* frame = UIFactory::Image("PortraitFrame", body, {-590, 0}, {250, 250}, {0.35f, 0.25f, 0.18f, 1}, "rounded:#ffffff");
    d->iconImage = UIFactory::Image("Portrait", frame->transform(), {0, 0}, {210, 210}, engine::Color::white());
    // Shared by the line and its shadow so that box, font size and alignment agree; otherwise the
    // two would wrap differently and drift apart.
    auto typed = [&](const char* name, Vector2 at, engine::Color color) {
        engine::Text* t = UIFactory::Label(name, body, at, {1050, 240}, "", 44);
        t->color = color;
        t->alignment = engine::Text::Align::TopLeft;
        return t->gameObject()->AddComponent<engine::Typewriter>();
    };
    // Made first to lie behind the line, and moved 3 right and 3 down.
    d->typewriterShadow = typed("LineShadow", {113, -3}, {0, 0, 0, 0.6f});
    d->typewriter = typed("Line", {110, 0}, engine::Color::white());
    engine::Button* next = UIFactory::Button("DialogueNext", body, {620, -110}, T_("dialogue.next"), {220, 80});
    engine::Handle<DialogueDisplayer> h(d);
    ButtonResponse::On(next, [h] { if (h) h->ClickNext(); });
    d->nextButton = next->gameObject();
    if (channel) {
        auto* listener = panel->AddComponent<DialogueGameEventListener>();
        listener->Event = channel;
        // The event data is shared and passed on by moving the pointer, so the displayer holds it
        // without a copy being made.
        listener->Response = [h](std::shared_ptr<DialogueEventData> data) { if (h) h->NewDialogue(std::move(data)); };
    }
    if (auto* input = InputManager::Instance()) {
        auto* accept = panel->AddComponent<InputTrigger>();
        accept->inputActive = input->UIDialogueAcceptInput;
        // The accept input can fire with no dialogue on screen, so it is ignored unless the
        // displayer is active. The on-screen button needs no such test because it is part of the
        // panel.
        accept->onActive = [h] { if (h && h->active) h->ClickNext(); };
    }
    return d;
}
}  // namespace

CampController* CampWorldTemplate::Build() {
    // Held until the function returns. Components are added long before their references,
    // callbacks and screens are set, and should not wake half wired.
    engine::DeferAwakeScope defer;
    auto* inventory = A<Inventory>("PlayerInventory");
    // Tested for null further down wherever a story flag is read from it.
    auto* gameData = A<GameData>("GameData");
    auto* dialogueChannel = A<DialogueGameEvent>("TriggerDialogue");
    auto* caveReveal = A<UpgradeAnimationGameEvent>("TriggerCaveUnlockAnimation");

    // --- the world, from above ---
    GameObject* world = GameObject::Create("CampWorld");
    // Slightly below the other sprites and at order -10, so that everything standing on the ground
    // draws over it.
    Sprite("Ground", world->transform(), {0, -0.01f, 0}, "speckled:#3a5a2a:#24381a", {40, 26}, -10);
    // Must come before BuildDecor, which finds the fire by exactly this name to make it flicker.
    Sprite("Campfire", world->transform(), {0, 0, 0}, "drop:#ffb040:#c03010", {1.6f, 1.8f}, 2);
    Sprite("FireRing", world->transform(), {0, 0, 0}, "ring:#6a6a6a:#3a3a3a", {2.6f, 2.6f}, 1);
    CampCharacterController* character = CampCharacterTemplate::Build(world->transform(), dialogueChannel);
    CampCharacterTemplate::BuildDecor(world->transform());
    for (const Station& s : kStations)
        Sprite(std::string("Station_") + s.name, world->transform(), s.ground, s.sprite, s.size, 1);

    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>()->fieldOfView = 60;
    camera->AddComponent<engine::CameraBrain>();
    auto* cams = world->AddComponent<CampCameras>();
    // The overview of the clearing from height 12; the stations use 6, so going to one moves the
    // view closer.
    cams->campfire = AreaCamera("Camera_Main", world->transform(), {0, 0, 0}, 12);
    // Filled by table index and then handed out by name, so the four assignments below repeat the
    // order of kStations.
    engine::FollowCamera* stationCams[4];
    for (int i = 0; i < 4; ++i)
        stationCams[i] = AreaCamera(std::string("Camera_") + kStations[i].name, world->transform(), kStations[i].ground, 6);
    cams->blacksmith = stationCams[0];
    cams->market = stationCams[1];
    cams->witchHut = stationCams[2];
    cams->cave = stationCams[3];

    // --- the area machine and its screens ---
    auto* controller = world->AddComponent<CampController>();
    // The controller gets its cameras, then its screens, signs and first selection as each is
    // built further down.
    controller->campCameras = cams;
    controller->portalSound = A<AudioEventSO>("StoneSlide");
    engine::Handle<CampController> ctl(controller);
    // Copied into the back buttons of the blacksmith, the market and the witch's hut; the portal
    // has its own.
    auto back = [ctl] { if (ctl) ctl->ChangeStateMain(); };

    // The fire's screen has no title and no back button, so its panel is not asked for.
    controller->campfire = AreaScreen("Screen_Main", 30, controller, "", nullptr);
    // Reused for each screen in turn. A screen's contents must be added before the next AreaScreen
    // call overwrites it, or they land on the wrong screen.
    Transform* panel = nullptr;
    CampUI* blacksmith = AreaScreen("Screen_Blacksmith", 30, controller, "area.blacksmith", &panel);
    BackButton(panel, back);
    controller->blacksmith = blacksmith;
    CampUI* market = AreaScreen("Screen_Market", 30, controller, "area.market", &panel);
    BackButton(panel, back);
    controller->market = market;
    CampUI* witch = AreaScreen("Screen_WitchHut", 30, controller, "area.witchhut", &panel);
    BackButton(panel, back);
    controller->witchHut = witch;
    CampUI* cave = AreaScreen("Screen_Cave", 30, controller, "area.portal", &panel);
    // Built before the back button, so that the button lies over the selection's stretched
    // content.
    CaveSelection* selection = BuildCaveSelection(cave, panel, caveReveal);
    engine::Handle<CaveSelection> sel(selection);
    // Asks the selection to close and does not switch the area directly, which leaves the decision
    // to the selection. The close input below takes the same route.
    BackButton(panel, [sel] { if (sel) sel->TryClose(); });
    cave->onOpenUIEvent = [sel] { if (sel) sel->OnOpened(); };
    controller->levelSelect = cave;
    // The portal's picture fades out while the cave selection fades in.
    auto* levelSelect = selection->gameObject()->AddComponent<LevelSelect>();
    // The fade works on the selection's object, inside the screen's own group, so the two can
    // change independently.
    levelSelect->canvasGroup = UIFactory::Group(selection->gameObject());
    levelSelect->fadeInTime = 0.25f;
    // The same material goes to LevelSelect and to the portal's sprite, so fading the one fades
    // the other. The sprite is found by its name, built from the table as Station_Portal; if that
    // name changes, the sprite keeps its former material.
    levelSelect->portalMaterial = engine::Material::Create("Sprite", "Portal");
    if (Transform* portal = world->transform()->Find("Station_Portal"))
        if (auto* r = portal->gameObject()->GetComponent<engine::SpriteRenderer>()) r->sharedMaterial = levelSelect->portalMaterial;
    engine::Handle<LevelSelect> portalFade(levelSelect);
    engine::Handle<CampCharacterController> walker(character);
    // The callback has to remember the previous area between calls. A shared pointer keeps one
    // value even if the callback is copied.
    auto lastArea = std::make_shared<Areas>(Areas::Main);
    // Going from the fire to the portal calls DelayFade; going from the portal to the fire finds
    // Cave in lastArea and calls Refade. A change between the fire and the market touches neither.
    controller->onAreaChanged = [walker, portalFade, lastArea](Areas area) {
        if (portalFade) {
            if (area == Areas::Cave) portalFade->DelayFade();
            else if (*lastArea == Areas::Cave) portalFade->Refade();
        }
        *lastArea = area;
        // Comes after lastArea is updated, so the portal's fade stays right even without a
        // character.
        if (!walker) return;
        // There is no walk to the portal: Cave falls into the default with Main, and the character
        // goes to, or stays at, the fire.
        switch (area) {
            case Areas::Blacksmith: walker->SwitchBlacksmith(); break;
            case Areas::Market: walker->SwitchShopkeeper(); break;
            case Areas::WitchHut: walker->SwitchWitch(); break;
            default: walker->SwitchMain(); break;
        }
    };

    // --- the signs around the fire, on world-space canvases ---
    GameObject* signsRoot = GameObject::Create("Signs", world->transform());
    std::vector<engine::Button*> signButtons;
    for (const Station& s : kStations) {
        // Pulls the sign from the station towards the fire at the origin. The blacksmith at (-7,
        // 3) gets a sign at (-2.94, 1.65), the portal at (7, -4) one at (2.94, -2.2).
        Vector3 at{s.ground.x * 0.42f, 0, s.ground.z * 0.55f};
        GameObject* post = Sprite(std::string("SignPost_") + s.name, signsRoot->transform(), at, "square:#7a5230:#4a3018",
                                  {0.25f, 1.0f}, 2);
        GameObject* model = Sprite("Board", post->transform(), at + Vector3{0, 0.1f, 0.45f}, "rounded:#b08050:#6a4828",
                                   {2.2f, 0.8f}, 3);
        // Each sign has a canvas of its own, made as a screen canvas and then turned to world
        // space. It lies just above the board sprite, at height 0.2 against 0.1 with the same z.
        engine::Canvas* sc = UIFactory::ScreenCanvas(std::string("SignCanvas_") + s.name, 40);
        sc->renderMode = engine::Canvas::RenderMode::WorldSpace;
        sc->transform()->SetPosition(at + Vector3{0, 0.2f, 0.45f});
        sc->GetComponent<engine::RectTransform>()->sizeDelta = {240, 90};
        auto* group = UIFactory::Group(sc->gameObject());
        // Nearly transparent, as the board below is the visible part; this image is there to take
        // the pointer.
        engine::Image* face = UIFactory::Image(std::string("Sign_") + s.name, sc->transform(), {0, 0}, {240, 90},
                                               {1, 1, 1, 0.01f});
        engine::Text* label = UIFactory::Label("Label", face->transform(), {0, 0}, {240, 90}, T_(s.signKey), 34);
        // Otherwise the label, which covers the face completely, would be hit in its place.
        label->raycastTarget = false;
        auto* button = face->gameObject()->AddComponent<engine::Button>();
        auto* sign = face->gameObject()->AddComponent<InteractableSign>();
        sign->canvasGroup = group;
        // Board and post are the parts of the model, while the canvas is named separately as the
        // static panel. The pointer's target can thus stay still while the model reacts to
        // hovering.
        sign->modelRoot1 = model->transform();
        sign->modelRoot2 = post->transform();
        sign->staticPanel = sc->transform();
        sign->hoverOffset = {0, 0, 0.25f};
        sign->playerInventory = inventory;
        sign->triggerDialogue = dialogueChannel;
        // Copied for the callback, so each sign keeps the area of its own row.
        Areas area = s.area;
        sign->OnInteract = [ctl, area] { if (ctl) ctl->ChangeState(area); };
        controller->signCanvases.emplace_back(group);
        // Pushed in table order; the links, the first selection and the tutorial's sign take
        // buttons from this list by index.
        signButtons.push_back(button);
        if (s.area == Areas::WitchHut) {
            // The hut is the one place locked by an item as well as a story flag. The others
            // depend on a single flag: the tutorial for market and blacksmith, the finished
            // blacksmith part for the portal.
            sign->lockedItem = A<ItemScriptableObject>("Item Amethyst");
            // Without game data the flag is left null, here and in the branches below.
            sign->additionalLockedBool = gameData ? gameData->storyStates.hasSeenWitchIntro : nullptr;
            sign->lockedDialogue = A<DialogueSO>("Dialogue LockedWitchHut");
        } else if (s.area == Areas::Market) {
            sign->singleLockedBool = gameData ? gameData->storyStates.hasSeenTutorial : nullptr;
            sign->lockedDialogue = A<DialogueSO>("Dialogue LockedMarket");
        } else if (s.area == Areas::Cave) {
            sign->singleLockedBool = gameData ? gameData->storyStates.hasFinishedBlacksmith : nullptr;
            sign->lockedDialogue = A<DialogueSO>("Dialogue LockedPortal");
        } else {
            sign->singleLockedBool = gameData ? gameData->storyStates.hasSeenTutorial : nullptr;
            sign->lockedDialogue = A<DialogueSO>("Dialogue LockedBlacksmith");
        }
    }
    // Left and right, up and down between the signs: blacksmith, market on
    // top, witch's hut, portal below.
    auto link = [](engine::Button* b, engine::Button* l, engine::Button* r, engine::Button* u, engine::Button* d) {
        // With explicit navigation a null direction leads nowhere, so the outer edges of the
        // square of signs end the movement.
        b->navigation.mode = engine::Navigation::Mode::Explicit;
        b->navigation.selectOnLeft = l;
        b->navigation.selectOnRight = r;
        b->navigation.selectOnUp = u;
        b->navigation.selectOnDown = d;
    };
    // The links come in matching pairs: 0 leads right to 1 and 1 left to 0, 0 leads down to 2 and
    // 2 up to 0. Keep both halves when changing one.
    link(signButtons[0], nullptr, signButtons[1], nullptr, signButtons[2]);
    link(signButtons[1], signButtons[0], nullptr, nullptr, signButtons[3]);
    link(signButtons[2], nullptr, signButtons[3], signButtons[0], nullptr);
    link(signButtons[3], signButtons[2], nullptr, signButtons[1], nullptr);
    // The portal's sign, which is also the one given to the tutorial as playSign below.
    controller->firstSelectedSign = signButtons[3]->gameObject();

    // Escape or the east button goes back from a station.
    if (auto* input = InputManager::Instance()) {
        auto* close = world->AddComponent<InputTrigger>();
        close->inputActive = input->UICloseInput;
        // Looks up the area when the input fires. The portal is sent through TryClose like its
        // back button, other areas through their own screen, and an area without a screen is left
        // alone.
        close->onActive = [ctl, sel] {
            if (!ctl) return;
            if (ctl->CurrentArea() == Areas::Cave) {
                if (sel) sel->TryClose();
            } else if (CampUI* ui = ctl->GetUI(ctl->CurrentArea())) {
                ui->TryReturnMain();
            }
        };
    }

    // --- dialogue and story ---
    BuildDialoguePanel(dialogueChannel);

    // Holds the components that drive the story, apart from the world. They reach the player
    // through the dialogue channel and the screens' callbacks.
    GameObject* story = GameObject::Create("Story");
    // Gets its lines, flags and events here and is then driven from outside: by opening and
    // closing screens and by the two events below.
    auto* tutorial = story->AddComponent<StartTutorial>();
    tutorial->triggerDialogue = dialogueChannel;
    tutorial->introDialogue = A<DialogueSO>("Dialogue TutorialIntro");
    tutorial->blacksmithDialogue1 = A<DialogueSO>("Dialogue TutorialBlacksmith1");
    tutorial->blacksmithDialogue1Reminder = A<DialogueSO>("Dialogue TutorialBlacksmithReminder");
    tutorial->blacksmithDialogue2 = A<DialogueSO>("Dialogue TutorialBlacksmith2");
    tutorial->blacksmithDialogue3 = A<DialogueSO>("Dialogue TutorialBlacksmith3");
    tutorial->shopkeeperDialogue = A<DialogueSO>("Dialogue TutorialShopkeeper");
    tutorial->finalDialogue = A<DialogueSO>("Dialogue TutorialFinal");
    tutorial->gameData = gameData;
    tutorial->playerInventory = inventory;
    tutorial->startingKey = A<UnlockableSO>("Unlock RegularKey");
    tutorial->manualRefreshShop = A<GameEvent>("ManualRefreshShop");
    tutorial->onFinishShop = A<GameEvent>("OnTutorialFinishShop");
    // Null if the trigger is missing or is not an achievement trigger, as with the caves above.
    tutorial->finishTutorialAchievement =
        dynamic_cast<IAchievementTrigger*>(engine::AssetRegistry::Get().FindAsset("Trigger FinishTutorial"));
    tutorial->playSign = signButtons[3]->gameObject();
    engine::Handle<StartTutorial> tut(tutorial);
    // The tutorial can be hooked up only now because it needs the screens made earlier. The
    // callback is assigned, so assigning another to the same screen would replace this one.
    blacksmith->onOpenUIEvent = [tut] { if (tut) tut->OpenBlacksmith(); };
    market->onOpenUIEvent = [tut] { if (tut) tut->OpenShop(); };
    // The final word comes once the player is back at the fire with the key.
    blacksmith->onCloseUI = [tut] { if (tut) tut->TriggerFinal(); };
    // Finishing the tutorial's shop step sets a story flag, provided there is game data. The event
    // object is the very one the tutorial was given, so the two cannot differ.
    if (GameEvent* finishShop = tutorial->onFinishShop) {
        auto* l = story->AddComponent<GameEventListener>();
        l->Event = finishShop;
        BoolVariable* flag = gameData ? gameData->storyStates.hasFinishedShopkeeper : nullptr;
        l->Response = [flag] { if (flag) flag->SetValue(true); };
    }
    // Looked up by name and optional: without this event the tutorial is not told here that the
    // key was crafted.
    if (GameEvent* crafted = A<GameEvent>("OnCraftRegularKey")) {
        auto* l = story->AddComponent<GameEventListener>();
        l->Event = crafted;
        l->Response = [tut] { if (tut) tut->OnCraftedKey(); };
    }

    auto* hut = story->AddComponent<WitchHutTutorial>();
    hut->gameData = gameData;
    hut->triggerDialogue = dialogueChannel;
    hut->introDialogue = A<DialogueSO>("Dialogue WitchIntro");
    hut->playerInventory = inventory;
    // The same item that unlocks the hut's sign above; a change to one needs the same change to
    // the other.
    hut->neededItem = A<ItemScriptableObject>("Item Amethyst");
    engine::Handle<WitchHutTutorial> witchIntro(hut);
    // The introduction is tried on each opening of the hut, so whether it plays again is for the
    // tutorial component to decide.
    witch->onOpenUIEvent = [witchIntro] { if (witchIntro) witchIntro->TriggerTutorial(); };

    // Collects lines, counters, keys and stats for dialogues tied to progress. At the end
    // DisableTriggers is set to the opposite of hasFinishedIntro, read once during this build:
    // with the intro unfinished it is true, and finishing it later does not change the value from
    // here.
    auto* triggers = story->AddComponent<DialogueTriggers>();
    triggers->triggerDialogue = dialogueChannel;
    triggers->gameData = gameData;
    triggers->firstDeathDialogue = A<DialogueSO>("Dialogue FirstDeath");
    triggers->tenDeathsDialogue = A<DialogueSO>("Dialogue TenDeaths");
    triggers->twentyFloorsDialogue = A<DialogueSO>("Dialogue TwentyFloors");
    triggers->finalDialogue = A<DialogueSO>("Dialogue Final");
    triggers->dungeonKeyDialogue = A<DialogueSO>("Dialogue DungeonKey");
    triggers->jungleKeyDialogue = A<DialogueSO>("Dialogue JungleKey");
    triggers->iceKeyDialogue = A<DialogueSO>("Dialogue IceKey");
    triggers->lavaKeyDialogue = A<DialogueSO>("Dialogue LavaKey");
    triggers->voidKeyDialogue = A<DialogueSO>("Dialogue VoidKey");
    triggers->blacksmithCompleteDialogue = A<DialogueSO>("Dialogue BlacksmithComplete");
    triggers->tier3PotionDialogue = A<DialogueSO>("Dialogue Tier3Potion");
    triggers->firstSkillDialogue = A<DialogueSO>("Dialogue FirstSkill");
    triggers->witchCompleteDialogue = A<DialogueSO>("Dialogue WitchComplete");
    triggers->tenShopDialogue = A<DialogueSO>("Dialogue TenShop");
    triggers->completeQuestDialogue = A<DialogueSO>("Dialogue CompleteQuest");
    // These are the variable assets themselves and not their current numbers, so the counts can be
    // read afresh whenever they are needed.
    triggers->deathCount = A<IntVariable>("TotalDeathCount");
    triggers->totalUsedShop = A<IntVariable>("TotalUsedShop");
    triggers->dungeonKey = A<ItemScriptableObject>("Item DungeonKey");
    triggers->jungleKey = A<ItemScriptableObject>("Item JungleKey");
    triggers->iceKey = A<ItemScriptableObject>("Item IceKey");
    triggers->lavaKey = A<ItemScriptableObject>("Item LavaKey");
    triggers->voidKey = A<ItemScriptableObject>("Item VoidKey");
    // Stats that are not found are left out, so the list holds up to eight entries and no null. A
    // renamed stat drops out quietly and would no longer count here.
    for (const char* n : {"PickaxeDamageStat", "PickaxeRangeStat", "PickaxeSpeedStat", "PickaxeModStat", "SwordDamageStat",
                          "SwordRangeStat", "SwordSpeedStat", "MaxHealthStat"})
        if (auto* stat = A<StatSO>(n)) triggers->blacksmithStats.push_back(stat);
    // Up to fifteen entries, with missing ones skipped in the same way: four each for dash,
    // energise and blast, then speed, resistance and luck.
    for (const char* n : {"DashPhaseStat", "DashCooldownStat", "DashDamageStat", "DashPowerStat", "EnergisePhaseStat",
                          "EnergiseCooldownStat", "EnergiseDurationStat", "EnergiseMultiplierStat", "BlastPhaseStat",
                          "BlastCooldownStat", "BlastDamageStat", "BlastSizeStat", "SpeedStat", "ResistanceStat", "LuckStat"})
        if (auto* stat = A<StatSO>(n)) triggers->witchStats.push_back(stat);
    // Takes every skill in the registry and not a list of names, so a new skill asset is included
    // without a change here.
    triggers->witchSkills = engine::AssetRegistry::Get().All<SkillSO>();
    // While the tutorial is under way its own lines come first.
    if (gameData && gameData->storyStates.hasFinishedIntro)
        triggers->DisableTriggers = !gameData->storyStates.hasFinishedIntro->value;
    // The screens, signs and story objects are reached from the controller or through callbacks,
    // so it is the one object the caller receives.
    return controller;
}

}  // namespace game
