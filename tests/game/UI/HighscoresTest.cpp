// The high-score table: what is stored, who enters it, and how it shows.
#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "engine/scene/DeferAwakeScope.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/UI/HighscoreDisplay.h"
#include "game/UI/Highscores.h"
#include "game/UI/StartScreen.h"
#include "support/TempDataDir.h"
#include "support/TestWorld.h"

namespace {

using game::HighScoreItem;
using game::Highscores;

// Tests run in the order Seed() where rows are wanted, then Make(), then Step(). The pointers stay
// null until Make() fills them, and the objects behind them belong to the scene, not to the
// fixture.
class HighscoresTest : public testing_support::TestWorld {
protected:
    testing_support::TempDataDir data;
    Highscores* table = nullptr;
    engine::InputField* field = nullptr;
    engine::CanvasGroup* menu = nullptr;
    game::StartScreen* screen = nullptr;

    // The score starts as "-" so that a test can tell a row the table never wrote to from one
    // showing a real score.
    game::HighscoreDisplay* Row(engine::Transform* parent) {
        auto* d = engine::GameObject::Create("Row", parent)->AddComponent<game::HighscoreDisplay>();
        d->playerName = engine::GameObject::Create("Name", d->transform())->AddComponent<engine::Text>();
        d->score = engine::GameObject::Create("Score", d->transform())->AddComponent<engine::Text>();
        d->score->SetText("-");
        return d;
    }
    // Builds the table (its stored text read at its first frame).
    void Make() {
        // Lives until Make() returns, so the references assigned after each AddComponent() are in
        // place before the components awake.
        engine::DeferAwakeScope configureFirst;
        auto* go = engine::GameObject::Create("Highscores");
        go->AddComponent<engine::CanvasGroup>();
        table = go->AddComponent<Highscores>();
        table->highscoreDisplay = engine::GameObject::Create("Table", go->transform());
        table->newHighscore = engine::GameObject::Create("Entry", go->transform());
        field = table->newHighscore->AddComponent<engine::InputField>();
        table->textField = field;
        // displays[i] shows the row of rank i, so the order of this vector matters, and its five
        // rows match the five scores the table keeps.
        for (int i = 0; i < 5; ++i) table->displays.push_back(Row(table->highscoreDisplay->transform()));
        table->yourScore = Row(go->transform());
        table->replayButton = engine::GameObject::Create("Replay", go->transform());
        menu = engine::GameObject::Create("Menu")->AddComponent<engine::CanvasGroup>();
        screen = go->AddComponent<game::StartScreen>();
        screen->mainMenu = menu;
        screen->highscores = table;
    }
    // Writes straight to the preferences, past the table, so it has to run before the table's
    // first frame to have an effect.
    void Seed(std::vector<HighScoreItem> rows) {
        engine::Prefs::SetString(Highscores::PrefsKey, Highscores::Serialize(rows));
    }
    // Reads the preferences and not table->highscores, so a test that uses it also proves that the
    // table was saved. Text that can't be parsed comes back as an empty list.
    std::vector<HighScoreItem> Stored() const {
        auto t = Highscores::Parse(engine::Prefs::GetString(Highscores::PrefsKey));
        return t ? *t : std::vector<HighScoreItem>{};
    }
    // Enters `score` under `name` (empty: confirmed without typing).
    void Enter(float score, const std::string& name) {
        // The score has to beat the lowest row, or no name is asked for and the first ASSERT
        // fails. A failing ASSERT leaves only this helper; the calling test carries on.
        table->CheckScore(score);
        Step();
        ASSERT_TRUE(table->WaitingForName());
        EXPECT_TRUE(table->newHighscore->activeSelf());
        EXPECT_FALSE(table->highscoreDisplay->activeSelf());
        field->SetText(name);
        // The field is filled before this call because the name is taken from it on acceptance.
        table->AcceptName();
        Step();
        ASSERT_FALSE(table->WaitingForName());
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& r : Stored()) out.push_back(r.name);
        return out;
    }
};

// Text that can be read is sorted, cut or padded to five rows in memory and left alone in the
// preferences. Only a missing key or unusable text makes the table write a blank one.
TEST_F(HighscoresTest, WhatIsStoredIsReadAsFiveRowsBestFirst) {
    const std::string longName(20, 'x');
    struct Case {
        const char* name;
        std::optional<std::string> stored;  // none: the key is missing
        std::vector<float> scores;          // the table read, best first
        bool rewritten;                     // a fresh table was written at once
    };
    // The seven rows sort to 9, 8, 7, 5, 3, 2, 1 and the last two are dropped. In the odd entries,
    // a score that isn't a number counts as 0, and 1e300, too large for a float, is held at the
    // largest finite one, 3.4028235e38.
    const Case cases[] = {
        {"a fresh install", std::nullopt, {0, 0, 0, 0, 0}, true},
        {"not JSON", std::string("{oops"), {0, 0, 0, 0, 0}, true},
        {"the wrong shape", std::string(R"({"highscoresSerialized":3})"), {0, 0, 0, 0, 0}, true},
        {"two rows", std::string(R"({"highscoresSerialized":[{"name":"a","score":3.0},{"name":"b","score":9.5}]})"),
         {9.5f, 3, 0, 0, 0}, false},
        {"seven unsorted rows",
         std::string(R"({"highscoresSerialized":[{"name":"a","score":1},{"name":"b","score":7},{"name":"c","score":3},)"
                     R"({"name":"d","score":9},{"name":"e","score":2},{"name":"f","score":8},{"name":"g","score":5}]})"),
         {9, 8, 7, 5, 3}, false},
        {"odd entries", std::string(R"({"highscoresSerialized":[{"name":7,"score":"x"},4,{"name":")" + longName +
                                    R"(","score":1e300}]})"),
         {3.4028235e38f, 0, 0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the case before left behind, so that each case starts from its own text
        // alone.
        engine::Prefs::DeleteKey(Highscores::PrefsKey);
        if (c.stored) engine::Prefs::SetString(Highscores::PrefsKey, *c.stored);
        Make();
        Step();
        ASSERT_EQ(table->highscores.size(), 5u);
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(table->highscores[i].score, c.scores[i]) << i;
        // The name of 20 letters in the odd entries is the one that puts this limit to the test.
        for (auto& r : table->highscores) EXPECT_LE(r.name.size(), Highscores::MaxNameLength);
        // Compares two booleans: the stored text must equal five default rows when a rewrite is
        // expected, and must differ from them when it isn't.
        EXPECT_EQ(engine::Prefs::GetString(Highscores::PrefsKey) == Highscores::Serialize(std::vector<HighScoreItem>(5)),
                  c.rewritten);
        // The menu is a root object of its own, so destroying the table's object would leave it in
        // the scene for the next case.
        world().Destroy(table->gameObject());
        world().Destroy(menu->gameObject());
        Step();
    }
}

