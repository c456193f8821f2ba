/*
 * Builds the camp's purchase panel, the pinned-upgrade card, the upgrade reveal and the lock's
 * particle burst as object trees whose components are wired on the spot. The purchase panel and
 * the card both take their cost rows from one registered template, which they make sure exists
 * before looking it up. Buttons, toggles, inputs and event listeners call back through engine
 * handles that are tested first, so a call arriving after the target is gone does nothing. The
 * reveal's data arrives through an event channel and its sequence starts when its popup has
 * opened.
 */
#include "game/Templates/CampPanelTemplates.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/DeferAwakeScope.h"
#include "engine/text/Typewriter.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIParticleSystem.h"
#include "game/Camp/Blacksmith/UnlockPanel.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Events/UpgradeAnimationGameEventListener.h"
#include "game/Input/InputTrigger.h"
#include "game/Settings/GameSettings.h"
#include "game/Variables/BoolVariable.h"
#include "game/Templates/TemplateRegistry.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/ItemUICost.h"
#include "game/UI/ItemUIFrame.h"
#include "game/UI/NewGridLayoutGroup.h"
#include "game/UI/PinnedUpgrade.h"
#include "game/UI/Popup.h"
#include "game/UI/UIFactory.h"
#include "game/UI/UnlockAnimation.h"
#include "game/UI/UpgradeAnimation.h"

