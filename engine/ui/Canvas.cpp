/*
 * Keeps the list of enabled canvases, turns world points into screen pixels, and works out canvas
 * scale and the combined effect of canvas groups. Canvases add and remove themselves in OnEnable
 * and OnDisable, and both drawing and pointer hit testing read that shared list. A scaler writes
 * its own canvas's scaleFactor, while ScaleFactor answers for a nested canvas with the root's
 * value. Group queries climb from an object through its ancestors, folding each enabled group into
 * one result.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/StaticReset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

QUELMIRE_STATIC_RESET(Screen) { Screen::Reset(); }

namespace {
std::vector<Canvas*>& CanvasRegistry() {
    static std::vector<Canvas*> list;
    return list;
}
}  // namespace

QUELMIRE_STATIC_RESET(Canvases) { CanvasRegistry().clear(); }

const std::vector<Canvas*>& Canvas::EnabledCanvases() { return CanvasRegistry(); }

void Canvas::OnEnable() {
    auto& r = CanvasRegistry();
    // A repeated enable keeps the existing place, which matters because canvases with equal
    // sortingOrder are drawn and hit-tested in list order.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Canvas::OnDisable() {
    auto& r = CanvasRegistry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Canvas::Awake() {
    RectTransform::Ensure(gameObject());
    // Layout runs every frame for every canvas.
    World::Get().System<UISystem>();
}

bool Canvas::isRootCanvas() const {
    Transform* p = transform()->parent();
    return !p || !p->gameObject()->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() {
    Canvas* c = this;
    // Each canvas found replaces the last, so the outermost one wins, whether or not it is
    // enabled.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* up = t->gameObject()->GetComponent<Canvas>()) c = up;
    return c;
}

Vector2 Canvas::WorldToScreen(Vector3 world, const Behaviour* camera) {
    if (worldToScreen) {
        Vector3 p = worldToScreen(camera, world);
        return {p.x, p.y};
    }
    return {world.x, world.z};
}

float Canvas::ScaleFactor() const {
    if (!isRootCanvas()) return const_cast<Canvas*>(this)->rootCanvas()->ScaleFactor();
    return scaleFactor > 0 ? scaleFactor : 1.0f;
}

void CanvasScaler::Apply() {
    auto* canvas = GetComponent<Canvas>();
    if (!canvas) return;
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        canvas->scaleFactor = scaleFactor;
        return;
    }
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return;
    // Blending the logarithms gives a geometric mix: 1920 x 1080 against 800 x 600 has ratios 2.4
    // and 1.8, and a match of 0.5 yields about 2.08.
    float lw = std::log2(static_cast<float>(Screen::width) / referenceResolution.x);
    float lh = std::log2(static_cast<float>(Screen::height) / referenceResolution.y);
    canvas->scaleFactor = std::pow(2.0f, lw + (lh - lw) * matchWidthOrHeight);
}

namespace {
template <class F>
void ForGroups(const GameObject* go, F f) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (auto* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            f(*g);
            if (g->ignoreParentGroups) stop = true;
        }
        // Tested only after the inner loop, so the other groups on the same object still count.
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1;
    ForGroups(go, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject* go) {
    bool v = true;
    ForGroups(go, [&](const CanvasGroup& g) { v = v && g.interactable; });
    return v;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* go) {
    bool v = true;
    ForGroups(go, [&](const CanvasGroup& g) { v = v && g.blocksRaycasts; });
    return v;
}

}  // namespace engine
