/*
 * Checks how markup is parsed into styled runs and how a typewriter reveals and erases such markup
 * over time. The parser tests call RichText directly and look at the returned runs, or at the
 * plain text and visible length taken from them. The typewriter test puts a Sink beside the
 * Typewriter on one game object, advances fixed frames with Step and reads the markup the Sink
 * last received.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/text/RichText.h"
#include "engine/text/Typewriter.h"
#include "support/TestWorld.h"

using namespace engine;

TEST(RichTextTest, TagsBecomeRunsWithNestedState) {
    // Each stretch between tags becomes one run carrying the styles open at that point, so six
    // letters give six runs and the closing tags add no empty ones.
    auto runs = RichText::Parse("a<b>b<i>c</i></b><color=#FF000080>d</color><size=120%>e</size><size=30>f</size>");
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_TRUE(runs[1].bold);
    EXPECT_FALSE(runs[1].italic);
    EXPECT_TRUE(runs[2].bold && runs[2].italic);
    ASSERT_TRUE(runs[3].color.has_value());
    EXPECT_FLOAT_EQ(runs[3].color->r, 1.0f);
    // The last two hex digits are alpha: 80 is 128, hence 128/255.
    EXPECT_NEAR(runs[3].color->a, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(*runs[4].sizeScale, 1.2f);
    EXPECT_FLOAT_EQ(*runs[5].size, 30.0f);
    EXPECT_EQ(RichText::PlainText("a<b>b<i>c</i></b>"), "abc");
}

TEST(RichTextTest, SpritesAndUnknownTags) {
    auto runs = RichText::Parse(R"(Press <sprite="Gamepad" name="buttonSouth"> or <sprite=3> <sprite name=coin> <blink>)");
    std::vector<const RichRun*> sprites;
    for (auto& r : runs)
        if (r.isSprite) sprites.push_back(&r);
    ASSERT_EQ(sprites.size(), 3u);
    EXPECT_EQ(sprites[0]->spriteSheet, "Gamepad");
    EXPECT_EQ(sprites[0]->spriteName, "buttonSouth");
    EXPECT_EQ(sprites[1]->spriteIndex, 3);
    EXPECT_EQ(sprites[2]->spriteName, "coin");
    // An unknown tag stays as text and shares one run with the space before it.
    EXPECT_EQ(runs.back().text, " <blink>");
    // A sprite counts as one visible character: 6 for "Press " with its space, 1 for the sprite, 1
    // for the mark.
    EXPECT_EQ(RichText::VisibleLength("Press <sprite=3>!"), 8);
}

TEST(RichTextTest, EscapedTextStaysLiteral) {
    std::string name = "<b>Bob</b> <sprite=1>";
    std::string markup = "Hi <color=red>" + RichText::Escape(name) + "</color>";
    auto runs = RichText::Parse(markup);
    EXPECT_EQ(RichText::PlainText(markup), "Hi <b>Bob</b> <sprite=1>");
    for (auto& r : runs) {
        EXPECT_FALSE(r.isSprite);
        EXPECT_FALSE(r.bold);
    }
    EXPECT_EQ(RichText::PlainText("<noparse><i>x</i></noparse>"), "<i>x</i>");
}

TEST(RichTextTest, StyleSheetsExpandAndCannotLoop) {
    StyleSheet sheet;
    sheet.Set("Title", "<b><color=#00FF00>", "</color></b>");
    // The opening part names its own style, so expansion has to stop by itself; only the x remains
    // as text.
    sheet.Set("Loop", "<style=Loop>", "");
    auto runs = RichText::Parse("<style=Title>Hi</style> there", &sheet);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_EQ(runs[0].color, (Color{0, 1, 0, 1}));
    EXPECT_FALSE(runs[1].bold);
    EXPECT_EQ(RichText::PlainText("<style=Loop>x", &sheet), "x");
    // Unlike the blink tag above, a style tag with an unknown name is dropped from the text.
    EXPECT_EQ(RichText::PlainText("<style=Unknown>y</style>", &sheet), "y");
}

TEST(RichTextTest, TruncateKeepsMarkupWhole) {
    std::string t = "<b>Héllo</b> <sprite=2> end";
    EXPECT_EQ(RichText::PlainText(RichText::Truncate(t, 2)), "Hé");
    // The limit counts characters, not bytes: é is two bytes in UTF-8 but one of the two kept. The
    // bold tag still open at the cut is closed.
    EXPECT_EQ(RichText::Truncate(t, 2), "<b>Hé</b>");
    // Five letters, the space and the sprite make 7, so the cut falls right after the sprite.
    EXPECT_EQ(RichText::VisibleLength(RichText::Truncate(t, 7)), 7);
    EXPECT_EQ(RichText::Parse(RichText::Truncate(t, 7)).back().isSprite, true);
}

namespace {
// Keeps only the latest markup. The test never hands it to the Typewriter; sharing a game object
// is what connects them.
struct Sink : Behaviour, ITypewriterTarget {
    std::string shown;
    void SetTypewriterText(const std::string& markup) override { shown = markup; }
};
class TypewriterTest : public testing_support::TestWorld {};
}  // namespace

TEST_F(TypewriterTest, TypesSkipsAndErases) {
    GameObject* go = GameObject::Create("Dialogue");
    auto* sink = go->AddComponent<Sink>();
    auto* tw = go->AddComponent<Typewriter>();
    tw->waitForNormalChars = 1.0f / 64.0f;
    tw->waitLong = 4.0f / 64.0f;
    tw->disappearWait = 1.0f / 64.0f;
    int showed = 0, gone = 0;
    auto a = tw->onTextShowed.Subscribe([&] { ++showed; });
    auto b = tw->onTextDisappeared.Subscribe([&] { ++gone; });

    tw->ShowText("<b>Hi.</b> Go");
    EXPECT_TRUE(tw->isShowingText());
    EXPECT_EQ(sink->shown, "");
    Step(3);
    EXPECT_EQ(RichText::PlainText(sink->shown), "Hi.");
    Step(2);  // the full stop holds the next character back
    EXPECT_EQ(RichText::PlainText(sink->shown), "Hi.");
    Step(1);
    EXPECT_EQ(RichText::PlainText(sink->shown), "Hi. ");
    tw->SkipTypewriter();
    EXPECT_FALSE(tw->isShowingText());
    EXPECT_EQ(sink->shown, "<b>Hi.</b> Go");
    EXPECT_EQ(showed, 1);

    tw->StartShowingText(true);  // type again
    EXPECT_TRUE(tw->isShowingText());
    Step(20);
    EXPECT_EQ(showed, 2);
    // Erasing runs from the end, one character a frame: three frames take "o", "G" and the space
    // off "Hi. Go".
    tw->StartDisappearingText();
    Step(3);
    EXPECT_EQ(RichText::PlainText(sink->shown), "Hi.");
    Step(10);
    EXPECT_EQ(sink->shown, "");
    EXPECT_EQ(gone, 1);
}
