#pragma once
// A sheet of inline text sprites (button glyphs of one control scheme),
// chosen for a scheme when its name contains the scheme's name. Loading it
// gives every glyph a look in the procedural sprite set.
//   {"type": "TextSpriteSheet", "name": "Gamepad Glyphs", "sprites": ["Gamepad_buttonSouth", ...]}
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"

namespace game {

class TextSpriteSheet : public engine::DataAsset {
    QUELMIRE_ASSET(TextSpriteSheet)
public:
    std::vector<std::string> sprites;

    void Describe(engine::FieldVisitor& v) override { v.Field("sprites", sprites); }
    void OnLoad() override;
    bool HasSprite(const std::string& spriteName) const;
};

// The sheets of every control scheme, in the order they are searched.
class SpriteAssetsList : public engine::DataAsset {
    QUELMIRE_ASSET(SpriteAssetsList)
public:
    std::vector<TextSpriteSheet*> SpriteAssets;
    void Describe(engine::FieldVisitor& v) override { v.Field("SpriteAssets", SpriteAssets); }
};

}  // namespace game
