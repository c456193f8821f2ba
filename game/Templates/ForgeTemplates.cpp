/*
 * Builds the forge popup with its nested list of smeltable items, and the popup that greets a
 * returning player. Both builders hold back waking, lay out the interface, hand the saved state
 * and named assets to the main component and connect the buttons. The forge and the offline
 * tracker use the same two assets for the output item and count of offline smelting. Small helpers
 * make the badges, slots and popup frames, and the item slot is also registered as a template for
 * the list.
 */
#include "game/Templates/ForgeTemplates.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/DeferAwakeScope.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIParticleSystem.h"
#include "game/Achievements/AchievementDatabase.h"
#include "game/Camp/Blacksmith/BlacksmithFire.h"
#include "game/Camp/Blacksmith/BlacksmithSmelting.h"
#include "game/Camp/Blacksmith/OfflineTracker.h"
#include "game/Dialogue/DialogueSO.h"
#include "game/Events/DialogueGameEvent.h"
#include "game/Managers/LootManager.h"
#include "game/Skills/SkillSO.h"
#include "game/Saving/GameData.h"
#include "game/Templates/TemplateRegistry.h"
#include "game/UI/AlertIndicator.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/ItemUIFrame.h"
#include "game/UI/Popup.h"
#include "game/UI/UIFactory.h"
#include "game/Variables/IntVariable.h"
#include "game/Variables/ItemVariable.h"

