#pragma once
// A rich-text prompt that shows the button of an action for the control
// scheme in use: "BUTTONPROMPT" in the message becomes that button's inline
// sprite. Refreshes on every device change and UpdateInputIcons trigger, and
// when shown again.
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/text/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "game/Input/TextSpriteSheet.h"

namespace game {

class TextToInputIcon : public engine::Behaviour {
public:
    std::string message = "BUTTONPROMPT";
    bool localizePrompt = false;
    engine::LocalizedString localizedMessage;
    engine::Text* text = nullptr;
    bool gamepadOnly = false;
    bool forceGamepadKeybind = false;
    SpriteAssetsList* spriteAssetsList = nullptr;
    std::string actionName = "Interact";
    // Taken from the same object at creation; may be absent.
    engine::LayoutElement* layoutElement = nullptr;

    std::string GetMessage() const;
    void UpdateText();
    // The sheet the text's sprites come from (nullptr when none was chosen).
    const TextSpriteSheet* spriteSheet() const { return currentSheet; }

    void Awake() override;
    void OnEnable() override;
    void Start() override { UpdateText(); }

private:
    void SetText(const std::string& value);
    void SetIgnored(bool ignored);
    const TextSpriteSheet* currentSheet = nullptr;
};

}  // namespace game