namespace game {

namespace {
// Reveal particles run on game time, like the reveal's own sequence, and wait
// to be played.
engine::UIParticleSystem* Particles(const char* name, engine::Transform* parent, const std::string& sprite,
                                    engine::Color from, engine::Color to) {
    // Holds just the settings the dust, stars and shards share. Callers add the emission, lifetime
    // and speed themselves, and since nothing plays on awake, whoever receives the system has to
    // play it.
    auto* ps = UIFactory::Element(name, parent, {0, 0}, {10, 10})->AddComponent<engine::UIParticleSystem>();
    ps->playOnAwake = false;
    ps->useUnscaledTime = false;
    ps->sprite = sprite;
    ps->startColorMin = from;
    ps->startColorMax = to;
    return ps;
}
}  // namespace

// Run by the template on a fresh root, which may lack a RectTransform, hence Ensure. The texts
// start empty and no inventory is set, so the user of a row has to supply both.
void CampPanelTemplates::BuildCostRow(engine::GameObject& root) {
    engine::RectTransform::Ensure(&root)->sizeDelta = {260, 64};
    auto* frame = root.AddComponent<ItemUIFrame>();
    frame->itemIcon = UIFactory::Image("Icon", root.transform(), {-90, 0}, {56, 56}, engine::Color::white());
    frame->itemCountText = UIFactory::Label("Needed", root.transform(), {-90, -22}, {60, 24}, "", 20);
    auto* cost = root.AddComponent<ItemUICost>();
    cost->itemFrame = frame;
    cost->costText = UIFactory::Label("Cost", root.transform(), {40, 0}, {180, 48}, "", 30);
}

// The Has test makes repeated calls harmless. Both builders that use the row call this themselves,
// so callers need no registration step of their own.
void CampPanelTemplates::Register() {
    if (!TemplateRegistry::Has(CostRow)) TemplateRegistry::Register(engine::Template{CostRow, &BuildCostRow});
}

UnlockPanel* CampPanelTemplates::BuildUnlockPanel(engine::Transform* canvas, Inventory* inventory, GameData* gameData,
                                                  UpgradeAnimationGameEvent* reveal, PanelMaker make) {
    Register();
    engine::DeferAwakeScope defer;
    engine::GameObject* root = UIFactory::Stretched("UnlockPanel", canvas);
    UIFactory::Group(root);
    UIFactory::FullImage("Dim", root->transform(), {0, 0, 0, 0.6f});
    engine::Transform* body =
        UIFactory::Image("Body", root->transform(), {0, 0}, {900, 760}, {0.28f, 0.2f, 0.14f, 1}, "UISprite")
            ->transform();

    // A maker must return a panel and may not return null, since the fields are filled in straight
    // away. It should add the panel to the root it is given, where the popup is placed as well.
    UnlockPanel* panel = make ? make(root) : root->AddComponent<UnlockPanel>();
    panel->playerInventory = inventory;
    panel->gameData = gameData;
    panel->triggerUpgradeAnimation = reveal;
    panel->unlockIcon = UIFactory::Image("Icon", body, {-300, 250}, {160, 160}, engine::Color::white());
    panel->unlockTitle = UIFactory::Label("Title", body, {90, 290}, {600, 80}, "", 52);
    panel->unlockDesc = UIFactory::Label("Description", body, {90, 200}, {600, 90}, "", 30);
    panel->unlockPreviewText = UIFactory::Label("Preview", body, {0, 100}, {800, 60}, "", 36);

    engine::GameObject* costs = UIFactory::Element("Costs", body, {0, -60}, {800, 220});
    auto* grid = costs->AddComponent<NewGridLayoutGroup>();
    // Equal to the size BuildCostRow gives its root; change the two together or the rows no longer
    // fit their cells.
    grid->cellSize = {260, 64};
    grid->constraintCount = 2;
    panel->costParent = costs->transform();
    panel->costLayoutGroup = grid;
    panel->costItemTemplate = TemplateRegistry::Find(CostRow);
    engine::Text* maxed = UIFactory::Label("Maxed", body, {0, -60}, {800, 80}, "Nothing left to buy", 40);
    // Shares the spot of the cost grid at (0, -60), so it starts hidden and the two are meant to
    // be shown in turn.
    maxed->gameObject()->SetActive(false);
    panel->maxedTextObject = maxed->gameObject();

    engine::Button* buy = UIFactory::Button("Buy", body, {-150, -300}, "", {360, 96});
    panel->buyButton = buy;
    // Relies on UIFactory::Button putting the caption in the first child. The caption is created
    // empty, and this reference lets the panel write it.
    panel->buyButtonText = buy->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>();
    // One handle is copied into the buy, close and pin callbacks.
    engine::Handle<UnlockPanel> p(panel);
    ButtonResponse::On(buy, [p] {
        if (p) p->BuyUnlock();
    });
    engine::Button* close = UIFactory::Button("Close", body, {220, -300}, "Close", {240, 96});
    ButtonResponse::On(close, [p] {
        if (p) p->HideUnlock();
    });

    engine::GameObject* pinRow = UIFactory::Element("Pin", body, {330, 250}, {120, 60});
    engine::GameObject* pinGo = UIFactory::Element("Toggle", pinRow->transform(), {0, 0}, {60, 60});
    // The toggle's object needs a graphic of its own as the area to click; the inner Check image
    // is the part that shows the state.
    pinGo->AddComponent<engine::Image>()->sprite = "UISprite";
    auto* pin = pinGo->AddComponent<engine::Toggle>();
    pin->graphic = UIFactory::Image("Check", pinGo->transform(), {0, 0}, {40, 40}, {0.9f, 0.8f, 0.2f, 1});
    // The subscription is kept in the panel, so the panel has hold of its own response to the
    // toggle.
    panel->pinResponse = pin->onValueChanged.Subscribe([p](bool on) {
        if (p) p->OnTogglePin(on);
    });
    panel->pinButton = pin;

    // Added last because it points at the body and the buy button, which have to exist first.
    auto* popup = root->AddComponent<Popup>();
    popup->panelTransform = body;
    popup->firstSelected = buy->gameObject();
    // A closed panel costs the camp's frames nothing.
    popup->disableSceneObjectWhenClosed = true;
    panel->popup = popup;
    return panel;
}

PinnedUpgrade* CampPanelTemplates::BuildPinnedUpgrade(engine::Transform* parent, GameData* gameData,
                                                      Inventory* inventory) {
    Register();
    engine::DeferAwakeScope defer;
    // Order 15 is below the 30 used by the camp's area screens, so those draw over the card.
    engine::Canvas* canvas = UIFactory::ScreenCanvas("PinnedUpgrade", 15, parent);
    engine::Transform* card =
        UIFactory::Image("Card", canvas->transform(), {-700, 380}, {440, 260}, {0.2f, 0.15f, 0.1f, 0.9f}, "UISprite")
            ->transform();
    auto* pinned = canvas->gameObject()->AddComponent<PinnedUpgrade>();
    pinned->gameData = gameData;
    pinned->playerInventory = inventory;
    pinned->canvas = canvas;
    pinned->title = UIFactory::Label("Title", card, {0, 95}, {420, 50}, "", 32);
    engine::GameObject* rows = UIFactory::Element("Costs", card, {0, -25}, {420, 180});
    pinned->costRoot = rows->transform();
    pinned->costTemplate = TemplateRegistry::Find(CostRow);
    return pinned;
}

// Data from the channel goes to Setup, the opened popup calls PlayAnimation, the skip button and
// the skip input both call SkipAnimation, and Accept calls Close.
UpgradeAnimation* CampPanelTemplates::BuildUpgradeAnimation(engine::Transform* canvas,
                                                            UpgradeAnimationGameEvent* reveal) {
    engine::DeferAwakeScope defer;
    auto& reg = engine::AssetRegistry::Get();
    engine::GameObject* root = UIFactory::Stretched("UpgradeAnimation", canvas);
    UIFactory::Group(root);
    UIFactory::FullImage("Dim", root->transform(), {0, 0, 0, 0.8f});
    auto* a = root->AddComponent<UpgradeAnimation>();
    engine::Transform* body = UIFactory::Element("Body", root->transform(), {0, 0}, {900, 700})->transform();

    // Dust drifts up around the icon for as long as the reveal is up.
    engine::Transform* dustAt = UIFactory::Element("DustOrigin", body, {0, 60}, {10, 10})->transform();
    engine::UIParticleSystem* dust =
        Particles("Dust", dustAt, "circle:#ffffff", {0.85f, 0.75f, 0.55f, 0.6f}, {1, 0.95f, 0.8f, 0.9f});
    dust->loop = true;
    dust->duration = 2;
    // With 14 particles a second living 2.2 seconds, about 31 are alive at once, well under the
    // limit of 60. Raising either number far enough makes the limit thin out the dust.
    dust->emission.rateOverTime = 14;
    dust->startLifetime = 2.2f;
    dust->startSpeed = 30;
    dust->startSize = 18;
    // Negative gravity lifts the dust; the stars further down use a positive value and fall.
    dust->gravity = -40;
    dust->shapeRadius = 260;
    dust->maxParticles = 60;
    a->dust = dust;

    // The zooming icon with its glow behind it.
    engine::GameObject* icon = UIFactory::Element("InitialIcon", body, {0, 60}, {220, 220});
    a->initialIcon = UIFactory::Group(icon);
    engine::GameObject* glow = UIFactory::Element("Glow", icon->transform(), {0, 0}, {320, 320});
    // The glow has a group inside the icon's group, so it can fade by itself and still follows the
    // fading of the whole icon. It starts at 0, unseen.
    a->initialIconGlow = UIFactory::Group(glow, 0);
    UIFactory::FullImage("GlowImage", glow->transform(), {1, 0.9f, 0.5f, 0.6f}, "circle");
    a->initialIconImage = UIFactory::Image("Image", icon->transform(), {0, 0}, {200, 200}, engine::Color::white());

    // The result panel.
    engine::GameObject* panelGo = UIFactory::Stretched("Panel", body);
    a->upgradePanel = UIFactory::Group(panelGo, 0);
    engine::Transform* panel = panelGo->transform();
    a->upgradeTypeIcon = UIFactory::Image("TypeIcon", panel, {-360, 260}, {90, 90}, engine::Color::white());
    // Makes one typewritten line. Starting on show is switched off so that the reveal's sequence,
    // and not the label's appearance, decides when typing begins.
    auto typed = [&](const char* name, engine::Vector2 at, engine::Color color) {
        engine::Text* label = UIFactory::Label(name, panel, at, {800, 90}, "", 60);
        label->color = color;
        auto* t = label->gameObject()->AddComponent<engine::Typewriter>();
        t->startTypewriterOnShow = false;
        return t;
    };
    // Made before the name so that it lies behind it, and set 4 right and 4 down: (4, 256) against
    // (0, 260).
    a->upgradeNameShadowTypewriter = typed("NameShadow", {4, 256}, {0, 0, 0, 0.6f});
    a->upgradeNameTypewriter = typed("Name", {0, 260}, engine::Color::white());
    engine::GameObject* beforeAfter = UIFactory::Element("BeforeAfter", panel, {0, 100}, {700, 200});
    a->upgradeBeforeAfterRoot = beforeAfter->transform();
    // The image and tier handles are passed by reference, so one helper fills either the before
    // fields or the after fields of the animation.
    auto side = [&](const char* name, float x, engine::Handle<engine::Image>& image, engine::Handle<engine::Text>& tier) {
        engine::GameObject* group = UIFactory::Element(name, beforeAfter->transform(), {x, 0}, {220, 200});
        image = UIFactory::Image("Icon", group->transform(), {0, 20}, {140, 140}, engine::Color::white());
        tier = UIFactory::Label("Tier", group->transform(), {0, -70}, {200, 70}, "", 56);
        return group->transform();
    };
    a->upgradeTransformBefore = side("Before", -200, a->upgradeIconBefore, a->upgradeTierBefore);
    UIFactory::Label("Arrow", beforeAfter->transform(), {0, 0}, {100, 90}, ">", 70);
    a->upgradeTransformAfter = side("After", 200, a->upgradeIconAfter, a->upgradeTierAfter);
    // Centred on the same point as the before-and-after group, so the two are alternatives for the
    // middle of the panel.
    a->upgradeDesc = UIFactory::Label("Description", panel, {0, 100}, {800, 180}, "", 36);
    a->upgradeValues = UIFactory::Label("Values", panel, {0, -40}, {800, 80}, "", 44);
    engine::Button* accept = UIFactory::Button("Accept", panel, {0, -250}, "Accept", {360, 96});
    a->acceptButton = accept;

    // Stars burst from where the icon was, over the panel fading in.
    engine::Transform* starsAt = UIFactory::Element("StarsOrigin", body, {0, 60}, {10, 10})->transform();
    // Created after the result panel in the same body, which is what puts the stars in front of
    // it.
    engine::UIParticleSystem* stars =
        Particles("Stars", starsAt, "star:#ffffff", {1, 0.85f, 0.3f, 1}, {1, 0.97f, 0.7f, 1});
    stars->SetOneShot(28, 0.2f);
    stars->startLifetime = 1.3f;
    stars->startSpeed = 420;
    stars->startSize = 34;
    stars->gravity = 420;
    stars->shapeRadius = 40;
    a->iconStars = stars;

    // Hangs from the root and not from the result panel, whose group starts at 0; inside it the
    // button would be unseen during the part worth skipping.
    engine::Button* skip = UIFactory::Button("Skip", root->transform(), {760, -440}, "Skip", {240, 80});
    a->skipButton = skip->gameObject();
    auto* skipInput = root->AddComponent<InputTrigger>();
    skipInput->inputActive = reg.Find<BoolVariable>("UIBackInput");
    a->gamepadSkipInput = skipInput;
    a->upgradeSound = reg.Find<AudioEventSO>("Sound Upgrade");
    a->impactSound = reg.Find<AudioEventSO>("Sound UpgradeImpact");
    a->buttonSound = reg.Find<AudioEventSO>("Sound UpgradeButton");
    a->playerSettings = reg.Find<GameSettings>("PlayerSettings");

    engine::Handle<UpgradeAnimation> h(a);
    skipInput->onActive = [h] {
        if (h) h->SkipAnimation();
    };
    ButtonResponse::On(accept, [h] {
        if (h) h->Close();
    });
    ButtonResponse::On(skip, [h] {
        if (h) h->SkipAnimation();
    });
    auto* popup = root->AddComponent<Popup>();
    popup->panelTransform = body;
    // No first selection is given to this popup, unlike the purchase panel, which names its buy
    // button.
    popup->ignoreSelected = true;
    popup->OnOpenedPopup = [h] {
        if (h) h->PlayAnimation();
    };
    a->popup = popup;
    // Without a channel no listener is added, and the caller has to hand the data to Setup
    // directly.
    if (reveal) {
        auto* listener = root->AddComponent<UpgradeAnimationGameEventListener>();
        listener->Event = reveal;
        listener->Response = [h](UpgradeAnimationData data) {
            if (h) h->Setup(std::move(data));
        };
    }
    return a;
}

// Copies the reveal's animationInLength into the start delay once, here. Set that length before
// calling, because a later change will not move the burst.
engine::UIParticleSystem* CampPanelTemplates::BuildLockBurst(engine::Transform* parent, const UnlockAnimation& reveal) {
    engine::UIParticleSystem* shards =
        Particles("LockBurst", parent, "diamond:#ffffff", {0.95f, 0.85f, 0.5f, 1}, {1, 1, 0.9f, 1});
    // Played at the reveal's start: the burst waits for the lock to break.
    shards->startDelay = reveal.animationInLength;
    shards->SetOneShot(36, 0.2f);
    shards->startLifetime = 1.1f;
    shards->startSpeed = 520;
    shards->startSize = 26;
    shards->gravity = 600;
    shards->shapeRadius = 30;
    return shards;
}

}  // namespace game
