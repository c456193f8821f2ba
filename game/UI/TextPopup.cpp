/*
 * Plays a popup's whole life from Start as independent tweens: a rise that ends in destruction, a
 * fade in, and a delayed fade out. They are linked to the object, so they end with it. Setup only
 * fills in the text and can be called right after creation.
 */
#include "game/UI/TextPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UITweens.h"

namespace game {

void TextPopup::Setup(const std::string& value, engine::Color colour) {
    if (!text) return;
    text->SetText(value);
    text->color = colour;
}

// The end height is fixed from the waking position: at y 1 with an offset of 2 it is 3.
void TextPopup::Awake() { endPos = transform()->position().y + offset; }

void TextPopup::Start() {
    engine::Transform* t = transform();
    engine::GameObject* go = gameObject();
    engine::Handle<engine::GameObject> self(go);
    engine::Tweens::To<float>([t] { return t->position().y; },
                              [t](float y) {
                                  // Only y is animated; x and z are read again each step, so
                                  // movement on those axes is kept.
                                  engine::Vector3 p = t->position();
                                  t->SetPosition({p.x, y, p.z});
                              },
                              endPos, duration)
        .SetEase(engine::Ease::OutCubic)
        .SetLink(go)
        .OnComplete([self] {
            if (self) engine::Destroy(self.Get());
        });
    if (auto* group = canvasGroup.Get()) {
        engine::UITweens::Fade(group, 1, fadeInTime).SetLink(go);
        engine::Handle<engine::CanvasGroup> g(group);
        const float fadeOut = fadeOutTime;
        // Timed to end with the rise: 0.5 - 0.2 starts the fade at 0.3 s. A fade longer than the
        // duration starts at once.
        engine::Tweens::DelayedCall(duration - fadeOutTime < 0 ? 0 : duration - fadeOutTime, [g, fadeOut] {
            if (g) engine::UITweens::Fade(g.Get(), 0, fadeOut).SetLink(g->gameObject());
        }).SetLink(go);
    }
}

}  // namespace game
