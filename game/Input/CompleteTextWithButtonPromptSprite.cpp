/*
 * Fills the placeholder of a prompt text from a binding's effective path. The path is first turned
 * into a sprite name; if the sheet has that sprite, its tag goes in, otherwise a warning is logged
 * and the escaped display name is used. A null sheet counts as one without the sprite.
 */
#include "game/Input/CompleteTextWithButtonPromptSprite.h"

#include "engine/core/Log.h"
#include "engine/input/InputDevices.h"
#include "engine/text/RichText.h"

namespace game {

std::string CompleteTextWithButtonPromptSprite::ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    // An empty search text matches at every position, so the loop below would not end.
    if (what.empty()) return text;
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + with.size()))
        text.replace(pos, what.size(), with);
    return text;
}

// Drops everything up to the first colon, removes angle brackets and turns slashes into
// underscores: "Move:<Gamepad>/leftStick" gives "Gamepad_leftStick".
std::string CompleteTextWithButtonPromptSprite::RenameInput(const std::string& stringButtonName) {
    std::string s = stringButtonName;
    if (auto colon = s.find(':'); colon != std::string::npos) s = s.substr(colon + 1);
    std::string out;
    for (char c : s) {
        if (c == '<' || c == '>') continue;
        out += c == '/' ? '_' : c;
    }
    // Left and right modifier keys share one sprite name, so "Keyboard_rightShift" and
    // "Keyboard_leftShift" both become "Keyboard_shift".
    if (out.find("leftShift") != std::string::npos || out.find("rightShift") != std::string::npos)
        out = ReplaceAll(ReplaceAll(out, "leftShift", "shift"), "rightShift", "shift");
    if (out.find("leftAlt") != std::string::npos || out.find("rightAlt") != std::string::npos)
        out = ReplaceAll(ReplaceAll(out, "leftAlt", "alt"), "rightAlt", "alt");
    if (out.find("leftCtrl") != std::string::npos || out.find("rightCtrl") != std::string::npos)
        out = ReplaceAll(ReplaceAll(out, "leftCtrl", "ctrl"), "rightCtrl", "ctrl");
    return out;
}

bool CompleteTextWithButtonPromptSprite::SpriteExists(const std::string& spriteName, const TextSpriteSheet* spriteAsset) {
    return spriteAsset && spriteAsset->HasSprite(spriteName);
}

std::string CompleteTextWithButtonPromptSprite::ReadAndReplaceBinding(const std::string& textToDisplay,
                                                                      const engine::InputBinding& actionNeeded,
                                                                      const TextSpriteSheet* spriteAsset) {
    std::string spriteName = RenameInput(actionNeeded.effectivePath());
    if (SpriteExists(spriteName, spriteAsset))
        return ReplaceAll(textToDisplay, Placeholder, "<sprite name=\"" + spriteName + "\">");
    engine::Log::Warning("Sprite '" + spriteName + "' not found in sprite asset '" + (spriteAsset ? spriteAsset->name : "") + "'.");
    std::string display = engine::RichText::Escape(engine::InputSystem::DisplayName(actionNeeded.effectivePath()));
    return ReplaceAll(textToDisplay, Placeholder, display);
}

}  // namespace game
