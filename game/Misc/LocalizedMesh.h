#pragma once
// A renderer whose look (a sprite name) follows the selected language.
#include "game/Misc/LocalizedAssetSetter.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class LocalizedMesh : public LocalizedAssetSetter {
public:
    engine::SpriteRenderer* meshFilter = nullptr;
    engine::LocalizedString mesh;

protected:
    const engine::LocalizedString& Reference() const override { return mesh; }
    void Apply(const std::string& spriteName) override;
};

}  // namespace game
