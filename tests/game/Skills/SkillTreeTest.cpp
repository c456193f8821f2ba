// The skill tree: connector placement, node and detail states, the selection,
// and buying through the reveal.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/DeferAwakeScope.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Achievements/AchievementDatabase.h"
#include "game/Events/UpgradeAnimationGameEvent.h"
#include "game/Events/UpgradeAnimationGameEventListener.h"
#include "game/Managers/LootManager.h"
#include "game/Skills/SkillConnector.h"
#include "game/Skills/SkillPanel.h"
#include "game/Skills/SkillSO.h"
#include "game/Skills/SkillUnlockPanel.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/Templates/SkillTreeTemplate.h"
#include "game/UI/AlertIndicator.h"
#include "game/UI/Popup.h"
#include "game/UI/UIFactory.h"
#include "game/Unlockables/UnlockableSO.h"
#include "game/Variables/IntVariable.h"
#include "support/TestWorld.h"

using namespace game;
using Dir = SkillSO::SkillPrerequisite::PrerequisiteDirection;

namespace {

// Holds one skills database, one achievement database and one shared points variable, plus a loot
// manager whose colours the detail panel shows. A test lists its skills, calls Build, then changes
// states and refreshes the panels it looks at.
class SkillTreeTest : public testing_support::TestWorld {
protected:
    // The asset pointers come from the initialisers of the fields below, which run before this
    // body, so points and skills are ready here.
    SkillTreeTest() {
        skills->skillPoints = points;
        auto* go = engine::GameObject::Create("Loot");
        loot = go->AddComponent<LootManager>();
        loot->yesColor = {0, 1, 0, 1};
        loot->noColor = {1, 0, 0, 1};
    }
    engine::AssetRegistry& Reg() { return engine::AssetRegistry::Get(); }
    // Prerequisites are passed as pointers, so a skill has to be created after the ones it depends
    // on. Each call also appends to the database list that Build works from.
    SkillSO* Skill(const std::string& id, int cost = 1, std::vector<std::pair<SkillSO*, Dir>> pre = {}) {
        auto* s = Reg().Create<SkillSO>("Skill " + id);
        s->skillId = id;
        s->cost = cost;
        s->icon = "hexagon:#ffffff";
        s->playerSkillPoints = points;
        for (auto& [skill, dir] : pre) s->prerequisites.push_back({skill, dir});
        skills->skills.push_back(s);
        return s;
    }
    // Builds the tree once every skill is listed; the states start locked.
    void Build(bool withReveal = true) {
        // States are created from the list, so a skill added after Build has no entry until a test
        // writes one. Making the instance is what lets unlock checks read these states.
        skills->skillStates = skills->CreateSkillStates();
        skills->MakeInstance();
        engine::Canvas* canvas = UIFactory::ScreenCanvas("Canvas", 0);
        if (withReveal) {
            reveal = Reg().Create<UpgradeAnimationGameEvent>("Reveal");
            // The scope holds back the listener's start until the block ends, by which time its
            // Event and Response are set.
            engine::DeferAwakeScope defer;
            auto* l = canvas->gameObject()->AddComponent<UpgradeAnimationGameEventListener>();
            l->Event = reveal;
            // Keeps the reveal's data and plays nothing, so a test decides when the reveal ends by
            // calling FinishReveal.
            l->Response = [this](UpgradeAnimationData d) { pending = std::move(d); };
        }
        tree = SkillTreeTemplate::Build(canvas->transform(), skills->skills, skills, achievements, reveal);
        Step();
    }
    SkillPanel* Node(const SkillSO* s) {
        for (auto* n : tree.nodes)
            if (n->skill == s) return n;
        return nullptr;
    }
    // Writes the state directly: no cost is checked and the points are not worked out again.
    void Unlock(const SkillSO* s) { skills->skillStates[s->skillId] = true; }
    // Claimed achievements give the points.
    void Claimed(int n) {
        for (int i = 0; i < n; ++i) achievements->achievementStates["a" + std::to_string(i)] = {true, true};
        // The costs of skills already unlocked come off, so three claims with one unlocked skill
        // of cost 1 leave 2 points.
        skills->CalculateSkillPoints(achievements);
    }
    // The reveal ends: its completion runs, then the reveal lets go of it
    // and reads what it showed, as the real one announces the purchase.
    std::string FinishReveal() {
        EXPECT_TRUE(pending.has_value());
        if (!pending) return {};
        // Taken out and cleared before the completion runs, so a new reveal raised from inside it
        // would be kept, not wiped.
        UpgradeAnimationData d = std::move(*pending);
        pending.reset();
        auto done = std::move(d.onAnimationComplete);
        done();
        // Dropping the completion also frees whatever it captured, so the unlockable read next
        // must be kept alive by the data itself.
        done = nullptr;
        return d.unlockable->UnlockName();
    }

