/*
 * Builds the hut's interface in code: a potion button template, the brewing panel, the row of
 * potion buttons and the ability names. BuildBrewingPanel makes the panel that BuildPotionList
 * then takes as the target of its buttons' clicks. Click handlers capture handles and test them
 * before use, so a click that outlives its target does nothing. The three builders each hold a
 * DeferAwakeScope for their whole body, while components are added and their fields filled in.
 */
#include "game/Templates/WitchHutTemplates.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/DeferAwakeScope.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIParticleSystem.h"
#include "game/Achievements/ManualAchievementTrigger.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Camp/Unlockables/UnlockableDisplayer.h"
#include "game/Camp/Unlockables/UnlockablesList.h"
#include "game/Camp/WitchHut/AbilityName.h"
#include "game/Camp/WitchHut/PotionUnlockPanel.h"
#include "game/Camp/WitchHut/PotionUnlockableButton.h"
#include "game/Templates/CampPanelTemplates.h"
#include "game/Templates/TemplateRegistry.h"
#include "game/UI/AlertIndicator.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/Popup.h"
#include "game/UI/UIFactory.h"
#include "game/Unlockables/UnlockableSO.h"

namespace game {

namespace {
// Callers here resolve the text with Get() while building, so the labels hold the wording as it
// was at that moment.
engine::LocalizedString L(const char* key) { return engine::LocalizedString{"camp", key}; }

// Runs on the root of a new button. The component type added here is what BuildPotionList relies
// on when it casts its buttons.
void BuildPotionButton(engine::GameObject& root) {
    engine::RectTransform::Ensure(&root)->sizeDelta = {180, 180};
    root.AddComponent<engine::Image>()->sprite = "UISprite";
    root.AddComponent<engine::Button>();
    auto* b = root.AddComponent<PotionUnlockableButton>();
    b->canvasGroup = UIFactory::Group(&root);
    b->unselectedAlpha = 0.75f;
    b->unlockableImage = UIFactory::Image("Icon", root.transform(), {0, 10}, {130, 130}, engine::Color::white());
    engine::GameObject* badge = UIFactory::Element("Badge", root.transform(), {70, 70}, {40, 40});
    // The indicator sits on the badge while the image it drives is a child, so the two are
    // separate objects.
    auto* alert = badge->AddComponent<AlertIndicator>();
    alert->image = UIFactory::Image("Dot", badge->transform(), {0, 0}, {36, 36}, {1, 0.3f, 0.2f, 1}, "circle");
    alert->deactivateOnAwake = true;
    b->indicator = alert;
}
}  // namespace

void WitchHutTemplates::Register() {
    // The check lets BuildPotionList call this every time without replacing a template that is
    // already registered.
    if (!TemplateRegistry::Has(PotionButton)) TemplateRegistry::Register(engine::Template{PotionButton, &BuildPotionButton});
}

// Takes the common unlock panel and adds what brewing needs: tier picker, bottle, timer and switch
// warning. The parts are stored in the panel's fields, so each later change to a part's name or
// place is made here and not in the panel.
PotionUnlockPanel* WitchHutTemplates::BuildBrewingPanel(engine::Transform* canvas, Inventory* inventory,
                                                        GameData* gameData, UpgradeAnimationGameEvent* reveal) {
    engine::DeferAwakeScope defer;
    auto& reg = engine::AssetRegistry::Get();
    // The cast holds because the function passed in adds a PotionUnlockPanel as the panel
    // component.
    auto* panel = static_cast<PotionUnlockPanel*>(CampPanelTemplates::BuildUnlockPanel(
        canvas, inventory, gameData, reveal,
        [](engine::GameObject* go) -> UnlockPanel* { return go->AddComponent<PotionUnlockPanel>(); }));
    panel->gameObject()->name = "BrewingPanel";
    panel->buyText = L("brew_buy").Get();
    panel->maxText = L("brew_max").Get();
    // Copied into the handlers below in place of the raw pointer, which they could not test once
    // the panel is gone.
    engine::Handle<PotionUnlockPanel> p(panel);
    // Replaces the buy button's existing response, so a press brews. If the button has no
    // ButtonResponse, nothing is changed.
    if (auto* response = panel->buyButton->gameObject()->GetComponent<ButtonResponse>())
        response->response = [p] {
            if (p) p->OnBrew();
        };
    engine::Transform* body = panel->popup->panelTransform.Get();

    // The tier picker.
    const char* numerals[] = {"I", "II", "III"};
    // The index gives the tier slot, the numeral and the place: 0, 1 and 2 land at x -140, 0 and
    // 140.
    for (int i = 0; i < 3; ++i)
        panel->tierTexts[static_cast<size_t>(i)] =
            UIFactory::Label(std::string("Tier") + numerals[i], body, {-140.0f + 140.0f * static_cast<float>(i), 20},
                             {120, 60}, numerals[i], 44);
    // The arrows stand just outside the numerals: the outer label ends at 140 + 60 = 200 and the
    // arrow, 80 wide around 260, begins at 220.
    engine::Button* down = UIFactory::Button("TierDown", body, {-260, 20}, "<", {80, 70});
    engine::Button* up = UIFactory::Button("TierUp", body, {260, 20}, ">", {80, 70});
    ButtonResponse::On(down, [p] {
        if (p) p->AdjustVisualTier(-1);
    });
    ButtonResponse::On(up, [p] {
        if (p) p->AdjustVisualTier(1);
    });
    engine::GameObject* active = UIFactory::Element("ActiveTier", body, {-300, 120}, {260, 50});
    panel->activeTierCanvas = UIFactory::Group(active, 0);
    // Starts empty; the panel writes the text through the stored pointer.
    panel->activeTierText = UIFactory::Label("Text", active->transform(), {0, 0}, {260, 50}, "", 30);

    // The bottle: glow behind, liquid, the level mask and the timer under it,
    // clear of the tier buttons and never taking their clicks.
    engine::GameObject* bottle = UIFactory::Element("Bottle", body, {370, 60}, {160, 220});
    // Zero alpha keeps the glow unseen until it is given a colour.
    panel->potionGlow = UIFactory::Image("Glow", bottle->transform(), {0, 0}, {220, 280}, {0, 0, 0, 0}, "circle");
    panel->potionInside = UIFactory::Image("Inside", bottle->transform(), {0, -10}, {130, 180}, engine::Color::white(),
                                           "rounded:#ffffff");
    panel->potionFill = UIFactory::Image("Fill", bottle->transform(), {0, -10}, {130, 180}, {1, 1, 1, 0.5f});
    // Starts the clip at the y end of potionFillRange, so the picture agrees with the range the
    // panel holds.
    panel->potionFill->ownMaterial().SetFloat("_ClipUvUp", panel->potionFillRange.y);
    // Bubbles rise in the liquid of a running potion; sparks crackle at the top tier.
    auto particles = [&](const char* name, float size, float speed, float lifetime) {
        // Both effects share the small element in the lower half of the bottle; what sets them
        // apart is passed in or changed on the returned pointer.
        auto* ps = UIFactory::Element(name, bottle->transform(), {0, -20}, {10, 10})->AddComponent<engine::UIParticleSystem>();
        // Neither effect may start by itself; the panel gets the pointers and decides when they
        // run.
        ps->playOnAwake = false;
        ps->sprite = "circle:#ffffff";
        ps->startSize = size;
        ps->startSpeed = speed;
        ps->startLifetime = lifetime;
        ps->shapeRadius = 50;
        ps->maxParticles = 30;
        return ps;
    };
    engine::UIParticleSystem* bubbles = particles("Bubbles", 12, 10, 1.5f);
    // Negative gravity lifts the bubbles, which start at a speed of only 10.
    bubbles->gravity = -60;
    // Red at hue 0: each potion's hue shift turns them to its own colour.
    bubbles->startColorMin = {1, 0.55f, 0.55f, 0.5f};
    bubbles->startColorMax = {1, 0.7f, 0.7f, 0.8f};
    panel->potionParticles = bubbles;
    // A spark is quick and brief: 140 a second for 0.35 seconds carries it about 49 units, close
    // to the shape radius of 50.
    engine::UIParticleSystem* sparks = particles("Sparks", 9, 140, 0.35f);
    sparks->emission.rateOverTime = 12;
    sparks->startColorMin = {1, 0.8f, 0.8f, 1};
    sparks->startColorMax = {1, 0.9f, 0.9f, 1};
    panel->potionLightingParticles = sparks;
    UIFactory::Image("Glass", bottle->transform(), {0, 0}, {160, 220}, {1, 1, 1, 0.25f}, "rounded:#ffffff");
    // Must follow the last bottle part, because it reaches just the graphics that exist now. It
    // matters for the up arrow: the glow is 220 wide around x 370, so it begins at 260, while the
    // arrow runs to 300.
    for (auto* g : bottle->GetComponentsInChildren<engine::Graphic>()) g->raycastTarget = false;
    engine::Image* timerBar = UIFactory::Image("TimerFill", body, {370, -80}, {180, 20}, {0.6f, 0.4f, 0.9f, 1});
    // Filled lets the remaining time be shown by a fill amount, with the bar's rectangle left as
    // it is.
    timerBar->type = engine::Image::Type::Filled;
    panel->timerFill = timerBar;
    panel->timerText = UIFactory::Label("Timer", body, {370, -115}, {220, 44}, "", 30);

    // Brewing another tier over a running potion asks first.
    engine::GameObject* warnGo = UIFactory::Stretched("SwitchWarning", panel->transform());
    UIFactory::Group(warnGo);
    // Covers the whole panel behind the question, under the body that is added next.
    UIFactory::FullImage("Dim", warnGo->transform(), {0, 0, 0, 0.6f});
    engine::Transform* wbody =
        UIFactory::Image("Body", warnGo->transform(), {0, 0}, {760, 360}, {0.22f, 0.16f, 0.3f, 1}, "UISprite")
            ->transform();
    UIFactory::Label("Text", wbody, {0, 60}, {700, 160}, L("brew_switch_warning").Get(), 34);
    engine::Button* confirm = UIFactory::Button("ConfirmSwitch", wbody, {-170, -110}, L("brew_confirm").Get(), {280, 90});
    engine::Button* cancel = UIFactory::Button("CancelSwitch", wbody, {170, -110}, L("brew_cancel").Get(), {280, 90});
    auto* warning = warnGo->AddComponent<Popup>();
    warning->panelTransform = wbody;
    // Cancel has the first focus, so pressing submit straight away leaves the running potion
    // alone.
    warning->firstSelected = cancel->gameObject();
    warning->disableSceneObjectWhenClosed = true;
    engine::Handle<Popup> w(warning);
    // Confirm goes to the panel, which owns the brewing; cancel below needs nothing but the popup
    // and just hides it.
    ButtonResponse::On(confirm, [p] {
        if (p) p->OnBrewNewTier();
    });
    ButtonResponse::On(cancel, [w] {
        if (w) w->Hide();
    });
    panel->changeTierWarning = warning;

    // No achievement is given for a first brew yet; the top tier has one.
    panel->brewTier3PotionAchievement = reg.Find<ManualAchievementTrigger>("Trigger MasterBrewer");
    panel->brewSound = reg.Find<AudioEventSO>("Sound Brew");
    return panel;
}

// Fills the row through UnlockablesList, then places, names and wires each button. `made`, when
// given, is appended to and not cleared, in the order of the buttons.
UnlockableDisplayer* WitchHutTemplates::BuildPotionList(engine::Transform* parent, PotionUnlockPanel* panel,
                                                        const std::vector<UnlockableSO*>& potions,
                                                        std::vector<PotionUnlockableButton*>* made) {
    // Has to come before the Find below, which would otherwise log an error and return null for
    // the button template.
    Register();
    engine::DeferAwakeScope defer;
    engine::GameObject* root = UIFactory::Element("PotionList", parent, {0, -120}, {1100, 200});
    auto* displayer = root->AddComponent<UnlockableDisplayer>();
    displayer->unlockPanel = panel;
    auto* list = root->AddComponent<UnlockablesList>();
    list->displayer = displayer;
    list->unlockableButtonTemplate = TemplateRegistry::Find(PotionButton);
    list->unlockables = potions;
    list->listOrigin = root->transform();
    engine::Handle<UnlockableDisplayer> d(displayer);
    // Takes no arguments, so the displayer, template, potions and origin must be set first. The
    // loop after it centres the row: three buttons stand at -210, 0 and 210, four at -315, -105,
    // 105 and 315. With no buttons its body never runs, so the unsigned size() - 1 is not
    // evaluated.
    std::vector<UnlockableButton*> buttons = list->SetList();
    // Placed once in a centred row: the list never changes while shown.
    for (size_t i = 0; i < buttons.size(); ++i)
        engine::RectTransform::Of(buttons[i]->gameObject())
            ->SetAnchoredPosition({(static_cast<float>(i) - static_cast<float>(buttons.size() - 1) / 2) * 210, 0});
    for (UnlockableButton* b : buttons) {
        engine::Handle<UnlockableButton> hb(b);
        // A button without an unlockable is named just "Potion_".
        b->gameObject()->name = "Potion_" + (b->GetUnlockable() ? b->GetUnlockable()->name : std::string());
        // Both handles are tested because the displayer and the button can go away separately.
        ButtonResponse::On(b->GetComponent<engine::Button>(), [d, hb] {
            if (d && hb) d->OnSelectPart(hb.Get());
        });
        // The cast holds because the template was built by BuildPotionButton.
        if (made) made->push_back(static_cast<PotionUnlockableButton*>(b));
    }
    return displayer;
}

// Returns one entry per ability in the same order, so an index in the result matches the index in
// `abilities`.
std::vector<AbilityName*> WitchHutTemplates::BuildAbilityNames(engine::Transform* parent,
                                                               const std::vector<AbilitySO*>& abilities) {
    engine::DeferAwakeScope defer;
    std::vector<AbilityName*> made;
    for (size_t i = 0; i < abilities.size(); ++i) {
        // Rows go down in steps of 150: y is 300, 150, then 0. Each is 140 high, which leaves a
        // gap of 10.
        float y = 300 - 150 * static_cast<float>(i);
        engine::GameObject* go = UIFactory::Element("AbilityName" + std::to_string(i), parent, {-790, y}, {340, 140});
        auto* a = go->AddComponent<AbilityName>();
        // Only the ability is handed over here; the icon has no sprite yet and both labels are
        // empty.
        a->ability = abilities[i];
        a->abilityIcon = UIFactory::Image("Icon", go->transform(), {-125, 0}, {80, 80}, engine::Color::white());
        a->abilityName = UIFactory::Label("Name", go->transform(), {45, 35}, {250, 44}, "", 32);
        a->abilityDesc = UIFactory::Label("Description", go->transform(), {45, -20}, {250, 70}, "", 20);
        made.push_back(a);
    }
    return made;
}

}  // namespace game