namespace game {

namespace {
const engine::Color kPanel{0.28f, 0.2f, 0.14f, 1};
const engine::Color kBadge{0.95f, 0.25f, 0.2f, 1};

// Makes a round alert dot at a position relative to its parent and returns the component that
// controls it.
AlertIndicator* Badge(engine::Transform* parent, engine::Vector2 at) {
    engine::Image* dot = UIFactory::Image("Badge", parent, at, {30, 30}, kBadge, "Circle");
    auto* badge = dot->gameObject()->AddComponent<AlertIndicator>();
    badge->image = dot;
    // Set before the badge wakes, so that it starts hidden until something raises the alert.
    badge->deactivateOnAwake = true;
    return badge;
}

// Builds the slot directly, without going through the registry. The element's 140 by 140 size is
// already set, so BuildItemSlot keeps it. The inventory may be null when there is no save record.
ItemUIFrame* Slot(engine::Transform* parent, const char* name, engine::Vector2 at, Inventory* inventory) {
    engine::GameObject* go = UIFactory::Element(name, parent, at, {140, 140});
    ForgeTemplates::BuildItemSlot(*go);
    auto* frame = go->GetComponent<ItemUIFrame>();
    frame->playerInventory = inventory;
    return frame;
}

// Gives a root the common popup frame: a dimmed background, then the body, so the body comes after
// the dim among the children. Content belongs under the returned body. The popup comes back
// through popupOut, which must not be null.
engine::Transform* PopupBody(engine::GameObject* root, engine::Vector2 size, Popup** popupOut) {
    UIFactory::Group(root);
    UIFactory::FullImage("Dim", root->transform(), {0, 0, 0, 0.6f});
    engine::Transform* body = UIFactory::Image("Body", root->transform(), {0, 0}, size, kPanel, "UISprite")->transform();
    auto* popup = root->AddComponent<Popup>();
    // The popup is given the body alone as its panel, apart from the dim.
    popup->panelTransform = body;
    *popupOut = popup;
    return body;
}
}  // namespace

void ForgeTemplates::BuildItemSlot(engine::GameObject& root) {
    // The root may be a plain object when the slot is built from the template, so a rect transform
    // is made sure of first.
    auto* rt = engine::RectTransform::Ensure(&root);
    // Only the width decides: zero or less gives the standard 140 by 140, while a preset 200 by
    // 200 is kept.
    if (rt->sizeDelta.x <= 0) rt->sizeDelta = {140, 140};
    engine::Vector2 size = rt->sizeDelta;
    // Created before the icon and the count, so that it lies behind them.
    engine::Image* rarity = UIFactory::Image("Rarity", root.transform(), {0, 0}, size, engine::Color::white(), "UISprite");
    auto* frame = root.AddComponent<ItemUIFrame>();
    frame->rarityBackground = rarity;
    // The icon takes 70 percent of the slot: 98 by 98 for a slot of 140.
    frame->itemIcon = UIFactory::Image("Icon", root.transform(), {0, 8}, size * 0.7f, engine::Color::white());
    // The count moves with the size too: for a height of 140 its offset is -56.
    frame->itemCountText = UIFactory::Label("Count", root.transform(), {0, -size.y * 0.4f}, {size.x, 36}, "", 30);
}

// Can be called repeatedly: the slot is registered only if its name is not taken yet.
void ForgeTemplates::Register() {
    if (!TemplateRegistry::Has(ItemSlot)) TemplateRegistry::Register(engine::Template{ItemSlot, &BuildItemSlot});
}

BlacksmithSmelting* ForgeTemplates::BuildForge(engine::Transform* canvas, GameData* gameData,
                                               ItemScriptableObject* fuel) {
    // The template has to be registered before the list looks it up further down.
    Register();
    // Lasts until the function returns, so components do not wake while their fields are still
    // being filled.
    engine::DeferAwakeScope defer;
    auto& reg = engine::AssetRegistry::Get();
    engine::GameObject* root = UIFactory::Stretched("Forge", canvas);
    Popup* popup = nullptr;
    engine::Transform* body = PopupBody(root, {1100, 760}, &popup);
    // A null save record is allowed: the forge is still built, with a null inventory and its own
    // default state.
    Inventory* inventory = gameData ? gameData->playerInventory : nullptr;

    auto* forge = root->AddComponent<BlacksmithSmelting>();
    forge->playerInventory = inventory;
    if (gameData) {
        forge->smeltingInput = gameData->smeltingInput;
        forge->inputCount = gameData->smeltingInputCount;
        forge->outputCount = gameData->smeltingOutputCount;
        forge->isSmelting = gameData->isSmelting;
        forge->lastSmeltedTime = gameData->lastSmeltedTime;
        // The database is optional even in a save record; without it the total keeps its default.
        if (gameData->achievementDatabase)
            forge->totalSmeltedCount = gameData->achievementDatabase->additionalData.totalSmeltedCount;
    }
    forge->smeltingOutputItem = reg.Find<ItemVariable>("SmeltingOfflineOutputItem");
    forge->smeltingOfflineCount = reg.Find<IntVariable>("SmeltingOfflineCount");
    forge->efficientForgerSkill = reg.Find<SkillSO>("Skill efficientForger");
    forge->showDialogueEvent = reg.Find<DialogueGameEvent>("ShowDialogue");
    forge->smeltBoostDialogue = reg.Find<DialogueSO>("Dialogue SmeltBoost");

    UIFactory::Label("Title", body, {0, 320}, {900, 80}, "The Forge", 56);
    ItemUIFrame* input = Slot(body, "Input", {-330, 120}, inventory);
    ItemUIFrame* output = Slot(body, "Output", {330, 120}, inventory);
    ItemUIFrame* fuelSlot = Slot(body, "Fuel", {0, -80}, inventory);
    // Input and output slots differ only in these two display settings.
    input->DisplayMinimum = true;
    output->blackoutIf0 = false;
    fuelSlot->item = fuel;
    forge->inputItem = input;
    forge->outputItem = output;
    forge->fuelItem = fuelSlot;
    forge->inputIndicator = Badge(input->transform(), {60, 60});
    forge->collectIndicator = Badge(output->transform(), {60, 60});

    engine::Image* fireBack = UIFactory::Image("FireBack", body, {0, 120}, {320, 60}, {0.1f, 0.07f, 0.05f, 1}, "UISprite");
    engine::Image* fill = UIFactory::Image("FireFill", fireBack->transform(), {0, 0}, {320, 60}, {1, 0.55f, 0.1f, 1});
    fill->type = engine::Image::Type::Filled;
    // The fire bar starts empty.
    fill->fillAmount = 0;
    auto* fire = fireBack->gameObject()->AddComponent<BlacksmithFire>();
    fire->fireFill = fill;
    // Flames rise off the fill while the forge runs; a flare leaves it as each item is done.
    auto particles = [&](const char* name) {
        auto* ps = UIFactory::Element(name, fireBack->transform(), {0, 0}, {10, 10})->AddComponent<engine::UIParticleSystem>();
        // Both effects wait for the fire script, which gets pointers to them.
        ps->playOnAwake = false;
        // Runs on scaled game time, so the flames slow down or stop with the game.
        ps->useUnscaledTime = false;
        ps->sprite = "circle:#ffffff";
        ps->startColorMin = {1, 0.45f, 0.1f, 0.9f};
        ps->startColorMax = {1, 0.85f, 0.3f, 1};
        ps->shapeRadius = 130;
        return ps;
    };
    engine::UIParticleSystem* flames = particles("Flames");
    // At 18 a second and 0.9 s of life about 16 flames are alive at once, well below the cap of
    // 40.
    flames->emission.rateOverTime = 18;
    flames->startLifetime = 0.9f;
    flames->startSpeed = 30;
    flames->startSize = 18;
    // Negative gravity pulls the flames upward.
    flames->gravity = -160;
    flames->maxParticles = 40;
    fire->flameParticles = flames;
    engine::UIParticleSystem* glow = particles("Glow");
    glow->SetOneShot(16, 0.2f);
    glow->startLifetime = 0.6f;
    glow->startSpeed = 200;
    glow->startSize = 26;
    glow->gravity = -120;
    fire->glowParticles = glow;
    // The forge reaches the bar and both effects through this one script.
    forge->flameScript = fire;
    forge->timeText = UIFactory::Label("Time", body, {0, 200}, {700, 50}, "", 30);

    // Captured by the buttons instead of the raw pointer and tested on each click, so a click
    // after the forge is gone does nothing.
    engine::Handle<BlacksmithSmelting> f(forge);
    // Creates a button on the body and attaches its action. It captures locals by reference, so it
    // must not be kept beyond this function.
    auto button = [&](const char* name, engine::Vector2 at, const char* label, std::function<void()> fn) {
        engine::Button* b = UIFactory::Button(name, body, at, label, {240, 90});
        ButtonResponse::On(b, std::move(fn));
        return b;
    };
    // The four buttons stand 260 apart and are 240 wide, which leaves gaps of 20.
    forge->startButton = button("Start", {-390, -280}, "Start", [f] { if (f) f->StartSmelting(); });
    forge->stopButton = button("Stop", {-130, -280}, "Stop", [f] { if (f) f->ManualStopSmelting(); });
    forge->boostButton = button("Boost", {130, -280}, "Boost", [f] { if (f) f->TryBoost(); });
    forge->collectButton = button("Collect", {390, -280}, "Collect", [f] { if (f) f->CollectOutput(); });
    forge->startIndicator = Badge(forge->startButton->transform(), {110, 35});
    engine::Handle<Popup> p(popup);
    // Closing only hides the popup; it calls nothing on the forge.
    ButtonResponse::On(UIFactory::Button("Close", body, {480, 320}, "X", {90, 90}), [p] {
        if (p) p->Hide();
    });
    popup->firstSelected = forge->startButton->gameObject();

    // The input list: one slot per smeltable item.
    engine::GameObject* listRoot = UIFactory::Stretched("InputList", root->transform());
    Popup* listPopup = nullptr;
    // The list is a second popup under the forge's root, with its own dim and body.
    engine::Transform* listBody = PopupBody(listRoot, {1000, 300}, &listPopup);
    engine::GameObject* row = UIFactory::Element("Items", listBody, {0, 0}, {940, 160});
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    // Six slots of 140 with five gaps of 20 fill the row's width of 940 exactly.
    layout->spacing = 20;
    forge->smeltingItemsTransform = row->transform();
    forge->itemFrameTemplate = TemplateRegistry::Find(ItemSlot);
    forge->smeltingItemsPopup = listPopup;
    // Needs the row and the slot template assigned above, and fills smeltingItems, which the loop
    // below goes through.
    forge->InstantiateSmeltingItems();
    for (auto& slot : forge->smeltingItems)
        if (slot) {
            slot->ShowRarity = true;
            slot->scaleOnClick = true;
        }
    // With no items, or an empty first entry, the list popup is left without a first selection.
    if (!forge->smeltingItems.empty() && forge->smeltingItems.front())
        listPopup->firstSelected = forge->smeltingItems.front()->gameObject();
    return forge;
}

// Builds the popup and puts the tracker on the same root. Without a save record the login and
// smelting times keep their defaults and the output slot gets no inventory.
OfflineTracker* ForgeTemplates::BuildOfflineTracker(engine::Transform* canvas, GameData* gameData) {
    Register();
    engine::DeferAwakeScope defer;
    auto& reg = engine::AssetRegistry::Get();
    engine::GameObject* root = UIFactory::Stretched("WelcomeBack", canvas);
    Popup* popup = nullptr;
    engine::Transform* body = PopupBody(root, {900, 640}, &popup);
    auto* tracker = root->AddComponent<OfflineTracker>();
    tracker->popup = popup;
    tracker->gameData = gameData;
    if (gameData) {
        tracker->lastLogin = gameData->lastLogin;
        tracker->lastSmeltTime = gameData->lastSmeltedTime;
    }
    // The same assets that BuildForge hands to the forge, so both components work on the same item
    // and count.
    tracker->offlineSmeltingOutputItem = reg.Find<ItemVariable>("SmeltingOfflineOutputItem");
    tracker->offlineSmeltingCount = reg.Find<IntVariable>("SmeltingOfflineCount");
    UIFactory::Label("Title", body, {0, 250}, {800, 80}, "Welcome back", 56);
    engine::Text* away = UIFactory::Label("TimeAway", body, {0, 170}, {800, 50}, "", 34);
    // The text's own object doubles as the root of the away-time display.
    tracker->offlineTimerRoot = away->gameObject();
    tracker->offlineTimeText = away;
    engine::GameObject* tab = UIFactory::Element("Smelted", body, {0, 20}, {800, 200});
    tracker->smeltingTab = tab;
    tracker->smeltingOutputFrame = Slot(tab->transform(), "Output", {-250, 0}, gameData ? gameData->playerInventory : nullptr);
    tracker->smeltingSubheading = UIFactory::Label("Subheading", tab->transform(), {120, 0}, {520, 120}, "", 34);
    engine::GameObject* potions = UIFactory::Element("Potions", body, {0, -170}, {800, 110});
    tracker->potionRoot = potions;
    // This order is also the order of the icons from left to right. A new potion type needs an
    // entry here to get one.
    const PotionSO::PotionType types[] = {PotionSO::PotionType::Time, PotionSO::PotionType::Enemy,
                                          PotionSO::PotionType::Resource, PotionSO::PotionType::Rarity,
                                          PotionSO::PotionType::Pink};
    // Five icons in steps of 140 start at -280 and end at 280, so the row is centred on 0; at 100
    // wide they have gaps of 40.
    float x = -280;
    for (auto type : types) {
        engine::Image* img = UIFactory::Image("Potion", potions->transform(), {x, 0}, {100, 100}, engine::Color::white(),
                                              "Potion");
        // Stored by type, and as the whole object instead of its image.
        tracker->potionImages[type] = img->gameObject();
        x += 140;
    }
    engine::Button* ok = UIFactory::Button("Accept", body, {0, -270}, "OK", {260, 90});
    engine::Handle<Popup> p(popup);
    // Accepting only hides the popup; no call to the tracker is made here.
    ButtonResponse::On(ok, [p] {
        if (p) p->Hide();
    });
    popup->firstSelected = ok->gameObject();
    return tracker;
}

}  // namespace game
