/*
 * Assembles the in-game HUD in code: a canvas, its panels, the touch controls, and the listeners
 * that connect event channels to them. Content carries the assets in, each builder turns part of
 * it into one panel, and Build returns the components in a Hud. Creation order matters twice,
 * because later siblings draw over earlier ones and because the final settings step moves whatever
 * the canvas holds by then. Panels do not call each other; an event reaches them through listener
 * objects whose callbacks hold handles and test them first. AddToCaveScene runs this with registry
 * assets and then ties the arrow, sticks and hold button to the player when a level starts.
 */
#include "game/Templates/HudTemplate.h"

#include <string>

#include "engine/assets/AssetRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Events/EnemyGameEvent.h"
#include "game/Events/EnemyGameEventListener.h"
#include "game/Events/GameEvent.h"
#include "game/Events/GameEventListener.h"
#include "game/Input/InputManager.h"
#include "game/Input/InputPressed.h"
#include "game/Input/TextSpriteSheet.h"
#include "game/Input/TextToInputIcon.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/LootObject.h"
#include "game/Managers/FloorLoopSettings.h"
#include "game/Saving/GameData.h"
#include "game/Settings/GameSettings.h"
#include "game/Skills/SkillSO.h"
#include "game/Templates/PickupPopupTemplates.h"
#include "engine/text/Typewriter.h"
#include "game/Events/PowerRocksGameEvent.h"
#include "game/Events/PowerRocksGameEventListener.h"
#include "game/Events/PowerupGameEvent.h"
#include "game/Events/PowerupGameEventListener.h"
#include "game/PowerRocks/PowerRockData.h"
#include "game/PowerRocks/PowerRocks.h"
#include "game/Powerups/PowerupData.h"
#include "game/Powerups/StatPowerups.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Events/Vector3Event.h"
#include "game/Events/Vector3GameEventListener.h"
#include "engine/input/OnScreenJoystick.h"
#include "game/Input/InputMovementFree.h"
#include "game/Player/PlayerInteract.h"
#include "game/UI/AbilityButton.h"
#include "game/UI/DeviceSpecific.h"
#include "game/UI/HoldButton.h"
#include "game/UI/JoystickToggler.h"
#include "game/UI/JoystickVisual.h"
#include "game/UI/IndicatorBeam.h"
#include "game/UI/TargetIndicator.h"
#include "game/UI/CritIndicator.h"
#include "game/UI/EffectDisplay.h"
#include "game/UI/EffectDisplayManager.h"
#include "game/UI/NewHealthUI.h"
#include "game/UI/NewHealthUIManager.h"
#include "game/UI/PowerupUIManager.h"
#include "game/UI/PowerupUIPopup.h"
#include "game/UI/ReviveAnimation.h"
#include "game/UI/CanvasFader.h"
#include "game/UI/CoinAnimation.h"
#include "game/UI/CoinAnimationCoin.h"
#include "game/UI/CoinDisplay.h"
#include "game/UI/HealthUI.h"
#include "game/UI/HealthUIManager.h"
#include "game/UI/ObjectiveUI.h"
#include "game/UI/Timer.h"
#include "game/UI/TutorialInputChecker.h"
#include "game/UI/TutorialInputText.h"
#include "game/UI/UIFactory.h"
#include "game/UI/GreenMode.h"
#include "game/UI/OnscreenPrompt.h"
#include "game/UI/OnscreenPrompts.h"
#include "game/UI/UISettingsAdjuster.h"
#include "game/Unlockables/AbilitySO.h"
#include "game/Unlockables/PotionSO.h"
#include "game/Unlockables/StatSO.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"

