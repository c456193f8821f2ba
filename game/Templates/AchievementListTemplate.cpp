/*
 * Assembles the achievement screen in code and wires it. Build registers the row template, lays
 * out the dimmed body with its overall count and scrolling list, fills in AchievementUI, calls its
 * Setup and adds the popup that opens and closes the whole. BuildRow is the template's builder: it
 * creates one row and hands its parts to an AchievementPanel, leaving the texts empty. Callbacks
 * hold handles and check them, so one that fires after its target is gone does nothing.
 */
#include "game/Templates/AchievementListTemplate.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/DeferAwakeScope.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIParticleSystem.h"
#include "game/Achievements/AchievementDatabase.h"
#include "game/Achievements/AchievementPanel.h"
#include "game/Achievements/AchievementUI.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/Templates/TemplateRegistry.h"
#include "game/UI/AlertIndicator.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/Popup.h"
#include "game/UI/UIFactory.h"
#include "game/Variables/IntVariable.h"

namespace game {

namespace {
engine::LocalizedString L(const char* key) { return engine::LocalizedString{"achievements", key}; }
constexpr float kRowHeight = 150;

// A one-shot burst round the claim button, drawn over it but outside the
// claim group, so the dimming that follows a claim leaves it bright.
engine::UIParticleSystem* ClaimBurst(const char* name, engine::Transform* row, int count, float speed, float lifetime,
                                     float size, const char* sprite) {
    // The offset is the claim group's {540, 0} plus the button's {0, -18}, which centres the burst
    // on the button; moving either means changing this too.
    auto* ps = UIFactory::Element(name, row, {540, -18}, {0, 0})->AddComponent<engine::UIParticleSystem>();
    // Stays idle until played, or the burst would go off when the row appears.
    ps->playOnAwake = false;
    ps->SetOneShot(count, lifetime);
    ps->startSpeed = speed;
    ps->startLifetime = lifetime;
    ps->startSize = size;
    ps->sprite = sprite;
    return ps;
}
}  // namespace

void AchievementListTemplate::BuildRow(engine::GameObject& root) {
    auto& reg = engine::AssetRegistry::Get();
    // The list's layout does not control child sizes, so the row sets its own: 150 - 12 = 138
    // high.
    engine::RectTransform::Ensure(&root)->sizeDelta = {1400, kRowHeight - 12};
    root.AddComponent<engine::Image>()->color = {0.2f, 0.15f, 0.11f, 1};
    root.GetComponent<engine::Image>()->sprite = "rounded:#ffffff";
    auto* panel = root.AddComponent<AchievementPanel>();
    engine::Transform* t = root.transform();
    panel->icon = UIFactory::Image("Icon", t, {-620, 0}, {110, 110}, engine::Color::white());
    panel->title = UIFactory::Label("Title", t, {-260, 28}, {600, 56}, "", 40);
    panel->description = UIFactory::Label("Description", t, {-260, -30}, {600, 56}, "", 28);
    panel->title->alignment = panel->description->alignment = engine::Text::Align::Left;

    engine::GameObject* progress = UIFactory::Element("Progress", t, {200, 0}, {280, 90});
    panel->progressRoot = progress;
    UIFactory::Image("BarBack", progress->transform(), {0, -20}, {260, 28}, {0.08f, 0.06f, 0.05f, 1});
    engine::Image* fill = UIFactory::Image("Bar", progress->transform(), {0, -20}, {260, 28}, {0.35f, 0.8f, 0.3f, 1});
    // A filled image shows progress by drawing a share of its width over the same-sized back, so
    // the rectangle need not be resized.
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    panel->progressBar = fill;
    panel->progressText = UIFactory::Label("Percent", progress->transform(), {0, 22}, {260, 40}, "", 30);

    engine::GameObject* claim = UIFactory::Element("Claim", t, {540, 0}, {300, 130});
    // Button, reward text and badge sit under one group, so the panel can fade them together.
    panel->claimCanvas = UIFactory::Group(claim);
    engine::Button* button = UIFactory::Button("ClaimButton", claim->transform(), {0, -18}, "", {260, 80});
    panel->claimButton = button;
    // Relies on UIFactory::Button placing its label as the first child.
    panel->claimButtonText = button->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>();
    panel->textAnimator = UIFactory::Label("Reward", claim->transform(), {0, 42}, {300, 40}, "", 28);
    engine::Handle<AchievementPanel> p(panel);
    ButtonResponse::On(button, [p] { if (p) p->ClaimReward(); });
    engine::GameObject* badge = UIFactory::Element("Alert", claim->transform(), {125, 20}, {36, 36});
    auto* alert = badge->AddComponent<AlertIndicator>();
    alert->image = UIFactory::Image("Dot", badge->transform(), {0, 0}, {36, 36}, {0.95f, 0.25f, 0.2f, 1}, "circle:#ffffff");
    // Off at first, so the dot does not show before the indicator is activated.
    alert->image->SetEnabled(false);
    panel->alertIndicator = alert;

    // Two layers: a fast flash gone after 0.3 seconds, and slower stars that last 0.9 seconds and
    // are pulled by gravity.
    engine::UIParticleSystem* impact = ClaimBurst("ImpactParticle", t, 14, 520, 0.3f, 30, "circle:#ffffff");
    impact->shapeRadius = 30;
    impact->startColorMin = {1, 1, 1, 0.9f};
    impact->startColorMax = {1, 0.95f, 0.75f, 0.9f};
    panel->impactParticle = impact;
    engine::UIParticleSystem* stars = ClaimBurst("StarParticles", t, 10, 320, 0.9f, 40, "star:#ffffff");
    stars->shapeRadius = 50;
    stars->gravity = 700;
    stars->startColorMin = {1, 0.78f, 0.2f, 1};
    stars->startColorMax = {1, 0.9f, 0.45f, 1};
    panel->starParticles = stars;

    panel->skillPoints = reg.Find<IntVariable>("PlayerSkillPoints");
    panel->skillsDatabase = reg.Find<SkillsDatabase>("SkillsDatabase");
    panel->skillPointString = L("list.skillPoint");
    panel->revealString = L("list.reveal");
    panel->claimedString = L("list.claimed");
    panel->claimString = L("list.claim");
    panel->lockedString = L("list.locked");
}

void AchievementListTemplate::Register() {
    // The check lets Build call this each time without registering the row twice.
    if (!TemplateRegistry::Has(Row)) TemplateRegistry::Register(engine::Template{Row, &BuildRow});
}

AchievementUI* AchievementListTemplate::Build(engine::Transform* canvas, AchievementDatabase* database) {
    Register();
    // Awake is held back to the end of the scope, so components wake with their fields and
    // children in place.
    engine::DeferAwakeScope defer;
    engine::GameObject* root = UIFactory::Stretched("AchievementList", canvas);
    UIFactory::Group(root);
    UIFactory::FullImage("Dim", root->transform(), {0, 0, 0, 0.6f});
    engine::Transform* body =
        UIFactory::Image("Body", root->transform(), {0, 0}, {1560, 1000}, {0.28f, 0.2f, 0.14f, 1}, "rounded:#ffffff")
            ->transform();
    auto* ui = root->AddComponent<AchievementUI>();
    ui->database = database;
    ui->panelTemplate = TemplateRegistry::Find(Row);
    UIFactory::Label("Title", body, {-300, 440}, {800, 90}, L("list.title").Get(), 64);
    ui->progressText = UIFactory::Label("Count", body, {420, 455}, {300, 50}, "", 40);
    UIFactory::Image("CountBack", body, {420, 410}, {300, 24}, {0.08f, 0.06f, 0.05f, 1});
    engine::Image* bar = UIFactory::Image("CountBar", body, {420, 410}, {300, 24}, {0.95f, 0.8f, 0.3f, 1});
    bar->type = engine::Image::Type::Filled;
    ui->progressBar = bar;

    engine::GameObject* view = UIFactory::Element("View", body, {0, -40}, {1440, 820});
    view->AddComponent<engine::RectMask2D>();
    engine::GameObject* content = UIFactory::Element("Content", view->transform(), {0, 0}, {1400, 820});
    auto* rect = content->GetComponent<engine::RectTransform>();
    // Anchors and pivot at the top centre keep the first row at the view's upper edge while the
    // content grows downwards. The position is set after them because it is measured from the
    // anchors.
    rect->anchorMin = {0.5f, 1};
    rect->anchorMax = {0.5f, 1};
    rect->pivot = {0.5f, 1};
    rect->SetAnchoredPosition({0, 0});
    auto* layout = content->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 0;
    layout->childControlWidth = layout->childControlHeight = false;
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    // Height follows the rows' total, which gives the scroll rect its range; the 820 above is only
    // a start value.
    auto* fitter = content->AddComponent<engine::ContentSizeFitter>();
    fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = rect;
    scroll->horizontal = false;
    ui->contentRoot = content->transform();
    // Setup comes after database, panelTemplate and contentRoot are set, as the rows depend on
    // them.
    ui->Setup();

    engine::Button* close = UIFactory::Button("CloseAchievements", body, {620, 440}, L("list.close").Get(), {240, 80});
    auto* popup = root->AddComponent<Popup>();
    popup->panelTransform = body;
    // Closed, its rows cost nothing a frame.
    popup->disableSceneObjectWhenClosed = true;
    engine::Handle<Popup> pp(popup);
    engine::Handle<AchievementUI> h(ui);
    ButtonResponse::On(close, [pp] { if (pp) pp->Hide(); });
    // Rows are brought up to date on opening, since achievements may have changed while the screen
    // was closed.
    popup->OnOpenPopup = [h] { if (h) h->Refresh(); };
    popup->firstSelected = close->gameObject();
    return ui;
}

}  // namespace game