TEST_F(HighscoresTest, AScoreAboveTheLowestAsksForANameAndReplacesIt) {
    Seed({{"Ada", 50}, {"Bo", 40}, {"Cy", 30}, {"Di", 30}, {"Ed", 10}});
    Make();
    Step();
    // Equal to the lowest: shown on the own row, not entered.
    table->CheckScore(10);
    Step();
    // 10 is not above the lowest score of 10, so a tie with the last row doesn't qualify.
    EXPECT_FALSE(table->WaitingForName());
    EXPECT_TRUE(table->yourScore->gameObject()->activeSelf());
    EXPECT_EQ(table->yourScore->score->text, "10");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ada", "Bo", "Cy", "Di", "Ed"}));
    // One more enters, between two equal scores that keep their order.
    Enter(30.5f, "Flo");
    // 30.5 lands after 40 and before both 30s, which pushes out Ed's 10.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ada", "Bo", "Flo", "Cy", "Di"})) << "written at once";
    EXPECT_FALSE(table->yourScore->gameObject()->activeSelf());
    EXPECT_EQ(table->displays[2]->playerName->text, "Flo");
    EXPECT_EQ(table->displays[2]->score->text, "30.5");
    // The lowest row is now Di's 30. 35 goes in above Flo's 30.5, and of the two equal 30s the
    // later one, Di, drops out.
    Enter(35, "");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ada", "Bo", "Player", "Flo", "Cy"})) << "an empty name is Player";
}

TEST_F(HighscoresTest, NamesAreCutToSixteenCharactersAndShownAsPlainText) {
    Make();
    Step();
    EXPECT_EQ(table->displays[0]->score->text, "-") << "an empty row keeps its placeholder";
    Enter(5, "<b>Bold</b> and much longer");
    // The tags count towards the limit: "<b>Bold</b>" is 11 characters and " and " makes it 16.
    ASSERT_EQ(Stored()[0].name, "<b>Bold</b> and ");
    // The tags survive in the plain text, which shows that a typed name isn't read as markup.
    EXPECT_EQ(table->displays[0]->playerName->PlainText(), "<b>Bold</b> and ");
    Enter(4, "Zoë and Åsa und Jürgen");  // cut by characters, not bytes
    // These 16 characters take 18 bytes in UTF-8, as ë and Å need two each. A cut at 16 bytes
    // would end at "un".
    EXPECT_EQ(Stored()[1].name, "Zoë and Åsa und ");
}

// Both cases run on the same table, so the second one also shows that hiding leaves it ready to be
// shown again.
TEST_F(HighscoresTest, TheStartScreenShowsTheTableOverTheMenuAndBringsTheMenuBack) {
    struct Case { const char* name; std::function<void()> show; bool replay; };
    const Case cases[] = {
        {"from the menu", [this] { screen->ShowHighscores(true, false); }, true},
        {"the one-flag form", [this] { screen->ShowHighscores(true); }, false},
    };
    Make();
    Step();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        EXPECT_FALSE(menu->gameObject()->activeSelf());
        EXPECT_EQ(table->replayButton->activeSelf(), c.replay);
        EXPECT_FALSE(table->WaitingForName()) << "no score check";
        auto* group = table->GetComponent<engine::CanvasGroup>();
        // The table takes no clicks while it fades in; it becomes interactable once the fade is
        // over, within 1.1 seconds.
        EXPECT_FALSE(group->interactable);
        StepSeconds(1.1f);
        EXPECT_FLOAT_EQ(group->alpha, 1);
        EXPECT_TRUE(group->interactable);
        screen->HideHighscores();
        // The menu object is active again at once, but it too refuses clicks until its own fade
        // ends, within 0.6 seconds.
        EXPECT_TRUE(menu->gameObject()->activeSelf());
        EXPECT_FALSE(menu->interactable);
        StepSeconds(0.6f);
        EXPECT_FLOAT_EQ(menu->alpha, 1);
        EXPECT_TRUE(menu->interactable);
        EXPECT_FALSE(group->interactable);
        EXPECT_FALSE(table->highscoreDisplay->activeSelf());
    }
}

}  // namespace
