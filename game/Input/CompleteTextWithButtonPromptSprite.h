#pragma once
// Turns a binding into the inline sprite of its button, in place of the
// "BUTTONPROMPT" placeholder of a prompt text.
#include <string>

#include "engine/input/InputAction.h"
#include "game/Input/TextSpriteSheet.h"

namespace game {

class CompleteTextWithButtonPromptSprite {
public:
    static constexpr const char* Placeholder = "BUTTONPROMPT";

    // Every placeholder becomes <sprite name="..."> when the sheet has the
    // binding's glyph, else the binding's readable name (escaped, so it
    // stays plain text).
    static std::string ReadAndReplaceBinding(const std::string& textToDisplay, const engine::InputBinding& actionNeeded,
                                             const TextSpriteSheet* spriteAsset);
    // "<Keyboard>/leftShift" -> "Keyboard_shift".
    static std::string RenameInput(const std::string& stringButtonName);
    static std::string ReplaceAll(std::string text, const std::string& what, const std::string& with);

private:
    static bool SpriteExists(const std::string& spriteName, const TextSpriteSheet* spriteAsset);
};

}  // namespace game