namespace game {

using engine::GameObject;
using engine::Vector2;

namespace {

// T appears only in the return type, so callers must spell it out. The same name asked for under
// another type is a different lookup, so both the type and the string have to match the registered
// asset.
template <class T>
T* A(const char* name) {
    return engine::AssetRegistry::Get().Find<T>(name);
}

// Gives each subscription its own child object, named after the channel so it can be found in the
// hierarchy. A null channel is skipped without a word, which lets a scene leave out channels it
// does not use. Nothing is returned: the listener lives as long as its parent does.
void Listen(engine::Transform* parent, GameEvent* channel, std::function<void()> response) {
    if (!channel) return;
    GameObject* go = GameObject::Create("On " + channel->name, parent);
    // The object stays inactive until Event and Response are both set. Activating it earlier would
    // let the listener start with no channel to subscribe to.
    go->SetActive(false);
    auto* listener = go->AddComponent<GameEventListener>();
    listener->Event = channel;
    listener->Response = std::move(response);
    go->SetActive(true);
}

engine::RectTransform* Rect(GameObject* go) { return engine::RectTransform::Of(go); }

// Shared look of the normal and the bonus heart, which differ only in tint. The LayoutElement
// matters because the row does not stretch its children: the preferred size of 72 is what gives a
// heart its place.
void HeartLook(GameObject& root, bool bonus) {
    engine::RectTransform::Ensure(&root);
    auto* layout = root.AddComponent<engine::LayoutElement>();
    layout->preferredWidthValue = layout->preferredHeightValue = 72;
    auto* heart = root.AddComponent<HealthUI>();
    heart->fadeTime = 0.5f;
    auto* image = UIFactory::FullImage("Image", root.transform(), engine::Color::white(), "Heart");
    image->raycastTarget = false;
    // The tint multiplies the same Heart sprite, so bonus hearts turn bluish without needing art
    // of their own.
    if (bonus) image->color = {0.55f, 0.8f, 1, 1};
}

// The function-local static is built on the first call and then shared, so repeated HUD builds
// reuse one template object.
const engine::Template& HeartTemplate() {
    static const engine::Template t{"Heart", [](GameObject& root) { HeartLook(root, false); }};
    return t;
}
const engine::Template& BonusHeartTemplate() {
    static const engine::Template t{"BonusHeart", [](GameObject& root) { HeartLook(root, true); }};
    return t;
}
// The coin template must outlive every HUD, because BuildCoinFlight stores its address rather than
// a copy. The static gives it that lifetime.
const engine::Template& CoinSpriteTemplate() {
    static const engine::Template t{"FlyingCoin", [](GameObject& root) {
                                        // There is no layout group on the flight layer, so the
                                        // size is set directly here instead of through a
                                        // LayoutElement.
                                        engine::RectTransform::Ensure(&root)->sizeDelta = {44, 44};
                                        auto* image = root.AddComponent<engine::Image>();
                                        image->sprite = "Coin";
                                        image->raycastTarget = false;
                                        root.AddComponent<CoinAnimationCoin>()->image = image;
                                    }};
    return t;
}

// Fills the timer from three sources: widgets made here, assets from the content, and tuning
// numbers from the loop settings. The timer does not start here; the levelStart listener in Build
// calls StartLevel.
Timer* BuildTimer(const HudTemplate::Content& c, engine::Transform* hud) {
    auto* root = UIFactory::Element("Timer", hud, {0, 470}, {400, 110});
    auto* timer = root->AddComponent<Timer>();
    timer->timerCanvas = UIFactory::Group(root);
    timer->timerText = UIFactory::Label("Time", root->transform(), {0, 0}, {400, 110}, "", 72);
    // A separate small panel to the right of the clock shows added time. It has its own canvas
    // group, so it can fade while the main time stays visible.
    auto* add = UIFactory::Element("Added", root->transform(), {270, -10}, {160, 80});
    auto* fader = add->AddComponent<CanvasFader>();
    fader->canvasGroup = UIFactory::Group(add, 0);
    fader->showTime = 1;
    fader->fadeInTime = fader->fadeOutTime = 0.25f;
    timer->timerAddFader = fader;
    timer->timerAddText = UIFactory::Label("Text", add->transform(), {0, 0}, {160, 80}, "", 48);
    timer->timerAddText->color = {0.5f, 1, 0.5f, 1};
    timer->hasPlayerTakenDamage = c.hasPlayerTakenDamage;
    timer->deathCount = c.deathCount;
    timer->tickingSound = c.tickingSound;
    timer->timePotion = c.timePotion;
    timer->tacticalSweepSkill = c.tacticalSweepSkill;
    // With no settings asset the struct's own defaults apply. The reference may point at this
    // local, which is fine only because the numbers are copied into the timer before the function
    // returns; do not store the reference.
    FloorLoopSettings defaults;
    const FloorLoopSettings& loop = c.loop ? *c.loop : defaults;
    timer->maxTime = loop.maxTime;
    timer->newFloorTime = loop.newFloorTime;
    timer->lowTimeThreshold = loop.lowTimeThreshold;
    timer->extendedPeriod = loop.extendedPeriod;
    timer->extendedMultiplier = loop.extendedMultiplier;
    // Red when empty, white when full.
    timer->textColors = {{1, 0.15f, 0.1f, 1}, {1, 1, 1, 1}};
    return timer;
}

// The heart version of the health bar, built when pipBar is off. It makes only the row: the hearts
// come from the two templates, and the row object itself is their parent.
HealthUIManager* BuildHearts(const HudTemplate::Content& c, engine::Transform* hud) {
    auto* root = UIFactory::Element("Hearts", hud, {-640, 470}, {600, 80});
    auto* row = root->AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 8;
    // With expansion off, hearts keep their 72 units and pack from the left, 8 apart. Seven take 7
    // * 72 + 6 * 8 = 552 of the 600 units; an eighth would need 632.
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    row->childAlignment = engine::TextAnchor::MiddleLeft;
    auto* bar = root->AddComponent<HealthUIManager>();
    bar->healthTemplate = HeartTemplate();
    bar->bonusHealthTemplate = BonusHeartTemplate();
    bar->healthParent = root->transform();
    bar->playerHealth = c.playerHealth;
    bar->bonusHealth = c.bonusHealth;
    bar->maxHealth = c.maxHealth;
    return bar;
}

// Makes two fixed marks, one at screen centre and one at the resting place, plus the panel that
// travels. The panel is a child of the resting mark, so its own local position at rest is zero and
// moving the mark moves the whole banner's home.
ObjectiveUI* BuildBanner(const HudTemplate::Content& c, engine::Transform* hud) {
    auto* center = UIFactory::Element("BannerCenter", hud, {0, 0}, {10, 10});
    auto* rest = UIFactory::Element("BannerRest", hud, {0, 350}, {900, 130});
    // The panel moves and scales; its children draw over it in order.
    auto* panel = UIFactory::Element("Banner", rest->transform(), {0, 0}, {900, 130});
    auto* background = panel->AddComponent<engine::Image>();
    background->sprite = "Panel";
    background->color = {0.05f, 0.04f, 0.08f, 0.7f};
    background->raycastTarget = false;
    // The shadow has to be created before the label to lie beneath it. Its offset of (3, -23)
    // against (0, -20) puts it 3 units right and 3 down; the floor text below repeats this with 2
    // units.
    auto* shadow = UIFactory::Label("Shadow", panel->transform(), {3, -23}, {880, 70}, "", 52);
    shadow->color = {0, 0, 0, 1};
    auto* label = UIFactory::Label("Objective", panel->transform(), {0, -20}, {880, 70}, "", 52);
    auto* floor = UIFactory::Element("Floor", panel->transform(), {0, 40}, {600, 50});
    // The component sits on the label's object, not on the panel, and no field passes the label
    // itself. Moving it to another object would separate it from the main text, while the panel to
    // move is given explicitly.
    auto* banner = label->gameObject()->AddComponent<ObjectiveUI>();
    banner->rectTransform = Rect(panel);
    banner->center = Rect(center);
    banner->background = background;
    banner->shadow = shadow;
    // The floor line has its own group, starting at 0, so it can appear and vanish separately from
    // the objective text.
    banner->floorCanvas = UIFactory::Group(floor, 0);
    banner->floorTextShadow = UIFactory::Label("Shadow", floor->transform(), {2, -2}, {600, 50}, "", 36);
    banner->floorTextShadow->color = {0, 0, 0, 1};
    banner->floorText = UIFactory::Label("Text", floor->transform(), {0, 0}, {600, 50}, "", 36);
    banner->floorNumber = c.floorNumber;
    banner->displaySound = c.bannerSound;
    return banner;
}

// The count and the change text share x = 40 and a width of 280, so their left edges line up at 40
// - 140 = -100. The icon ends at -150 + 36 = -114, which leaves a gap of 14.
CoinDisplay* BuildCoins(const HudTemplate::Content& c, engine::Transform* hud) {
    auto* root = UIFactory::Element("Coins", hud, {700, 470}, {400, 90});
    auto* display = root->AddComponent<CoinDisplay>();
    auto* icon = UIFactory::Image("Icon", root->transform(), {-150, 0}, {72, 72}, engine::Color::white(), "Coin");
    icon->raycastTarget = false;
    display->coinFrameIcon = icon->transform();
    // The "0" is only a starting text. The coinsChanged listener in Build calls SetText to refresh
    // it.
    display->text = UIFactory::Label("Count", root->transform(), {40, 0}, {280, 90}, "0", 60);
    display->text->alignment = engine::Text::Align::Left;
    display->updateText = UIFactory::Label("Change", root->transform(), {40, -70}, {280, 60}, "", 40);
    display->updateText->alignment = engine::Text::Align::Left;
    display->var = c.coins;
    display->pickupSound = c.coinPickupSound;
    return display;
}

// The layer covers the whole canvas, so coins can fly anywhere on screen. Its own transform is
// given as the target transform.
CoinAnimation* BuildCoinFlight(engine::Transform* hud) {
    auto* layer = UIFactory::Stretched("CoinFlight", hud);
    auto* flight = layer->AddComponent<CoinAnimation>();
    flight->coinTemplate = &CoinSpriteTemplate();
    flight->targetTransform = layer->transform();
    return flight;
}

// Builds one ability button from the back forward: frame, icon, then the cooldown disc that
// darkens the icon. Build calls it only for slots with an ability, and gives the position so that
// the layout stays in one place.
AbilityButton* BuildAbility(const HudTemplate::Content& c, const HudTemplate::Content::Ability& slot,
                            engine::Transform* hud, Vector2 at) {
    auto* go = UIFactory::Element(slot.ability ? slot.ability->name : std::string("Ability"), hud, at, {130, 130});
    auto* frame = go->AddComponent<engine::Image>();
    frame->sprite = "Frame";
    auto* button = go->AddComponent<engine::Button>();
    auto* icon = UIFactory::Image("Icon", go->transform(), {0, 0}, {96, 96}, engine::Color::white());
    // The icon and the cooldown disc ignore raycasts, so a press lands on the frame, which is on
    // the same object as the Button.
    icon->raycastTarget = false;
    auto* cooldown = UIFactory::Image("Cooldown", go->transform(), {0, 0}, {110, 110}, {0.05f, 0.05f, 0.1f, 0.75f}, "Circle");
    // Only a Filled image is cut down by its fill amount. Radial360 makes the dark disc sweep
    // round like a clock hand as that amount changes.
    cooldown->type = engine::Image::Type::Filled;
    cooldown->fillMethod = engine::Image::FillMethod::Radial360;
    cooldown->raycastTarget = false;
    auto* ab = go->AddComponent<AbilityButton>();
    ab->ability = slot.ability;
    ab->button = button;
    ab->buttonImage = icon;
    ab->cooldownImage = cooldown;
    ab->frameImage = frame;
    // The ready look: a warm glow on the frame.
    ab->frameMaterial = engine::Material::Create("UI", "AbilityReady");
    ab->frameMaterial->SetMainColor({1, 0.85f, 0.45f, 1});
    ab->refreshedSound = c.abilityRefreshedSound;
    // The three skills go to fixed numbered fields, so their order in the content array decides
    // which is which.
    ab->abilityAbsorberSkill1 = c.abilityAbsorberSkills[0];
    ab->abilityAbsorberSkill2 = c.abilityAbsorberSkills[1];
    ab->abilityAbsorberSkill3 = c.abilityAbsorberSkills[2];
    // The ability's key, buffered; the button's cooldown is the only one.
    auto* input = go->AddComponent<InputPressed>();
    input->inputActive = slot.input;
    input->automaticCooldown = false;
    // The pointer is copied out because the lambda outlives this call. Capturing c by reference
    // would dangle: AddToCaveScene passes a temporary Content that is gone once Build returns.
    BoolVariable* disabled = c.disableAbilityButtons;
    // A missing flag counts as not disabled, so the ability stays usable. The value is read at
    // each check, so changing the variable takes effect without rebuilding the button.
    input->CanUseInputFunction = [disabled] { return !disabled || !disabled->value; };
    ab->inputPressed = input;
    return ab;
}

// The action's key or button for the device in use, in a corner of its button.
TextToInputIcon* BuildPrompt(const HudTemplate::Content& c, engine::Transform* button, const std::string& action,
                             Vector2 at) {
    // An empty action name means no prompt, and the null result is expected: callers test it
    // before storing the prompt or using it.
    if (action.empty()) return nullptr;
    auto* label = UIFactory::Label("Prompt", button, at, {64, 44}, "", 30);
    label->raycastTarget = false;
    auto* prompt = label->gameObject()->AddComponent<TextToInputIcon>();
    prompt->text = label;
    prompt->actionName = action;
    prompt->spriteAssetsList = c.promptSprites;
    return prompt;
}

// The tutorial room's prompt: "Try it: <action>" with the action's glyph,
// one checker per step started by the step's channel.
void BuildTutorialPrompt(const HudTemplate::Content& c, HudTemplate::Hud& hud, engine::Transform* root,
                         engine::Transform* wiring) {
    // Without steps nothing is created, so the prompt pointer and the list of checkers in the Hud
    // stay as they were.
    if (c.tutorialSteps.empty()) return;
    auto* panel = UIFactory::Element("TutorialPrompt", root, {0, 230}, {760, 90});
    auto* text = panel->AddComponent<TutorialInputText>();
    text->canvasGroup = UIFactory::Group(panel, 0);
    text->nameText = UIFactory::Label("Name", panel->transform(), {-70, 0}, {560, 80}, "", 48);
    auto* glyph = UIFactory::Label("Glyph", panel->transform(), {290, 0}, {140, 80}, "", 48);
    // The action name is not set here, unlike in BuildPrompt, because this one glyph serves all
    // the steps in turn.
    text->promptObj = glyph->gameObject()->AddComponent<TextToInputIcon>();
    text->promptObj->text = glyph;
    text->promptObj->spriteAssetsList = c.promptSprites;
    text->mobileIconImage = UIFactory::Image("Icon", panel->transform(), {290, 0}, {80, 80}, engine::Color::white());
    text->mobileIconImage->raycastTarget = false;
    // The glyph and this icon occupy the same spot at x = 290. Zero scale keeps the icon out of
    // sight at first, so the two do not overlap.
    text->mobileIconImage->transform()->localScale = {0, 0, 0};
    hud.tutorialPrompt = text;
    InputManager* input = InputManager::Instance();
    // A scene may have no input manager, or one without a player input. The checkers are still
    // built then, with a null action.
    engine::InputActionAsset* actions = input && input->playerInput ? input->playerInput->actions : nullptr;
    for (const auto& step : c.tutorialSteps) {
        auto* check = GameObject::Create("Check " + step.actionName, panel->transform())->AddComponent<TutorialInputChecker>();
        // Two different names are in play. actionName finds the input action, such as "Mine",
        // while the checker's own actionName field receives the display name, such as
        // "tutorial.action.mine". Swapping them would break the lookup or show the wrong text.
        check->action = actions ? actions->FindAction(step.actionName) : nullptr;
        check->actionName = step.displayName;
        check->tutorialInputText = text;
        hud.tutorialChecks.push_back(check);
        // The callback keeps a handle rather than the raw pointer, so an event raised after the
        // checker is destroyed does nothing.
        engine::Handle<TutorialInputChecker> h(check);
        Listen(wiring, step.begins, [h] { if (h) h->StartChecking(); });
    }
}


// One name shared by the pips, the starter bar and the normal material, so that they keep matching
// when it is changed.
constexpr const char* kPipSprite = "rounded:#e8303c:#3a0008";

// Pips are 28 wide in a row with spacing 4, so each after the first adds 32. The 520-unit row in
// BuildPips holds 16 of them, at 16 * 32 - 4 = 508.
void PipLook(GameObject& root) {
    engine::RectTransform::Ensure(&root);
    auto* layout = root.AddComponent<engine::LayoutElement>();
    layout->preferredWidthValue = 28;
    layout->preferredHeightValue = 44;
    root.AddComponent<NewHealthUI>()->canvasGroup = root.AddComponent<engine::CanvasGroup>();
    UIFactory::FullImage("Image", root.transform(), engine::Color::white(), kPipSprite)->raycastTarget = false;
}

// Serves for normal and bonus pips alike. Unlike the hearts, which have a template each, pips are
// told apart by the materials BuildPips hands to the manager.
const engine::Template& PipTemplate() {
    static const engine::Template t{"Pip", [](GameObject& root) { PipLook(root); }};
    return t;
}

// The alternative to BuildHearts, at the same position and fed by the same three health values.
// Build makes one or the other, never both.
NewHealthUIManager* BuildPips(const HudTemplate::Content& c, engine::Transform* hud) {
    auto* root = UIFactory::Element("Pips", hud, {-640, 470}, {600, 80});
    auto* heart = UIFactory::Image("MainHeart", root->transform(), {-250, 0}, {72, 72}, engine::Color::white(), "Heart");
    auto* starter = UIFactory::Image("StarterBar", root->transform(), {-200, 0}, {20, 44}, engine::Color::white(), kPipSprite);
    // The pips get a row of their own so that the layout group does not rearrange the heart and
    // the starter bar. The pieces sit close together: the heart ends at -214, the starter bar
    // spans -210 to -190, and the row begins at 80 - 260 = -180.
    auto* parent = UIFactory::Element("Row", root->transform(), {80, 0}, {520, 60});
    auto* row = parent->AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 4;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    row->childAlignment = engine::TextAnchor::MiddleLeft;
    auto* bar = root->AddComponent<NewHealthUIManager>();
    bar->healthTemplate = PipTemplate();
    bar->bonusHealthTemplate = PipTemplate();
    bar->healthRoot = root->transform();
    bar->healthParent = parent->transform();
    bar->mainHeart = heart;
    bar->starterBar = starter;
    // Four materials cover two choices, normal or bonus and steady or fading. Both bonus ones must
    // get the same colour, or a bonus pip would change hue when it starts to fade; it is the tint
    // the bonus hearts use.
    bar->normalMaterial = engine::Material::Create("UI", kPipSprite);
    bar->fadeMaterial = engine::Material::Create("UI", "PipFade");
    bar->bonusMaterial = engine::Material::Create("UI", "PipBonus");
    bar->bonusMaterial->SetMainColor({0.55f, 0.8f, 1, 1});
    bar->bonusFadeMaterial = engine::Material::Create("UI", "PipBonusFade");
    bar->bonusFadeMaterial->SetMainColor({0.55f, 0.8f, 1, 1});
    bar->playerHealth = c.playerHealth;
    bar->bonusHealth = c.bonusHealth;
    bar->maxHealth = c.maxHealth;
    return bar;
}

// Placed at the bottom left, mirroring the first ability slot at the bottom right. The count
// starts empty and is refreshed by UpdateValue through the critChanged listener.
CritIndicator* BuildCrit(const HudTemplate::Content& c, engine::Transform* hud) {
    auto* root = UIFactory::Element("Crit", hud, {-820, -430}, {220, 100});
    auto* crit = root->AddComponent<CritIndicator>();
    crit->canvasGroup = UIFactory::Group(root);
    crit->pickaxeImage = UIFactory::Image("Pickaxe", root->transform(), {-60, 0}, {80, 80}, engine::Color::white(), "Pickaxe");
    crit->pickaxeImage->raycastTarget = false;
    crit->critTextObject = UIFactory::Label("Count", root->transform(), {50, 0}, {130, 70}, "", 40);
    crit->critMaterial = engine::Material::Create("UI", "CritGlow");
    crit->critMaterial->SetMainColor({1, 0.85f, 0.3f, 1});
    crit->critNumber = c.critNumber;
    crit->critSkill = c.critSkill;
    return crit;
}

// Creates a display for each effect up front and pairs the two in the manager, so nothing has to
// be built when an effect begins. The order of c.effects is the order along the row.
EffectDisplayManager* BuildEffects(const HudTemplate::Content& c, engine::Transform* hud) {
    auto* root = UIFactory::Element("Effects", hud, {-640, 390}, {600, 64});
    auto* row = root->AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 8;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    row->childAlignment = engine::TextAnchor::MiddleLeft;
    auto* manager = root->AddComponent<EffectDisplayManager>();
    for (IEffect* effect : c.effects) {
        // A null effect gets no display at all, so it leaves no empty place in the row.
        if (!effect) continue;
        auto* go = UIFactory::Element("Effect", root->transform(), {0, 0}, {56, 64});
        auto* layout = go->AddComponent<engine::LayoutElement>();
        layout->preferredWidthValue = 56;
        layout->preferredHeightValue = 64;
        auto* display = go->AddComponent<EffectDisplay>();
        display->layoutElement = layout;
        // Displays start with their group at 0, since no effect is known to be running yet.
        display->canvasGroup = UIFactory::Group(go, 0);
        display->icon = UIFactory::Image("Icon", go->transform(), {0, 6}, {52, 52}, engine::Color::white());
        display->icon->raycastTarget = false;
        display->bar = UIFactory::Image("Bar", go->transform(), {0, -28}, {52, 8}, {0.4f, 0.9f, 1, 1}, "BarFill");
        display->bar->type = engine::Image::Type::Filled;
        // The bar starts empty. The Filled type set above is what makes this amount count; a plain
        // image would show at full width regardless.
        display->bar->fillAmount = 0;
        display->bar->raycastTarget = false;
        manager->powerupDisplays.emplace_back(effect, display);
    }
    return manager;
}

// Prepares a fixed set of three popups to be reused, so collecting a powerup does not create
// objects.
PowerupUIManager* BuildPowerups(const HudTemplate::Content& c, engine::Transform* hud) {
    auto* root = UIFactory::Element("Powerups", hud, {0, -300}, {400, 300});
    auto* manager = root->AddComponent<PowerupUIManager>();
    manager->powerupSound = c.powerupSound;
    for (int i = 0; i < 3; ++i) {
        // The popups stack upwards: i = 0, 1, 2 gives y = -100, 0, 100. At 90 high they leave gaps
        // of 10 and fit in the 300-unit parent.
        auto* go = UIFactory::Element("Popup", root->transform(), {0, -100.0f + 100.0f * static_cast<float>(i)}, {300, 90});
        auto* popup = go->AddComponent<PowerupUIPopup>();
        popup->canvasGroup = UIFactory::Group(go, 0);
        popup->moveInDistance = 40;
        popup->icon = UIFactory::Image("Icon", go->transform(), {-80, 0}, {72, 72}, engine::Color::white());
        popup->icon->raycastTarget = false;
        popup->valueText = UIFactory::Label("Value", go->transform(), {50, 0}, {180, 80}, "", 52);
        manager->popups.push_back(popup);
    }
    return manager;
}

// The text starts empty and the typewriter shares the label's object, while the animation sits on
// the root and is given the typewriter. The revived channel triggers it.
ReviveAnimation* BuildRevive(engine::Transform* hud) {
    auto* root = UIFactory::Element("Revive", hud, {0, 120}, {900, 140});
    auto* label = UIFactory::Label("Text", root->transform(), {0, 0}, {900, 140}, "", 84);
    label->color = {0.6f, 1, 0.6f, 1};
    auto* typewriter = label->gameObject()->AddComponent<engine::Typewriter>();
    auto* revive = root->AddComponent<ReviveAnimation>();
    revive->textTypewriter = typewriter;
    return revive;
}

// The arrow is a sprite in the world, not a canvas element, so it is created without a parent and
// is not destroyed with the canvas or scaled by the interface settings. What it circles is filled
// in later by AddToCaveScene.
TargetIndicator* BuildArrow(const HudTemplate::Content& c) {
    auto* go = GameObject::Create("TargetArrow");
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::Sprite{"Arrow"};
    sprite->size = {0.7f, 0.7f};
    // One above the beam's layers at 19, so the arrow stays readable where the two overlap.
    sprite->sortingOrder = 20;
    sprite->sharedMaterial = engine::Material::Create("Sprite", "TargetArrow");
    auto* arrow = go->AddComponent<TargetIndicator>();
    arrow->sprite = sprite;
    arrow->hideIndicator = c.hideTargetIndicator;
    arrow->yOffset = 0.2f;
    return arrow;
}

IndicatorBeam* BuildBeam(const HudTemplate::Content& c) {
    auto* go = GameObject::Create("TargetBeam");
    auto* beam = go->AddComponent<IndicatorBeam>();
    beam->hideIndicator = c.hideTargetIndicator;
    // Makes one glowing sprite under the beam object and returns its material, since the material
    // is what the beam component keeps. The layer name also goes into the material's name: "Smoke"
    // becomes "BeamSmoke".
    auto layer = [go](const char* name, engine::Vector2 size, engine::Color color) {
        auto* child = GameObject::Create(name, go->transform());
        auto* s = child->AddComponent<engine::SpriteRenderer>();
        s->sprite = engine::Sprite{"Glow"};
        s->size = size;
        s->sortingOrder = 19;
        s->sharedMaterial = engine::Material::Create("Sprite", std::string("Beam") + name);
        s->sharedMaterial->SetMainColor(color);
        return s->sharedMaterial;
    };
    beam->beamMaterial = layer("Beam", {0.8f, 3}, {1, 0.95f, 0.6f, 1});
    beam->smokeMaterial = layer("Smoke", {1.4f, 1.4f}, {0.9f, 0.9f, 1, 1});
    beam->particleMaterial = layer("Sparks", {0.5f, 0.5f}, {1, 0.9f, 0.4f, 1});
    return beam;
}

// Builds both joysticks and the hold button under one full-screen root, so they can be switched as
// a group for the device in use. Both sticks exist at all times and the toggler works on their
// canvas groups, so changing the setting needs no rebuild.
void BuildTouch(const HudTemplate::Content& c, HudTemplate::Hud& hud, engine::Transform* root) {
    auto* touch = UIFactory::Stretched("Touch", root);
    hud.touchRoot = touch->transform();
    // Floating: the ring sits at (0.15, 0.2) of the screen. Dynamic: it shows
    // where the finger went down. The setting makes one of them usable.
    auto stickAt = [touch](const char* name, bool dynamic) {
        auto* layer = UIFactory::Stretched(name, touch->transform());
        // Positions count from the centre of a 1920 by 1080 layout: 0.15 * 1920 - 960 = -672 and
        // 0.2 * 1080 - 540 = -324. The layer itself spans the screen; only the ring has this
        // place.
        auto* ring = UIFactory::Image("Ring", layer->transform(), {-672, -324}, {240, 240}, engine::Color::white(), "Joystick");
        ring->raycastTarget = false;
        auto* handle = UIFactory::Image("Handle", ring->transform(), {0, 0}, {96, 96}, engine::Color::white(), "JoystickHandle");
        handle->raycastTarget = false;
        auto* stick = layer->AddComponent<engine::OnScreenJoystick>();
        stick->dynamic = dynamic;
        auto* visual = layer->AddComponent<JoystickVisual>();
        visual->joystick = stick;
        visual->ring = engine::RectTransform::Of(ring->gameObject());
        visual->handle = engine::RectTransform::Of(handle->gameObject());
        // Only the ring is switched off. The layer with the stick component stays active, as it
        // must to notice the finger going down.
        if (dynamic) ring->gameObject()->SetActive(false);
        // This group is required, although its result is not kept: the toggler below fetches it
        // from the stick's object with GetComponent.
        UIFactory::Group(layer);
        return stick;
    };
    hud.floatingJoystick = stickAt("FloatingJoystick", false);
    hud.dynamicJoystick = stickAt("DynamicJoystick", true);
    auto* toggler = touch->AddComponent<JoystickToggler>();
    toggler->settings = c.settings;
    toggler->floatingJoystick = hud.floatingJoystick->GetComponent<engine::CanvasGroup>();
    toggler->dynamicJoystick = hud.dynamicJoystick->GetComponent<engine::CanvasGroup>();
    hud.joystickToggler = toggler;
    // Created after the two full-screen stick layers so that it lies on top of them. It reaches
    // down to -250 - 85 = -335, and the ability button beneath it ends at -365, leaving 30 units
    // between them.
    auto* go = UIFactory::Element("Use", touch->transform(), {820, -250}, {170, 170});
    auto* face = go->AddComponent<engine::Image>();
    face->sprite = "Button";
    auto* hold = go->AddComponent<HoldButton>();
    hold->buttonImage = face;
    hold->iconImage = UIFactory::Image("Icon", go->transform(), {0, 0}, {110, 110}, engine::Color::white(), "Pickaxe");
    hold->iconImage->raycastTarget = false;
    hold->rampUp = true;
    hold->animationType = ButtonAnimationType::Tint;
    hud.holdButton = hold;
    hud.holdPrompt = BuildPrompt(c, go->transform(), c.holdButtonAction, {62, 62});
    // The switch sits on the canvas object, outside the touch root that it is given, so it does
    // not depend on that root being active.
    auto* device = root->gameObject()->AddComponent<DeviceSpecific>();
    device->roots.push_back({engine::RectTransform::Of(touch), false, true, false});
    hud.touchSwitch = device;
}

// The panels, the overlay and the prompts follow the interface settings. The
// panels scale and fade together: they move into one screen-sized holder, in
// their order, so they draw where and as before.
void FollowSettings(const HudTemplate::Content& c, HudTemplate::Hud& hud, engine::Transform* root) {
    // This must be a copy, taken before the holder exists. Otherwise the holder would be among the
    // children to move into itself, and each SetParent would change the list while it is being
    // walked.
    std::vector<engine::Transform*> children = root->children();
    GameObject* panels = UIFactory::Stretched("Panels", root);
    // Passing false keeps each child's local placement. As the holder fills the same area as the
    // canvas, the same local numbers give the same place on screen.
    for (engine::Transform* child : children) child->SetParent(panels->transform(), false);
    UIFactory::Group(panels);
    hud.adjuster = panels->AddComponent<UISettingsAdjuster>();
    // Behind every panel: a plain green screen while green mode is on.
    auto* green = UIFactory::FullImage("GreenMode", root, {0, 1, 0, 1});
    green->raycastTarget = false;
    // Made after the children were collected, so it stays outside the holder and is not scaled or
    // faded with the panels. Moving it first puts it behind the holder.
    green->transform()->SetAsFirstSibling();
    hud.greenMode = green->gameObject()->AddComponent<GreenMode>();
    hud.greenMode->canvasGroup = UIFactory::Group(green->gameObject(), 0);
    // The screen covers everything even while invisible, so its group must not block touches
    // either.
    hud.greenMode->canvasGroup->blocksRaycasts = false;
    hud.prompts = root->gameObject()->AddComponent<OnscreenPrompts>();
    hud.prompts->settings = c.settings;
    // Works on a copy so that adding the hold prompt does not change hud.abilityPrompts. The
    // ability prompts were tested when stored; only the hold prompt can be null here.
    std::vector<TextToInputIcon*> prompts = hud.abilityPrompts;
    if (hud.holdPrompt) prompts.push_back(hud.holdPrompt);
    for (auto* p : prompts) {
        auto* prompt = p->gameObject()->AddComponent<OnscreenPrompt>();
        // A group on the prompt's own object lets its visibility change without touching the
        // button it sits on.
        prompt->canvasGroup = UIFactory::Group(p->gameObject());
        hud.prompts->prompts.push_back(prompt);
    }
}

// The counterpart of Listen for channels that carry a value. Listener must be named by the caller,
// while the channel and callback types are deduced; the callback has to accept that channel's
// value.
template <class Listener, class Channel, class Fn>
void ListenTyped(engine::Transform* parent, Channel* channel, Fn response) {
    if (!channel) return;
    GameObject* go = GameObject::Create("On " + channel->name, parent);
    go->SetActive(false);
    auto* listener = go->AddComponent<Listener>();
    listener->Event = channel;
    listener->Response = std::move(response);
    go->SetActive(true);
}

}  // namespace

// Collects the content by asset name, so renaming an asset means changing the string here too.
// pipBar is not set and keeps its declared default; a caller wanting the other health bar changes
// it before Build.
HudTemplate::Content HudTemplate::Content::FromRegistry() {
    Content c;
    c.playerHealth = A<IntVariable>("PlayerHealth");
    c.bonusHealth = A<IntVariable>("BonusHealth");
    c.maxHealth = A<StatSO>("MaxHealthStat");
    c.coins = A<IntVariable>("PlayerCoins");
    c.floorNumber = A<IntVariable>("FloorNumber");
    c.deathCount = A<IntVariable>("TotalDeathCount");
    c.hasPlayerTakenDamage = A<BoolVariable>("HasPlayerTakenDamage");
    c.timePotion = A<PotionSO>("TimePotion");
    c.tacticalSweepSkill = A<SkillSO>("Skill tacticalSweep");
    c.loop = A<FloorLoopSettings>("FloorLoop");
    c.inventory = A<Inventory>("PlayerInventory");
    // The order is the order on screen: Build pairs these with its slots by index, so Dash lands
    // at x = 820, Energise at 670 and Blast at 520.
    c.abilities = {Content::Ability{A<AbilitySO>("Ability Dash"), A<BoolVariable>("DashInput"), "Dash"},
                   Content::Ability{A<AbilitySO>("Ability Energise"), A<BoolVariable>("EnergiseInput"), "Energise"},
                   Content::Ability{A<AbilitySO>("Ability Blast"), A<BoolVariable>("BlastInput"), "Blast"}};
    c.promptSprites = A<SpriteAssetsList>("ButtonPromptSprites");
    c.settings = A<GameSettings>("PlayerSettings");
    c.holdButtonAction = "Mine";
    // Each step holds the channel that begins it, the input action to look up, and the key of the
    // text shown to the player.
    c.tutorialSteps = {{A<GameEvent>("OnTutorialMine"), "Mine", "tutorial.action.mine"},
                       {A<GameEvent>("OnTutorialAttack"), "Attack", "tutorial.action.attack"},
                       {A<GameEvent>("OnTutorialZoom"), "Zoom", "tutorial.action.zoom"},
                       {A<GameEvent>("OnTutorialBlast"), "Blast", "tutorial.action.blast"},
                       {A<GameEvent>("OnTutorialEnergise"), "Energise", "tutorial.action.energise"},
                       {A<GameEvent>("OnTutorialDash"), "Dash", "tutorial.action.dash"}};
    c.disableAbilityButtons = A<BoolVariable>("DisableAbilityButtons");
    c.abilityAbsorberSkills = {A<SkillSO>("Skill abilityAbsorber1"), A<SkillSO>("Skill abilityAbsorber2"),
                               A<SkillSO>("Skill abilityAbsorber3")};
    c.tickingSound = A<AudioEventSO>("TimerTicking");
    c.coinPickupSound = A<AudioEventSO>("HudCoinPickup");
    c.bannerSound = A<AudioEventSO>("HudBanner");
    c.abilityRefreshedSound = A<AudioEventSO>("HudAbilityRefreshed");
    c.powerupSound = A<AudioEventSO>("HudPowerup");
    c.critNumber = A<IntVariable>("CriticalSkillCount");
    c.critSkill = A<SkillSO>("Skill criticalStrike");
    auto& registry = engine::AssetRegistry::Get();
    // Effects are gathered by type instead of by name, so a newly registered one gets a display
    // with no change here. Potions come first in the row, then abilities, stat powerups and power
    // rocks.
    for (auto* p : registry.All<PotionSO>()) c.effects.push_back(p);
    for (auto* a : registry.All<AbilitySO>()) c.effects.push_back(a);
    for (auto* p : registry.All<StatPowerups>()) c.effects.push_back(p);
    for (auto* r : registry.All<PowerRocks>()) c.effects.push_back(r);
    c.critChanged = A<GameEvent>("OnCriticalSkillCountChanged");
    c.targetChanged = A<Vector3Event>("OnUpdateTargetPosition");
    c.hideTargetIndicator = A<BoolVariable>("HideTargetIndicator");
    c.hideTargetIndicatorChanged = A<GameEvent>("OnHideTargetIndicatorChanged");
    c.revived = A<GameEvent>("PlayerRevive");
    c.powerupCollected = A<PowerupGameEvent>("OnCollectPowerup");
    c.powerRockTriggered = A<PowerRocksGameEvent>("OnPowerRockTriggered");
    c.healthChanged = A<GameEvent>("OnPlayerHealthChanged");
    c.bonusHealthChanged = A<GameEvent>("OnBonusHealthChanged");
    c.coinsChanged = A<GameEvent>("OnPlayerCoinsChanged");
    c.levelStart = A<GameEvent>("OnLevelStart");
    c.levelEnd = A<GameEvent>("OnLevelEnd");
    c.exitOpened = A<GameEvent>("OnOpenExit");
    c.voidOpened = A<GameEvent>("OnVoidEntranceOpened");
    c.killedWithAbility = A<GameEvent>("OnKilledWithAbility");
    c.enemyKilled = A<EnemyGameEvent>("OnEnemyKilled");
    return c;
}

// Builds panels first, then the wiring that needs their pointers, then the settings holder. Panels
// whose content is absent leave null in the Hud, which the handles below turn into callbacks that
// do nothing.
HudTemplate::Hud HudTemplate::Build(const Content& c, engine::Transform* parent) {
    auto& world = engine::World::Get();
    // Components are added first and filled in afterwards, so their awakening is held back until
    // everything is connected. The matching End call is at the bottom; an early return in between
    // would leave the world deferring.
    world.BeginDeferAwake();
    Hud hud;
    hud.canvas = UIFactory::ScreenCanvas("HUD", SortingOrder, parent);
    engine::Transform* root = hud.canvas->transform();
    hud.timer = BuildTimer(c, root);
    if (c.pipBar) hud.pips = BuildPips(c, root);
    else hud.hearts = BuildHearts(c, root);
    hud.effects = BuildEffects(c, root);
    hud.crit = BuildCrit(c, root);
    hud.powerups = BuildPowerups(c, root);
    hud.revive = BuildRevive(root);
    hud.banner = BuildBanner(c, root);
    hud.coins = BuildCoins(c, root);
    // One position per ability, 150 apart for buttons 130 wide. The loop indexes this with the
    // content's index, so a fourth ability needs a fourth position here.
    constexpr Vector2 slots[] = {{820, -430}, {670, -430}, {520, -430}};
    for (size_t i = 0; i < c.abilities.size(); ++i)
        if (c.abilities[i].ability) {
            // The slot follows the content's index, not the number built. If Energise is missing,
            // Blast still stands at 520 and the gap stays, while hud.abilities holds just two
            // entries.
            hud.abilities.push_back(BuildAbility(c, c.abilities[i], root, slots[i]));
            if (auto* p = BuildPrompt(c, hud.abilities.back()->transform(), c.abilities[i].actionName, {48, 48}))
                hud.abilityPrompts.push_back(p);
        }
    if (c.inventory) PickupPopupTemplates::AddList(*hud.canvas->gameObject(), c.inventory);
    BuildTouch(c, hud, root);
    // Without a target channel nothing could aim them, so the arrow and beam are left out.
    if (c.targetChanged) {
        hud.targetArrow = BuildArrow(c);
        hud.beam = BuildBeam(c);
    }
    // Flying coins over everything else of the HUD.
    hud.coinFlight = BuildCoinFlight(root);

    // Who answers the run's channels.
    engine::Transform* wiring = GameObject::Create("Wiring", root)->transform();
    // The callbacks below outlive this function and may outlive a panel. They capture handles by
    // value, which test false for a destroyed or absent component.
    engine::Handle<Timer> timer(hud.timer);
    engine::Handle<HealthUIManager> hearts(hud.hearts);
    engine::Handle<ObjectiveUI> banner(hud.banner);
    engine::Handle<CoinDisplay> coins(hud.coins);
    std::vector<engine::Handle<AbilityButton>> abilities(hud.abilities.begin(), hud.abilities.end());
    engine::Handle<NewHealthUIManager> pips(hud.pips);
    // Used for both health channels. Only one of the two bars was built, so one of these calls is
    // skipped each time.
    auto redraw = [hearts, pips] {
        if (hearts) hearts->HealthChange();
        if (pips) pips->HealthChange();
    };
    engine::Handle<CritIndicator> crit(hud.crit);
    Listen(wiring, c.critChanged, [crit] { if (crit) crit->UpdateValue(); });
    engine::Handle<ReviveAnimation> revive(hud.revive);
    Listen(wiring, c.revived, [revive] { if (revive) revive->Trigger(); });
    engine::Handle<EffectDisplayManager> effects(hud.effects);
    engine::Handle<PowerupUIManager> powerups(hud.powerups);
    // A powerup goes to two places: the effect row and the popup. Power rocks, below, go to the
    // effect row alone.
    ListenTyped<PowerupGameEventListener>(wiring, c.powerupCollected, [effects, powerups](PowerupData d) {
        if (effects) effects->NewPowerup(d);
        if (powerups) powerups->NewPowerup(d);
    });
    ListenTyped<PowerRocksGameEventListener>(wiring, c.powerRockTriggered, [effects](PowerRockData d) {
        if (effects) effects->NewPowerRock(d);
    });
    Listen(wiring, c.healthChanged, redraw);
    Listen(wiring, c.bonusHealthChanged, redraw);
    Listen(wiring, c.coinsChanged, [coins] { if (coins) coins->SetText(); });
    // One event restarts the clock, shows the banner and resets the abilities for the new floor.
    // Each part is tested separately, so losing one does not stop the others.
    Listen(wiring, c.levelStart, [timer, banner, abilities] {
        if (timer) timer->StartLevel();
        if (banner) banner->DisplayStart();
        for (auto& a : abilities)
            if (a) a->OnNewFloor();
    });
    Listen(wiring, c.levelEnd, [timer] { if (timer) timer->CompleteLevel(); });
    Listen(wiring, c.exitOpened, [banner] { if (banner) banner->DisplayLever(); });
    Listen(wiring, c.voidOpened, [banner] { if (banner) banner->DisplayEnterVoid(); });
    Listen(wiring, c.killedWithAbility, [abilities] {
        for (auto& a : abilities)
            if (a) a->KilledWithAbility();
    });
    // Comes after the wiring object is made, because the steps' listeners are placed under it.
    BuildTutorialPrompt(c, hud, root, wiring);
    engine::Handle<TargetIndicator> arrow(hud.targetArrow);
    engine::Handle<IndicatorBeam> beam(hud.beam);
    ListenTyped<Vector3GameEventListener>(wiring, c.targetChanged, [arrow, beam](engine::Vector3 at) {
        if (arrow) arrow->UpdateTarget(at);
        if (beam) beam->UpdateTarget(at);
    });
    Listen(wiring, c.hideTargetIndicatorChanged, [beam] { if (beam) beam->OnToggleIndicator(); });
    ListenTyped<EnemyGameEventListener>(wiring, c.enemyKilled, [abilities](Enemy* e) {
        for (auto& a : abilities)
            if (a) a->OnEnemyKilled(e);
    });
    // Has to be the last addition: it moves what the canvas holds at this moment, the wiring
    // included. Anything put on the canvas later stays outside the holder and does not follow its
    // scale and fade.
    FollowSettings(c, hud, root);
    world.EndDeferAwake();
    return hud;
}

// Adds the parts that need a running cave scene, which Build leaves out so that it can work with
// any content and parent.
HudTemplate::Hud HudTemplate::AddToCaveScene() {
    Hud hud = Build(Content::FromRegistry());
    // Once the floor starts the player is there: the arrow circles it, the
    // stick moves it and the hold button mines and uses what it aims at.
    engine::Handle<TargetIndicator> arrow(hud.targetArrow);
    engine::Handle<HoldButton> hold(hud.holdButton);
    engine::Handle<engine::OnScreenJoystick> floating(hud.floatingJoystick), dynamic(hud.dynamicJoystick);
    Listen(hud.canvas->transform(), A<GameEvent>("OnLevelStart"), [arrow, hold, floating, dynamic] {
        GameObject* player = engine::World::Get().Find("Player");
        // With no player object in the scene this start is ignored, and the next level start tries
        // again.
        if (!player) return;
        // The arrow and the sticks are filled in only where the field is still empty, so repeated
        // level starts do not override an earlier assignment.
        if (arrow && !arrow->parent) arrow->parent = player->transform();
        if (auto* move = player->GetComponent<InputMovementFree>()) {
            if (floating && !move->floatingJoystick) move->floatingJoystick = floating.Get();
            if (dynamic && !move->dynamicJoystick) move->dynamicJoystick = dynamic.Get();
        }
        auto* interact = player->GetComponent<PlayerInteract>();
        // The comparison makes this run once per player object: on later floors the button is
        // already theirs, so the callback is not replaced.
        if (interact && hold && interact->interactButton != hold.Get()) {
            interact->interactButton = hold.Get();
            engine::Handle<PlayerInteract> user(interact);
            // One press feeds both inputs, so a single button serves for mining and interacting.
            // The player is held by handle because the button can outlive them.
            hold->onRegister = [user] {
                if (!user) return;
                if (user->inputMine) user->inputMine->UseInput();
                if (user->inputInteract) user->inputInteract->UseInput();
            };
            // Brings the button in line with the player's present target, since the two have only
            // just been connected.
            hold->SetActive(interact->HasTarget());
        }
    });
    // A dropped coin flies to the counter's icon while a camera shows it.
    LootObject::coinTarget = [](const LootObject& drop, engine::Vector3& at) {
        engine::Camera* camera = engine::Camera::main();
        if (!camera) return false;
        at = CoinDisplay::ConvertOverlayUIPositionToWorld(drop.transform(), camera);
        return true;
    };
    return hud;
}

}  // namespace game