    IntVariable* points = Reg().Create<IntVariable>("Points");
    SkillsDatabase* skills = Reg().Create<SkillsDatabase>("Skills");
    AchievementDatabase* achievements = Reg().Create<AchievementDatabase>("Achievements");
    LootManager* loot = nullptr;
    UpgradeAnimationGameEvent* reveal = nullptr;
    std::optional<UpgradeAnimationData> pending;
    SkillTreeTemplate::Tree tree;
};

// Each row gives the sprite, offset, turn and scale for one direction. Left and right reuse the
// upright straight sprite, turned by 90 degrees; the 1.2 scale on y acts before the turn and so
// stretches it sideways. The diagonals share one curved sprite, mirrored for UpRight by an x scale
// of -1, and sit at half the sideways offset, 52.5 against 105.
TEST_F(SkillTreeTest, ConnectorsSitTowardsTheirPrerequisite) {
    struct Case {
        Dir dir;
        const char* sprite;
        engine::Vector2 at;
        float turn;
        engine::Vector3 scale;
    } cases[] = {
        {Dir::Up, "straight", {0, 77.5f}, 0, {1, 1, 1}},
        {Dir::Left, "straight", {-105, 0}, 90, {1, 1.2f, 1}},
        {Dir::Right, "straight", {105, 0}, 90, {1, 1.2f, 1}},
        {Dir::UpRight, "curved", {52.5f, 77.5f}, 0, {-1, 1, 1}},
        {Dir::UpLeft, "curved", {-52.5f, 77.5f}, 0, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        auto* go = UIFactory::Element("Connector", nullptr, {0, 0}, {14, 70});
        auto* connector = go->AddComponent<SkillConnector>();
        connector->image = go->AddComponent<engine::Image>();
        connector->straightSprite = "straight";
        connector->curvedSprite = "curved";
        connector->Setup(c.dir);
        auto* rect = engine::RectTransform::Of(go);
        EXPECT_EQ(connector->image->sprite, c.sprite) << static_cast<int>(c.dir);
        EXPECT_FLOAT_EQ(rect->anchoredPosition().x, c.at.x) << static_cast<int>(c.dir);
        EXPECT_FLOAT_EQ(rect->anchoredPosition().y, c.at.y) << static_cast<int>(c.dir);
        EXPECT_NEAR(go->transform()->localEulerAngles().z, c.turn, 0.01f) << static_cast<int>(c.dir);
        EXPECT_FLOAT_EQ(rect->localScale().x, c.scale.x) << static_cast<int>(c.dir);
        EXPECT_FLOAT_EQ(rect->localScale().y, c.scale.y) << static_cast<int>(c.dir);
    }
}

// A node's connectors are lit all together or not at all. With a unlocked and three claims there
// are 2 points, so the cost of c is covered from the start and its missing alert is down to b
// alone.
TEST_F(SkillTreeTest, ANodesConnectorsLightOnlyOnceEveryPrerequisiteIsMet) {
    SkillSO* a = Skill("a");
    SkillSO* b = Skill("b");
    SkillSO* c = Skill("c", 1, {{a, Dir::UpRight}, {b, Dir::UpLeft}});
    Build();
    SkillPanel* node = Node(c);
    ASSERT_EQ(node->connectors.size(), 2u);
    auto lit = [&](size_t i) { return node->connectors[i]->image->material == node->connectors[i]->unlockedMaterial; };
    Unlock(a);
    Claimed(3);
    node->Refresh();
    EXPECT_FALSE(lit(0));
    EXPECT_FALSE(lit(1)) << "half the prerequisites: both stay locked";
    EXPECT_FALSE(node->alertIndicator->IsActive());
    Node(b)->Refresh();
    EXPECT_TRUE(Node(b)->alertIndicator->IsActive()) << "b can be bought";
    Unlock(b);
    node->Refresh();
    EXPECT_TRUE(lit(0));
    EXPECT_TRUE(lit(1));
    EXPECT_TRUE(node->alertIndicator->IsActive());
    // Unlocked: the border, no shadow, full alpha even unselected.
    Unlock(c);
    node->Refresh();
    StepSeconds(0.5f);
    EXPECT_FALSE(node->alertIndicator->IsActive());
    EXPECT_TRUE(node->unlockedBorder->activeSelf());
    EXPECT_FALSE(node->lockedShadow->enabled());
    EXPECT_FLOAT_EQ(node->canvasGroup->alpha, 1.0f);
    SkillPanel* locked = Node(a);
    // Locking a again shows the other end: an unselected locked node rests at half alpha with its
    // shadow on.
    skills->skillStates["a"] = false;
    locked->Refresh();
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(locked->canvasGroup->alpha, 0.5f);
    EXPECT_TRUE(locked->lockedShadow->enabled());
}

// The colour tells whether the points suffice and the alpha whether the prerequisites are met, so
// the two are checked apart. Red and green are the loot manager's colours from the fixture.
TEST_F(SkillTreeTest, TheDetailPanelShowsCostPointsAndTheButtonsCaption) {
    SkillSO* a = Skill("a");
    SkillSO* two = Skill("two", 2, {{a, Dir::Up}});
    Build();
    Claimed(1);
    SkillUnlockPanel* d = tree.details;
    d->SetPanel(two, Node(two));
    EXPECT_EQ(d->costText->text, d->costPluralTextFormat.Get({"2"}));
    EXPECT_EQ(d->costText->color.r, 1.0f) << "one point is short of two";
    EXPECT_FLOAT_EQ(d->costText->color.a, 0.25f) << "prerequisites unmet";
    EXPECT_EQ(d->buyButtonText->text, d->lockedText.Get());
    EXPECT_FALSE(d->buyButton->interactable);
    EXPECT_EQ(d->currentSkillPointsText->text, "1");
    EXPECT_EQ(d->currentSkillPointsText->color.g, 1.0f);

    d->SetPanel(a, Node(a));
    EXPECT_EQ(d->costText->text, d->costTextFormat.Get({"1"}));
    EXPECT_FLOAT_EQ(d->costText->color.a, 1.0f);
    EXPECT_EQ(d->costText->color.g, 1.0f);
    EXPECT_EQ(d->buyButtonText->text, d->buyText.Get());
    EXPECT_TRUE(d->buyButton->interactable);
    EXPECT_TRUE(Node(a)->Selected());
    EXPECT_FALSE(Node(two)->Selected()) << "the previous node is let go";

    // An unlocked skill has no cost left to show, and its button turns into a disabled caption.
    Unlock(a);
    d->Refresh();
    EXPECT_FALSE(d->costText->gameObject()->activeSelf());
    EXPECT_EQ(d->buyButtonText->text, d->maxText.Get());
    EXPECT_FALSE(d->buyButton->interactable);
}

// The node remains the one shown after the popup is hidden, so a click that skipped an unchanged
// node would leave the panel closed.
TEST_F(SkillTreeTest, ClickingTheShownNodeBringsBackAClosedPanel) {
    SkillSO* a = Skill("a");
    Build();
    SkillPanel* node = Node(a);
    Popup* popup = tree.details->popup.Get();
    node->OnClickPanel();
    StepSeconds(1);
    EXPECT_TRUE(popup->IsDisplaying());
    popup->Hide();
    StepSeconds(1);
    ASSERT_FALSE(popup->IsDisplaying());
    node->OnClickPanel();
    StepSeconds(1);
    EXPECT_TRUE(popup->IsDisplaying());
    EXPECT_TRUE(node->Selected());
}

TEST_F(SkillTreeTest, BuyingUnlocksWhenTheRevealEndsAndAnnouncesOnce) {
    SkillSO* a = Skill("a", 2);
    Build();
    Claimed(3);
    int bought = 0;
    std::vector<SkillSO*> boughtSkills;
    auto s1 = SkillUnlockPanel::OnSkillBoughtStatic.Subscribe([&] { ++bought; });
    auto s2 = SkillUnlockPanel::OnSkillBoughtStaticParam.Subscribe([&](SkillSO* s) { boughtSkills.push_back(s); });
    SkillUnlockPanel* d = tree.details;
    d->SetPanel(a, Node(a));
    d->OnBuySkill();
    EXPECT_FALSE(a->IsUnlocked()) << "nothing changes before the reveal ends";
    EXPECT_FLOAT_EQ(pending->unlockable->upgradeTypeScale, 0.925f);
    EXPECT_TRUE(pending->unlockable->isItemReward());
    // The reveal still reads its stand-in after the completion let go of it.
    EXPECT_EQ(FinishReveal(), a->SkillName());
    EXPECT_TRUE(a->IsUnlocked());
    EXPECT_EQ(points->Value(), 1) << "three claimed minus the cost of two";
    EXPECT_EQ(d->currentSkillPointsText->text, "1") << "the label shows the new total";
    EXPECT_EQ(d->buyButtonText->text, d->maxText.Get());
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(boughtSkills, std::vector<SkillSO*>{a});

    // A reveal that ends after the points went elsewhere unlocks nothing and
    // announces nothing.
    SkillSO* b = Skill("b", 1);
    // b joined after Build, so it needs a state entry by hand and has no node to pass to SetPanel.
    skills->skillStates["b"] = false;
    d->SetPanel(b, nullptr);
    d->OnBuySkill();
    skills->skillStates["a"] = true;
    achievements->achievementStates.clear();
    // The one point left covered b when the purchase started. Now no claims remain while a still
    // costs 2, so the total drops to -2 before the reveal ends.
    skills->CalculateSkillPoints(achievements);
    FinishReveal();
    EXPECT_FALSE(b->IsUnlocked());
    EXPECT_EQ(bought, 1);
}

// Build leaves the reveal null here, so the purchase has nowhere to send its data. The skill, the
// points and the purchase count must all stay put instead of the skill unlocking without a reveal.
TEST_F(SkillTreeTest, WithoutARevealChannelTheBuyButtonDoesNothing) {
    SkillSO* a = Skill("a");
    Build(false);
    Claimed(1);
    int bought = 0;
    auto s = SkillUnlockPanel::OnSkillBoughtStatic.Subscribe([&] { ++bought; });
    tree.details->SetPanel(a, Node(a));
    tree.details->OnBuySkill();
    StepSeconds(1);
    EXPECT_FALSE(a->IsUnlocked());
    EXPECT_EQ(points->Value(), 1);
    EXPECT_EQ(bought, 0);
}

}  // namespace
