/*
 * Gives each sprite name of a loaded sheet a style copied from a base look picked by that name,
 * and answers whether a sheet lists a sprite.
 */
#include "game/Input/TextSpriteSheet.h"

#include <algorithm>

#include "engine/assets/AssetRegistry.h"
#include "engine/render/SpriteSet.h"

namespace game {

QUELMIRE_REGISTER_ASSET(TextSpriteSheet)
QUELMIRE_REGISTER_ASSET(SpriteAssetsList)

namespace {

// Face buttons keep their colours; keys are key caps; touches a touch mark.
const char* BaseLook(const std::string& glyph) {
    if (glyph == "Gamepad_buttonSouth") return "ButtonSouth";
    if (glyph == "Gamepad_buttonEast") return "ButtonEast";
    if (glyph == "Gamepad_buttonWest") return "ButtonWest";
    if (glyph == "Gamepad_buttonNorth") return "ButtonNorth";
    // Matches only at position 0, so this is a prefix test.
    if (glyph.rfind("Touchscreen_", 0) == 0) return "Touch";
    return "KeyCap";
}

}  // namespace

void TextSpriteSheet::OnLoad() {
    for (auto& s : sprites) {
        engine::SpriteStyle style;
        // A name the set already knows keeps its style, so a glyph listed by two sheets is defined
        // only once.
        if (!engine::SpriteSet::Knows(s) && engine::SpriteSet::Lookup(BaseLook(s), style)) engine::SpriteSet::Define(s, style);
    }
}

bool TextSpriteSheet::HasSprite(const std::string& spriteName) const {
    return !spriteName.empty() && std::find(sprites.begin(), sprites.end(), spriteName) != sprites.end();
}

}  // namespace game
