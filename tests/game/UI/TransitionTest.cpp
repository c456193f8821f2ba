// The circle transitions: timing on real time, the caption choice, and cuts.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/scene/DeferAwakeScope.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/UI/Transition.h"
#include "support/TestWorld.h"

namespace {

using game::Transition;

// Builds a complete Transition hierarchy and keeps direct pointers to the parts whose state the
// tests read. No frame is stepped here, so each test starts from a transition that has not played
// anything.
class TransitionTest : public testing_support::TestWorld {
protected:
    Transition* t = nullptr;
    engine::Image* circle = nullptr;
    engine::Image* black = nullptr;
    engine::Text* loading = nullptr;
    engine::GameObject* gameOver = nullptr;

    TransitionTest() {
        // Lives until the constructor returns, so the Transition wakes only after the references
        // assigned below are in place.
        engine::DeferAwakeScope configureFirst;
        auto* root = engine::GameObject::Create("Transition");
        t = root->AddComponent<Transition>();
        t->canvas = root->AddComponent<engine::Canvas>();
        t->canvasGroup = root->AddComponent<engine::CanvasGroup>();
        // Sets how long the circle takes. The waits of 0.5 s plus a frame, or 0.6 s, further down
        // depend on it.
        t->textLength = 0.5f;
        circle = engine::GameObject::Create("Circle", root->transform())->AddComponent<engine::Image>();
        black = engine::GameObject::Create("Black", root->transform())->AddComponent<engine::Image>();
        loading = engine::GameObject::Create("Loading", root->transform())->AddComponent<engine::Text>();
        gameOver = engine::GameObject::Create("GameOver", root->transform());
        t->textCircleMask = circle;
        t->textBackground = engine::GameObject::Create("Around", root->transform());
        t->blackBackground = black;
        t->loadingText = loading;
        t->gameOver = gameOver;
        t->squareMask = engine::GameObject::Create("Square", root->transform());
        t->squareBlack = engine::GameObject::Create("SquareBlack", root->transform());
    }
    // Reads 5 for a fully open circle and 0 for a closed one.
    float CircleScale() const { return circle->transform()->localScale.x; }
};

TEST_F(TransitionTest, TheFullSequenceClosesTheCircleThenFadesBlackInAndOutOnRealTime) {
    // Anything driven by scaled time would stand still from here on, so the steps below only make
    // progress if the sequence reads real time.
    engine::Time::timeScale = 0;  // as at a run end
    int halves = 0, finishes = 0;
    // The sequence takes about 2 s: the circle closes by 0.5 s and the half callback runs, the
    // screen is black at 1.5 s, and the finish callback comes 0.5 s later. Spare frames in the
    // waits absorb step rounding.
    t->PlayFull([&] { ++halves; }, [&] { ++finishes; }, "Loading", 1.0f, Transition::ActionText::GameOver);
    EXPECT_TRUE(gameOver->activeSelf());
    EXPECT_FALSE(loading->gameObject()->activeSelf());
    EXPECT_FALSE(t->squareMask->activeSelf());
    EXPECT_EQ(loading->text, "Loading");
    EXPECT_TRUE(t->BlocksInput());
    StepSeconds(0.5f + kFrame);
    EXPECT_EQ(halves, 1);
    EXPECT_NEAR(CircleScale(), 0, 1e-4f);
    StepSeconds(1.0f);
    EXPECT_NEAR(t->BlackAlpha(), 1, 0.02f);
    EXPECT_FLOAT_EQ(CircleScale(), 5) << "reopened under the black";
    EXPECT_EQ(finishes, 0);
    StepSeconds(0.5f + 2 * kFrame);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(halves, 1);
    EXPECT_NEAR(t->BlackAlpha(), 0, 1e-4f);
    EXPECT_FALSE(t->BlocksInput());
    // The scale is global state, so it is put back for whatever runs next. EXPECT checks do not
    // return early, which means this line is reached even after one of them fails.
    engine::Time::timeScale = 1;
}

// Each row starts a sequence, lets it run part of the way and replaces it with a black fade. The
// replaced sequence must stay silent, while the new one reports its end exactly once.
TEST_F(TransitionTest, ALaterSequenceCutsACircleShortWithoutItsCallbacks) {
    struct Case {
        const char* name;
        std::function<void(int&)> first;
        float after;  // seconds before the cut
    };
    // The last row passes no half callback, because at 1.0 s the circle has been closed since 0.5
    // s and that callback would rightly have run before the cut.
    const Case cases[] = {
        {"circle closing", [this](int& n) { t->PlayText(true, [&n] { ++n; }, "Next floor"); }, 0.25f},
        {"circle opening", [this](int& n) { t->PlayText(false, [&n] { ++n; }); }, 0.25f},
        {"full, while closing", [this](int& n) { t->PlayFull([&n] { ++n; }, [&n] { ++n; }, "", 1.0f); }, 0.25f},
        {"full, while black", [this](int& n) { t->PlayFull({}, [&n] { ++n; }, "", 1.0f); }, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int called = 0, blackDone = 0;
        c.first(called);
        StepSeconds(c.after);
        t->PlayBlack(false, [&] { ++blackDone; });
        // Longer than the whole 2 s sequence, so a callback that survived the cut would fire
        // inside this wait and be counted.
        StepSeconds(2.5f);
        EXPECT_EQ(called, 0);
        EXPECT_EQ(blackDone, 1);
        EXPECT_NEAR(t->BlackAlpha(), 0, 1e-4f);
    }
}

// Opening leaves the caption's text alone and closing replaces it, while the ActionText argument
// decides which of the two caption objects is active in both directions.
TEST_F(TransitionTest, TheCaptionIsChosenAndOnlyACoverSetsItsText) {
    loading->SetText("before");
    t->PlayText(false, {}, "ignored", Transition::ActionText::None);
    EXPECT_EQ(loading->text, "before");
    EXPECT_TRUE(loading->gameObject()->activeSelf());
    EXPECT_FALSE(gameOver->activeSelf());
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(CircleScale(), 5);
    t->PlayText(true, {}, "Floor 2", Transition::ActionText::GameOver);
    EXPECT_EQ(loading->text, "Floor 2");
    EXPECT_TRUE(gameOver->activeSelf());
    EXPECT_FALSE(loading->gameObject()->activeSelf());
    StepSeconds(0.6f);
    EXPECT_NEAR(CircleScale(), 0, 1e-4f);
}

}  // namespace
