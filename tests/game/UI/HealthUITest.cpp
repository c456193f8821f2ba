/*
 * Tests the heart bar by building a small HUD with it, setting the health variables and reading
 * back how each heart looks. Make builds the bar and has to come first, Set writes both values and
 * tells the bar to update, and Look turns a row of hearts into a short string to compare. The
 * cases of a test run on the same bar, so each one also covers the change from the case before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/UI/HealthUI.h"
#include "game/UI/HealthUIManager.h"
#include "game/Unlockables/StatSO.h"
#include "game/Variables/IntVariable.h"
#include "support/TestWorld.h"

using namespace engine;
using game::HealthUI;
using game::HealthUIManager;

namespace {

class HeartBarTest : public testing_support::TestWorld {
protected:
    AssetRegistry& assets = AssetRegistry::Get();
    // Member initialisers run in declaration order, so the registry reference above has to stay
    // first.
    game::IntVariable* health = assets.Create<game::IntVariable>("Health");
    game::IntVariable* bonus = assets.Create<game::IntVariable>("Bonus");
    game::StatSO* maxHealth = assets.Create<game::StatSO>("MaxHealth");
    HealthUIManager* bar = nullptr;

    // Builds a heart with its image on a child object and a short fade of 0.25 s, which the
    // dissolve test waits out.
    static Template Heart(const char* name) {
        return {name, [](GameObject& root) {
                    RectTransform::Ensure(&root);
                    root.AddComponent<LayoutElement>();
                    auto* heart = root.AddComponent<HealthUI>();
                    heart->fadeTime = 0.25f;
                    GameObject* img = GameObject::Create("Image", root.transform());
                    RectTransform::Ensure(img);
                    img->AddComponent<Image>();
                }};
    }

    // All references are set before the first Step, since the bar builds its hearts from them
    // during that frame. The maximum comes from the only entry in the stat's value list.
    HealthUIManager* Make(float max, int perHeart = 3) {
        maxHealth->statValues = {max};
        GameObject* root = GameObject::Create("HUD");
        root->AddComponent<Canvas>();
        GameObject* parent = GameObject::Create("Hearts", root->transform());
        RectTransform::Ensure(parent);
        // A leftover heart from the scene is replaced.
        GameObject::Create("Old", parent->transform());
        bar = root->AddComponent<HealthUIManager>();
        bar->healthTemplate = Heart("Heart");
        bar->bonusHealthTemplate = Heart("BonusHeart");
        bar->healthParent = parent->transform();
        bar->healthPerHeart = perHeart;
        bar->playerHealth = health;
        bar->bonusHealth = bonus;
        bar->maxHealth = maxHealth;
        Step();
        return bar;
    }
    void Set(int h, int b = 0) {
        health->value = h;
        bonus->value = b;
        bar->HealthChange();
    }
    // "F" full, "H" half, "-" gone; lowercase when shaking.
    static std::string Look(const std::vector<HealthUI*>& hearts) {
        std::string s;
        for (auto* h : hearts) {
            char c = !h->active() ? '-' : h->healthImage->sprite == h->healthHalf ? 'H' : 'F';
            // Adding 32 turns an ASCII capital into its small letter, such as 'F' (70) into 'f'
            // (102). The dash is excluded because it has no small form.
            s += h->shaking && c != '-' ? static_cast<char>(c + 32) : c;
        }
        return s;
    }
};

// Hearts fill from the left, and the last one shows what is left over: 7 points fill two hearts
// and leave 1, which is a shaking half, while 8 leave 2, which still looks full. At 4 points the
// full first heart shakes as well.
TEST_F(HeartBarTest, HeartsFollowHealthThreePointsEach) {
    struct Case { int h; const char* look; };
    Make(10);
    ASSERT_EQ(bar->healthObjects.size(), 4u) << "ceil(10 / 3)";
    EXPECT_EQ(bar->healthParent->childCount(), 4 + 3) << "the old heart went; three hidden bonus hearts";
    for (Case c : {Case{10, "FFFh"}, Case{9, "FFF-"}, Case{8, "FFF-"}, Case{7, "FFh-"}, Case{5, "FF--"},
                   Case{4, "fh--"}, Case{1, "h---"}, Case{0, "----"}}) {
        Set(c.h);
        EXPECT_EQ(Look(bar->healthObjects), c.look) << c.h << " health";
    }
}

TEST_F(HeartBarTest, AnEmptiedHeartDissolvesThroughItsOwnMaterial) {
    Make(6);
    Set(6);
    // With two hearts of 3 points, this empties the second and leaves the first full, so the two
    // materials can be compared.
    Set(3);
    HealthUI* gone = bar->healthObjects[1];
    HealthUI* kept = bar->healthObjects[0];
    EXPECT_NE(gone->imageMaterial, kept->imageMaterial);
    EXPECT_EQ(gone->healthImage->material, gone->imageMaterial) << "the image draws through the copy";
    EXPECT_FLOAT_EQ(gone->healthImage->EffectiveColor().a, 1) << "the dissolve starts shown";
    StepSeconds(0.25f + kFrame);
    EXPECT_FLOAT_EQ(gone->imageMaterial->GetFloat("_FadeAmount"), 1);
    EXPECT_FLOAT_EQ(gone->imageMaterial->GetFloat("_ShadowAlpha"), 0);
    EXPECT_FLOAT_EQ(gone->healthImage->EffectiveColor().a, 0);
    EXPECT_FLOAT_EQ(kept->imageMaterial->GetFloat("_FadeAmount"), -0.1f);
    EXPECT_FLOAT_EQ(kept->healthImage->EffectiveColor().a, 1);
    EXPECT_TRUE(gone->layoutElement->ignoreLayout) << "a gone Normal heart leaves the layout";
    // Healed in the middle of a fade: the fade completes, then the heart shows.
    Set(2);
    Set(6);
    // No frame passes after healing, so the heart must be fully visible and back in the layout at
    // once.
    EXPECT_FLOAT_EQ(gone->healthImage->EffectiveColor().a, 1);
    EXPECT_FALSE(gone->layoutElement->ignoreLayout);
}

// The row starts with three hidden hearts. At 12 points a fourth is added, and it stays in the
// list, hidden, when the bonus falls to 1.
TEST_F(HeartBarTest, BonusHeartsGrowAndNeverShrink) {
    Make(6);
    struct Case { int b; size_t count; const char* look; };
    for (Case c : {Case{0, 3, "---"}, Case{2, 3, "F--"}, Case{3, 3, "F--"}, Case{7, 3, "FFh"}, Case{12, 4, "FFFF"},
                   Case{1, 4, "h---"}}) {
        Set(6, c.b);
        EXPECT_EQ(bar->bonusHealthObjects.size(), c.count) << c.b << " bonus";
        EXPECT_EQ(Look(bar->bonusHealthObjects), c.look) << c.b << " bonus";
    }
    EXPECT_FALSE(bar->bonusHealthObjects[3]->layoutElement->ignoreLayout) << "a Bonus heart keeps its place";
}

// The bar behaves as if each heart held one point: a maximum of 4 gives four hearts, and 2 health
// shows two full ones with the first shaking.
TEST_F(HeartBarTest, AZeroPerHeartStillMakesAFiniteBar) {
    Make(4, 0);
    EXPECT_EQ(bar->healthObjects.size(), 4u);
    Set(2);
    EXPECT_EQ(Look(bar->healthObjects), "fF--");
}

}  // namespace
