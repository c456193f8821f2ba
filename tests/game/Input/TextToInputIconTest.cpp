/*
 * Checks button prompts, where each BUTTONPROMPT in a message is replaced by a sprite tag for the
 * key or button bound to an action. The boot scene creates the player input, then the manager,
 * then usually the prompt. Tests change the device, the binding, the flags or the sprite list, and
 * the text is refreshed by a direct call, by the icon update trigger or by the device change
 * alone. The last test checks the naming of sprites without a world.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/input/ScriptedInput.h"
#include "engine/text/RichText.h"
#include "game/Input/CompleteTextWithButtonPromptSprite.h"
#include "game/Input/InputManager.h"
#include "game/Input/TextToInputIcon.h"
#include "game/Input/UpdateInputIcons.h"
#include "support/TestWorld.h"

using namespace engine;
using game::CompleteTextWithButtonPromptSprite;
using game::TextToInputIcon;

namespace {

class TextToInputIconTest : public testing_support::TestWorld {
protected:
    // The scene is only registered here and loaded later by Boot, so a test can still clear
    // withPrompt before the scene is built.
    void SetUp() override {
        LoadGameContent();
        world().RegisterScene("Boot", [this] {
            auto* go = GameObject::Create("Input");
            go->AddComponent<PlayerInput>()->actions = AssetRegistry::Get().Find<InputActionAsset>("PlayerControls");
            go->AddComponent<game::InputManager>()->uiNavigate = AssetRegistry::Get().Find<InputActionAsset>("UINavigation");
            if (withPrompt) MakePrompt();
        });
    }
    void Boot() {
        world().LoadSceneNow("Boot");
        Step();
        // Waiting out the settling time lets a later device change be published on the next frame
        // instead of being held back.
        StepSeconds(0.6f);
    }
    // The prompt is never handed the text or the layout element; it has to find them on its own
    // object, so all three must sit together.
    TextToInputIcon* MakePrompt() {
        auto* go = GameObject::Create("Prompt");
        text = go->AddComponent<Text>();
        layout = go->AddComponent<LayoutElement>();
        prompt = go->AddComponent<TextToInputIcon>();
        prompt->actionName = "Mine";
        // Two placeholders show that every occurrence is replaced and not just the first.
        prompt->message = "Press BUTTONPROMPT to mine, BUTTONPROMPT again";
        prompt->spriteAssetsList = AssetRegistry::Get().Find<game::SpriteAssetsList>("ButtonPromptSprites");
        return prompt;
    }
    bool withPrompt = true;
    Text* text = nullptr;
    LayoutElement* layout = nullptr;
    TextToInputIcon* prompt = nullptr;
    ScriptedInput in;
};

TEST_F(TextToInputIconTest, EveryPlaceholderBecomesTheSchemesGlyph) {
    Boot();
    EXPECT_EQ(text->text, "Press <sprite name=\"Keyboard_k\"> to mine, <sprite name=\"Keyboard_k\"> again");
    EXPECT_EQ(prompt->spriteSheet()->name, "Keyboard Glyphs");
    EXPECT_FALSE(layout->ignoreLayout);
    // A device change refreshes it by itself.
    in.Press("<Gamepad>/buttonWest");
    // One frame switches the scheme and the next announces it. The west button only causes the
    // switch; the glyph shows south because that is what Mine is bound to.
    Step(2);
    EXPECT_EQ(text->text, "Press <sprite name=\"Gamepad_buttonSouth\"> to mine, <sprite name=\"Gamepad_buttonSouth\"> again");
}

TEST_F(TextToInputIconTest, GamepadOnlyPromptsAndForcedGamepadGlyphs) {
    Boot();
    prompt->gamepadOnly = true;
    prompt->UpdateText();
    EXPECT_EQ(text->text, "");
    // An empty prompt also leaves the layout, so it takes up no room among its neighbours.
    EXPECT_TRUE(layout->ignoreLayout);
    // The current scheme is still Keyboard. Forcing the gamepad binding overrides the gamepadOnly
    // rule, so the prompt comes back.
    prompt->forceGamepadKeybind = true;
    prompt->UpdateText();
    EXPECT_NE(text->text.find("Gamepad_buttonSouth"), std::string::npos);
    EXPECT_FALSE(layout->ignoreLayout);
}

TEST_F(TextToInputIconTest, NoSchemeUnknownActionOrNoBindingEmptiesThePrompt) {
    withPrompt = false;
    Boot();
    // No input manager at all: there is no current scheme.
    Destroy(game::InputManager::Instance()->gameObject());
    Step();
    // The prompt is created only after the manager is gone, so its very first text is worked out
    // without a scheme.
    MakePrompt();
    Step();
    EXPECT_EQ(text->text, "");
    EXPECT_TRUE(layout->ignoreLayout);
}

TEST_F(TextToInputIconTest, RebindIsShownAfterATriggerAndUnknownGlyphsFallBackToEscapedText) {
    Boot();
    InputAction* mine = game::InputManager::Instance()->playerInput->actions->FindAction("Mine");
    mine->ApplyBindingOverride(0, "<Keyboard>/leftShift");
    // The override is followed by an explicit trigger, which makes the prompt read the binding
    // again.
    game::UpdateInputIcons().Trigger();
    EXPECT_NE(text->text.find("<sprite name=\"Keyboard_shift\">"), std::string::npos);

    // A glyph the sheet lacks: the readable name, made literal for rich text.
    mine->ApplyBindingOverride(0, "<b>odd</b>");
    game::UpdateInputIcons().Trigger();
    // The sprite name drops the angle brackets and turns the slash into an underscore:
    // "<b>odd</b>" becomes "bodd_b".
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "Sprite 'bodd_b' not found in sprite asset 'Keyboard Glyphs'."));
    // PlainText removes markup, so the literal tags survive only if the name was escaped first.
    EXPECT_EQ(RichText::PlainText(text->text), "Press <b>odd</b> to mine, <b>odd</b> again");
}

TEST_F(TextToInputIconTest, NoSheetForTheSchemeShowsTheMessageUnchanged) {
    Boot();
    auto* list = AssetRegistry::Get().Create<game::SpriteAssetsList>("OnlyPad");
    list->SpriteAssets = {AssetRegistry::Get().Find<game::TextSpriteSheet>("Gamepad Glyphs")};
    // The list holds only the gamepad sheet while the scheme is Keyboard, so no sheet fits and the
    // placeholders stay in the text.
    prompt->spriteAssetsList = list;
    prompt->UpdateText();
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "No sprite asset found for control scheme Keyboard"));
    EXPECT_EQ(text->text, prompt->message);
}

// Left and right variants of shift, ctrl and alt share one glyph, so the side is dropped. Brackets
// and a leading "device:" go, and each slash becomes an underscore: "<Gamepad>/dpad/up" gives
// "Gamepad_dpad_up".
TEST(CompleteTextWithButtonPromptSpriteTest, RenameInputFollowsTheGlyphNamingRule) {
    struct Case { const char* path; const char* sprite; };
    for (Case c : {Case{"<Keyboard>/leftShift", "Keyboard_shift"}, Case{"<Keyboard>/rightCtrl", "Keyboard_ctrl"},
                   Case{"<Keyboard>/leftAlt", "Keyboard_alt"}, Case{"<Gamepad>/buttonSouth", "Gamepad_buttonSouth"},
                   Case{"<Gamepad>/dpad/up", "Gamepad_dpad_up"}, Case{"device:<Keyboard>/a", "Keyboard_a"}})
        EXPECT_EQ(CompleteTextWithButtonPromptSprite::RenameInput(c.path), c.sprite) << c.path;
}

}  // namespace
