#pragma once
// A mesh whose picture (the sprite drawn over it) follows the selected
// language: signs and posters with words on them.
#include "game/Misc/LocalizedAssetSetter.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class LocalizedTexture : public LocalizedAssetSetter {
public:
    engine::MeshRenderer* meshRenderer = nullptr;
    engine::LocalizedString texture;

protected:
    const engine::LocalizedString& Reference() const override { return texture; }
    void Apply(const std::string& spriteName) override;
};

}  // namespace game
