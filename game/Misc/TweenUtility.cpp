#include "game/Misc/TweenUtility.h"

namespace game {

using engine::Material;

const std::string& TweenUtility::HitEffectBlend() {
    static const std::string name = "_HitEffectBlend";
    return name;
}

namespace {
// A tween that writes the blend while the material lives (it may go with its
// renderer mid-flash).
engine::Tween BlendTween(const std::shared_ptr<Material>& material, float from, float to, float length) {
    // The guard holds the material weakly, so the setter holds a plain
    // pointer and needs no allocation: a flash is made per hit.
    Material* m = material.get();
    return engine::Tweens::Float(from, to, length, [m](float v) { m->SetFloat(TweenUtility::HitEffectBlend(), v); })
        .SetApplyGuard(material)
        .SetTarget(m);
}
}  // namespace

engine::Tween TweenUtility::FlashSprite(float length, const std::shared_ptr<Material>& material) {
    if (!material) return {};
    return BlendTween(material, 0.5f, 0.0f, length).SetEase(engine::Ease::OutQuad).SetRealtime(true);
}

engine::Tween TweenUtility::FlashSprite(float length, const std::shared_ptr<Material>& material, engine::Ease ease,
                                        float blendMax) {
    if (!material) return {};
    engine::Tweens::Kill(material.get());
    return BlendTween(material, blendMax, 0.0f, length).SetEase(ease);
}

engine::Tween TweenUtility::FlashSprite(float length, const std::shared_ptr<Material>& material, engine::Renderer* rend,
                                        const std::shared_ptr<Material>& endMat, engine::Ease ease, float blendMax) {
    if (!material) return {};
    engine::Handle<engine::Renderer> renderer(rend);
    std::weak_ptr<Material> end = endMat;
    return FlashSprite(length, material, ease, blendMax).OnComplete([renderer, end] {
        auto m = end.lock();
        if (renderer && m) renderer->sharedMaterial = m;
    });
}

engine::Sequence TweenUtility::FlashSpriteInOut(float length, const std::shared_ptr<Material>& material) {
    engine::Sequence s = engine::Tweens::NewSequence();
    if (!material) return s;
    s.Append(BlendTween(material, 0.0f, 0.5f, 0.0f).SetEase(engine::Ease::OutQuad));
    s.Append(BlendTween(material, 0.5f, 0.0f, length).SetEase(engine::Ease::OutQuad));
    s.SetEase(engine::Ease::Linear).SetTarget(material.get());
    return s;
}

}  // namespace game
