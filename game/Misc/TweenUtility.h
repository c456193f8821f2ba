#pragma once
// The hit flash of a sprite: the material's "_HitEffectBlend" tweened down to 0.
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"

namespace game {

class TweenUtility {
public:
    // The material value the sprite shader blends the flash with.
    static const std::string& HitEffectBlend();

    // 0.5 to 0 over `length` s of real time, out-quad. A flash still running
    // on the material is left alone.
    static engine::Tween FlashSprite(float length, const std::shared_ptr<engine::Material>& material);
    // Stops the material's tweens, then `blendMax` to 0 over `length` s of game
    // time with `ease`; at the end `endMat` goes on `rend` when both still exist.
    static engine::Tween FlashSprite(float length, const std::shared_ptr<engine::Material>& material, engine::Renderer* rend,
                                     const std::shared_ptr<engine::Material>& endMat, engine::Ease ease, float blendMax);
    // The same flash without the material swap at its end, for an owner that
    // puts its normal material back itself.
    static engine::Tween FlashSprite(float length, const std::shared_ptr<engine::Material>& material, engine::Ease ease,
                                     float blendMax);
    // Jumps to 0.5, then down to 0 over `length` s of game time.
    static engine::Sequence FlashSpriteInOut(float length, const std::shared_ptr<engine::Material>& material);
};

}  // namespace game
