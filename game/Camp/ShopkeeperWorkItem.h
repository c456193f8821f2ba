#pragma once
// The item in the market keeper's hands while working: a random shop item,
// changed at the end of every work cycle, fading out when the keeper leaves.
#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class Material;
class SpriteRenderer;
}  // namespace engine

namespace game {

class ItemScriptableObject;

class ShopkeeperWorkItem : public engine::Behaviour {
public:
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    // The clip that moves it; optional.
    engine::Handle<engine::Animator> animationComponent;
    float fadeOutDuration = 0.5f;
    std::vector<ItemScriptableObject*> itemPool;
    static constexpr const char* OVERRIDE_ALPHA = "_OverrideAlpha";

    void Play();
    void Stop();
    void Fade();
    void ChangeSprite();
    engine::Material* MaterialInstance();

    void Start() override;
    void OnDestroy() override { fadeTween.Kill(false); }

private:
    engine::Tween fadeTween;
};

}  // namespace game
