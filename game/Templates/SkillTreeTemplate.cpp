/*
 * Builds the skill tree screen: a field of skill nodes on the left, a detail panel on the right,
 * and the popups that open and close them. Register puts the node and connector templates in the
 * registry, and Build makes one node for each skill, placing it by looking up its id in a fixed
 * layout. Every node is given the same detail panel, where the buy button leads to OnBuySkill.
 * Opening the tree refreshes the nodes and then the panel, so that what they show is brought up to
 * date each time.
 */
#include "game/Templates/SkillTreeTemplate.h"

#include <map>
#include <string>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/material/Material.h"
#include "engine/scene/DeferAwakeScope.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Achievements/AchievementDatabase.h"
#include "game/Events/GameEvent.h"
#include "game/Saving/GameData.h"
#include "game/Skills/SkillConnector.h"
#include "game/Skills/SkillPanel.h"
#include "game/Skills/SkillSO.h"
#include "game/Skills/SkillUnlockPanel.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/Templates/TemplateRegistry.h"
#include "game/UI/AlertIndicator.h"
#include "game/UI/ButtonResponse.h"
#include "game/UI/Popup.h"
#include "game/UI/UIFactory.h"
#include "game/Variables/IntVariable.h"

namespace game {

namespace {
// Names a text in the skills table. Calling Get on the result takes the string at that moment, as
// the title does; the detail panel's fields keep the LocalizedString itself.
engine::LocalizedString L(const char* key) { return engine::LocalizedString{"skills", key}; }

// Half a node step across and one down: the diagonal connectors' offsets
// (52.5, 77.5) sit half way between a node and its prerequisite.
constexpr float kStepX = 105, kStepY = 155;

// A grid position counted in half node steps across and whole rows down, so neighbours in the same
// row are normally two columns apart.
struct Place {
    int x, row;
};
// The tree's layout by skill id: two bands, roots on each band's top row.
const std::map<std::string, Place>& Layout() {
    // The keys must match skillId exactly. A skill that is not listed still gets a node, but in
    // the spare columns 14 and 15, right of the last column used here, 13.
    static const std::map<std::string, Place> layout{
        {"beginnersLuck", {0, 0}},     {"moolahMiner", {0, 1}},       {"financeFinder", {0, 2}},
        {"fortunateCaverns", {0, 3}},  {"resourcefulOres", {2, 0}},   {"miningManiac", {2, 1}},
        {"chainReaction1", {4, 0}},    {"chainReaction2", {4, 1}},    {"chainReaction3", {4, 2}},
        {"gambler1", {6, 0}},          {"gambler2", {6, 1}},          {"gambler3", {6, 2}},
        {"criticalStrike", {8, 0}},    {"luckyCrit", {7, 1}},         {"explosiveStrike", {9, 1}},
        {"nuclearStrike", {9, 2}},     {"swordScaler", {11, 0}},      {"soulSucker", {10, 1}},
        {"explosiveRage", {10, 2}},    {"adrenalineRush", {12, 1}},   {"amateurNinja", {13, 0}},
        {"masterNinja", {13, 1}},      {"tacticalSweep", {1, 4}},     {"spelunkersShortcut", {0, 5}},
        {"pirateFever", {2, 5}},       {"voidFarmer", {2, 6}},        {"voidAddict", {2, 7}},
        {"efficientForger", {5, 4}},   {"scaredyCat1", {8, 4}},       {"scaredyCat2", {8, 5}},
        {"scaredyCat3", {8, 6}},       {"abilityAbsorber1", {11, 4}}, {"abilityAbsorber2", {11, 5}},
        {"abilityAbsorber3", {11, 6}},
    };
    return layout;
}

std::shared_ptr<engine::Material> ConnectorMaterial(const char* name, float alpha) {
    auto m = engine::Material::Create("UI", name);
    m->SetFloat("_Alpha", alpha);
    return m;
}
}  // namespace

// Runs for each connector made from the template and sets only its looks and parts; nothing here
// decides where it goes or whether it is unlocked.
void SkillTreeTemplate::BuildConnector(engine::GameObject& root) {
    engine::RectTransform::Ensure(&root)->sizeDelta = {14, 70};
    auto* image = root.AddComponent<engine::Image>();
    image->color = {0.95f, 0.8f, 0.3f, 1};
    image->raycastTarget = false;
    auto* c = root.AddComponent<SkillConnector>();
    c->image = image;
    c->straightSprite = "square:#ffffff";
    c->curvedSprite = "rounded:#ffffff";
    // Made once, on the first connector, and then shared by all of them. A change to either
    // material would show on every connector that uses it. Locked lines differ only in alpha, 0.25
    // against 1.
    static const auto unlocked = ConnectorMaterial("SkillConnectorUnlocked", 1);
    static const auto locked = ConnectorMaterial("SkillConnectorLocked", 0.25f);
    c->unlockedMaterial = unlocked;
    c->lockedMaterial = locked;
}

// Builds the parts of a node without any skill; Build assigns that afterwards and then calls
// SetPanel.
void SkillTreeTemplate::BuildNode(engine::GameObject& root) {
    engine::RectTransform::Ensure(&root)->sizeDelta = {92, 92};
    auto* node = root.AddComponent<SkillPanel>();
    node->canvasGroup = UIFactory::Group(&root);
    engine::Transform* t = root.transform();
    node->connectorsParent = UIFactory::Element("Connectors", t, {0, 0}, {92, 92})->transform();
    // Looked up when a node is built, so the connector template has to be registered by then.
    // Register adds both templates together.
    node->connectorTemplate = TemplateRegistry::Find(Connector);
    // At 108 against the frame's 92, the border shows 8 units on each side.
    engine::Image* border = UIFactory::Image("Border", t, {0, 0}, {108, 108}, {0.95f, 0.8f, 0.3f, 1}, "rounded:#ffffff");
    // Border, shadow, icon and dot all ignore raycasts, which leaves the frame, the button's
    // target graphic, to receive the pointer.
    border->raycastTarget = false;
    node->unlockedBorder = border->gameObject();
    node->frame = UIFactory::Image("Frame", t, {0, 0}, {92, 92}, engine::Color::white(), "rounded:#3a2a1a");
    node->lockedShadow = UIFactory::Image("Shadow", t, {0, -4}, {72, 72}, {0, 0, 0, 0.5f}, "circle:#000000");
    node->lockedShadow->raycastTarget = false;
    node->icon = UIFactory::Image("Icon", t, {0, 0}, {66, 66}, engine::Color::white());
    node->icon->raycastTarget = false;
    engine::GameObject* badge = UIFactory::Element("Alert", t, {38, 38}, {30, 30});
    auto* alert = badge->AddComponent<AlertIndicator>();
    alert->image = UIFactory::Image("Dot", badge->transform(), {0, 0}, {30, 30}, {0.95f, 0.25f, 0.2f, 1}, "circle:#ffffff");
    alert->image->raycastTarget = false;
    // The dot starts switched off, so a new node shows no alert until the indicator is turned on.
    alert->image->SetEnabled(false);
    node->alertIndicator = alert;
    auto* button = root.AddComponent<engine::Button>();
    button->targetGraphic = node->frame.Get();
    engine::Handle<SkillPanel> n(node);
    ButtonResponse::On(button, [n] { if (n) n->OnClickPanel(); });
}

// Can be called repeatedly: a name that is already registered is left as it is, so a template
// registered earlier under the same name is the one used.
void SkillTreeTemplate::Register() {
    if (!TemplateRegistry::Has(Connector)) TemplateRegistry::Register(engine::Template{Connector, &BuildConnector});
    if (!TemplateRegistry::Has(Node)) TemplateRegistry::Register(engine::Template{Node, &BuildNode});
}

// Null skills are skipped, so tree.nodes can be shorter than the skills list and the two must not
// be matched by index. The database may be null; the skill points then come from the registry.
SkillTreeTemplate::Tree SkillTreeTemplate::Build(engine::Transform* canvas, const std::vector<SkillSO*>& skills,
                                                 SkillsDatabase* skillsDatabase, AchievementDatabase* achievements,
                                                 UpgradeAnimationGameEvent* reveal) {
    Register();
    auto& reg = engine::AssetRegistry::Get();
    // Covers the whole build, so a node's skill and the panel's many fields, which are set after
    // AddComponent, are filled in before this scope ends.
    engine::DeferAwakeScope defer;
    Tree tree;
    engine::GameObject* root = UIFactory::Stretched("SkillTree", canvas);
    tree.root = root;
    UIFactory::Group(root);
    UIFactory::FullImage("Backdrop", root->transform(), {0.1f, 0.08f, 0.12f, 0.96f});
    UIFactory::Label("Title", root->transform(), {-300, 470}, {900, 90}, L("tree.title").Get(), 60);
    engine::Button* close = UIFactory::Button("CloseSkills", root->transform(), {780, 470}, L("tree.close").Get(), {260, 80});

    // The detail panel on the right.
    engine::GameObject* detailGo = UIFactory::Element("SkillDetails", root->transform(), {620, -30}, {600, 880});
    UIFactory::Group(detailGo);
    engine::Transform* body =
        UIFactory::Image("Body", detailGo->transform(), {0, 0}, {600, 880}, {0.28f, 0.2f, 0.14f, 1}, "rounded:#ffffff")
            ->transform();
    auto* details = detailGo->AddComponent<SkillUnlockPanel>();
    tree.details = details;
    details->gameData = reg.Find<GameData>("GameData");
    details->unlockIcon = UIFactory::Image("Icon", body, {0, 290}, {180, 180}, engine::Color::white());
    details->unlockTitle = UIFactory::Label("Name", body, {0, 150}, {560, 70}, "", 46);
    details->unlockDesc = UIFactory::Label("Description", body, {0, 40}, {540, 150}, "", 30);
    UIFactory::Label("PointsCaption", body, {-60, -110}, {360, 50}, L("tree.points").Get(), 32);
    details->currentSkillPointsText = UIFactory::Label("Points", body, {170, -110}, {120, 50}, "", 40);
    details->costText = UIFactory::Label("Cost", body, {0, -190}, {540, 50}, "", 36);
    engine::Button* buy = UIFactory::Button("BuySkill", body, {0, -320}, "", {360, 96});
    details->buyButton = buy;
    // Relies on the factory putting the button's text in its first child. If that order changes,
    // this finds another object or none.
    details->buyButtonText = buy->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>();
    // The registry is asked only when there is no database at all; otherwise the database's own
    // variable is used.
    details->skillPointsVariable = skillsDatabase ? skillsDatabase->skillPoints : reg.Find<IntVariable>("PlayerSkillPoints");
    details->buyText = L("tree.buy");
    details->lockedText = L("tree.locked");
    details->maxText = L("tree.max");
    details->costTextFormat = L("tree.cost");
    details->costPluralTextFormat = L("tree.costPlural");
    details->triggerUpgradeAnimation = reveal;
    details->onSkillBought = reg.Find<GameEvent>("OnSkillBought");
    details->skillsDatabase = skillsDatabase;
    details->achievementDatabase = achievements;
    auto* detailPopup = detailGo->AddComponent<Popup>();
    detailPopup->panelTransform = body;
    detailPopup->ignoreSelected = true;
    detailPopup->disableSceneObjectWhenClosed = true;
    details->popup = detailPopup;
    engine::Handle<SkillUnlockPanel> d(details);
    // The handle is taken after the panel is wired and is reused below, when the tree opens.
    ButtonResponse::On(buy, [d] { if (d) d->OnBuySkill(); });

    // The nodes, then their connectors once every node stands.
    engine::GameObject* nodes = UIFactory::Element("Nodes", root->transform(), {-330, -40}, {1400, 1240});
    // At full size the grid spans 13 * 105 = 1365 between the outer columns; scaled by 0.72 that
    // is about 983, which leaves room for the detail panel.
    nodes->transform()->localScale = {0.72f, 0.72f, 1};
    // Dereferenced in the loop without a check, which relies on the Register call at the top.
    const engine::Template* nodeTemplate = TemplateRegistry::Find(Node);
    int spare = 0;
    for (SkillSO* skill : skills) {
        if (!skill) continue;
        // Works out the next spare place first, and uses it only if the layout has none for this
        // skill. Spare skills fill two columns from the top: the first goes to (14, 0), the second
        // to (15, 0), the third to (14, 1).
        Place at{14 + spare % 2, spare / 2};
        auto it = Layout().find(skill->skillId);
        if (it != Layout().end()) at = it->second;
        else ++spare;
        engine::GameObject* go = engine::World::Get().Instantiate(*nodeTemplate, nodes->transform());
        go->name = "Skill_" + skill->skillId;
        auto* node = go->GetComponent<SkillPanel>();
        node->skill = skill;
        node->unlockPanel = details;
        // Subtracting 6.5 and 3.5 centres columns 0 to 13 and rows 0 to 7 on the parent. Column 0,
        // row 0 lands at (-682.5, 542.5), column 13, row 7 at (682.5, -542.5). Rows grow downwards
        // while y grows upwards, hence the reversed subtraction.
        engine::RectTransform::Of(go)->SetAnchoredPosition(
            {(static_cast<float>(at.x) - 6.5f) * kStepX, (3.5f - static_cast<float>(at.row)) * kStepY});
        // Both calls come after the skill, the detail panel and the position are set, so they work
        // on a node that is already in its place.
        node->SetPanel();
        node->CreateConnectors();
        tree.nodes.push_back(node);
    }
    if (spare > 0) engine::Log::Warning("The skill tree has no place for " + std::to_string(spare) + " skill(s); they sit at its edge");

    auto* popup = root->AddComponent<Popup>();
    // The tree's popup works on the nodes alone, not the whole root, so the backdrop, title and
    // detail panel are outside its panelTransform.
    popup->panelTransform = nodes->transform();
    // Closed, its nodes cost nothing a frame.
    popup->disableSceneObjectWhenClosed = true;
    if (!tree.nodes.empty()) popup->firstSelected = tree.nodes.front()->gameObject();
    engine::Handle<Popup> pp(popup);
    engine::Handle<Popup> dp(detailPopup);
    // The detail panel is a child of the tree's root, so it is hidden first, before the tree's own
    // popup starts to close and its object is disabled.
    ButtonResponse::On(close, [pp, dp] {
        if (dp) dp->Hide();
        if (pp) pp->Hide();
    });
    std::vector<engine::Handle<SkillPanel>> handles(tree.nodes.begin(), tree.nodes.end());
    // The handles are copied into the callback, as tree is handed back to the caller and may be
    // gone by the time the popup opens. A node that has been destroyed since is skipped.
    popup->OnOpenPopup = [handles, d] {
        for (auto& n : handles)
            if (n) n->Refresh();
        if (d) d->Refresh();
    };
    return tree;
}

}  // namespace game
