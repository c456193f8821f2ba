// The score display: the multiplier's steps, the texts and the floating gain.
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/DeferAwakeScope.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/UI/Score.h"
#include "game/UI/TextPopup.h"
#include "game/Variables/Vector3Variable.h"
#include "support/TestWorld.h"

namespace {

// Fills the popup template: the label sits on a child object and is wired into the popup's text
// field, through which the tests read it back.
void BuildPopup(engine::GameObject& root) {
    auto* label = engine::GameObject::Create("Text", root.transform())->AddComponent<engine::Text>();
    root.AddComponent<game::TextPopup>()->text = label;
}

class ScoreTest : public testing_support::TestWorld {
protected:
    engine::Template popup{"ScorePopup", &BuildPopup};
    game::Vector3Variable* player = engine::AssetRegistry::Get().Create<game::Vector3Variable>("PlayerPosition");
    engine::Text* multiplierLabel = engine::GameObject::Create("Multiplier")->AddComponent<engine::Text>();
    engine::Text* label = nullptr;
    game::Score* score = nullptr;

    // Gives each case a score with no history. The old score and leftover popups are destroyed and
    // a frame is stepped before the new one is built; the deferral then lasts to the end of the
    // function, so the fields are set before the component awakes.
    void Fresh() {
        if (score) world().Destroy(score->gameObject());
        for (auto* p : world().FindObjectsOfType<game::TextPopup>()) world().Destroy(p->gameObject());
        Step();
        engine::DeferAwakeScope configureFirst;
        auto* go = engine::GameObject::Create("Score");
        label = go->AddComponent<engine::Text>();
        score = go->AddComponent<game::Score>();
        score->multiplierText = multiplierLabel;
        score->scorePopup = &popup;
        score->playerPosition = player;
    }
};

TEST_F(ScoreTest, EachLevelAddsATenthToTheMultiplierAndEveryGainShowsAtThePlayer) {
    struct Case { int level; const char* shown; int gain; const char* total; const char* popup; };
    // The multiplier is 1 + (level - 1) * 0.1, so level 3 turns 10 points into 12. At level 6, 3
    // points make 4.5: the popup keeps the fraction while the total shows 5.
    const Case cases[] = {
        {1, "Multiplier: x1.0", 10, "Score: 10", "10"},
        {3, "Multiplier: x1.2", 10, "Score: 12", "12"},
        {6, "Multiplier: x1.5", 3, "Score: 5", "4.5"},  // the total rounds half away from zero
        {0, "Multiplier: x0.9", 1, "Score: 1", "0.9"},
        {1, "Multiplier: x1.0", 0, "Score: ", "0"},     // nothing gained shows the prefix alone
    };
    player->SetValue({4, 0, -2});
    for (auto c : cases) {
        SCOPED_TRACE(c.level);
        Fresh();
        score->UpdateMultiplier(c.level);
        EXPECT_EQ(multiplierLabel->text, c.shown);
        score->UpdateScore(c.gain);
        EXPECT_EQ(label->text, c.total);
        auto popups = world().FindObjectsOfType<game::TextPopup>();
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0]->text->text, c.popup);
        engine::Vector3 at = popups[0]->transform()->position();
        // The popup may land up to half a unit from the player in x and z, but its height is
        // exactly one above the player's 0.
        EXPECT_NEAR(at.x, 4, 0.5f);
        EXPECT_FLOAT_EQ(at.y, 1);
        EXPECT_NEAR(at.z, -2, 0.5f);
    }
}

// With no UpdateMultiplier call first, a gain of 25 leaves the total at 0, so the multiplier has
// to be set before gains count.
TEST_F(ScoreTest, BeforeAnyMultiplierGainsCountNothing) {
    Fresh();
    score->UpdateScore(25);
    EXPECT_EQ(score->GetScore(), 0.0f);
    EXPECT_EQ(label->text, "Score: ");
}

}  // namespace
