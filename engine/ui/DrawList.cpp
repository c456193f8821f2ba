#include "engine/ui/DrawList.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIParticleSystem.h"

namespace engine {

namespace {
// One object on the way down a canvas: what its children need from it, so
// each rectangle, mask and group is looked up once per frame.
struct Node {
    const Node* parent = nullptr;
    GameObject* go = nullptr;
    RectTransform* rt = nullptr;
    RectGeometry geometry;          // when rt
    const Node* nearestMask = nullptr;  // this or the closest above with an enabled mask
    Rect maskRect;
    const Node* nearestGroup = nullptr;  // this or the closest above with a canvas group
    CanvasGroup* group = nullptr;        // its first group
    bool moreGroups = false;             // and whether it has others

    Node(const Node* up, GameObject* object) : parent(up), go(object) {
        rt = go->GetComponent<RectTransform>();
        if (rt) geometry = rt->Geometry(parent && parent->rt ? &parent->geometry : nullptr);
        auto* m = go->GetComponent<Mask>();
        auto* m2 = go->GetComponent<RectMask2D>();
        if (rt && ((m && m->enabled()) || (m2 && m2->enabled()))) {
            nearestMask = this;
            maskRect = geometry.ScreenRect();
        } else {
            nearestMask = parent ? parent->nearestMask : nullptr;
        }
        group = go->GetComponent<CanvasGroup>();
        if (group) moreGroups = go->GetComponents<CanvasGroup>().size() > 1;
        nearestGroup = group ? this : parent ? parent->nearestGroup : nullptr;
    }
};

// As CanvasGroup::EffectiveAlpha: nearest group first.
float GroupAlpha(const Node& n) {
    float a = 1;
    for (const Node* g = n.nearestGroup; g; g = g->parent ? g->parent->nearestGroup : nullptr) {
        bool stop = false;
        auto apply = [&](const CanvasGroup& group) {
            if (!group.enabled()) return;
            a *= group.alpha;
            if (group.ignoreParentGroups) stop = true;
        };
        // One group is the rule: no list to build for it.
        if (!g->moreGroups) apply(*g->group);
        else
            for (auto* group : g->go->GetComponents<CanvasGroup>()) apply(*group);
        if (stop) break;
    }
    return a;
}

// As Graphic::ClipRect: the masks above, nearest first.
bool ClipAbove(const Node& n, Rect& out) {
    bool clipped = false;
    for (const Node* m = n.parent ? n.parent->nearestMask : nullptr; m; m = m->parent ? m->parent->nearestMask : nullptr) {
        const Rect& r = m->maskRect;
        if (!clipped) {
            out = r;
            clipped = true;
        } else {
            out = out.Overlap(r);
        }
    }
    return clipped;
}

// One image per live particle, around its place in the element's space.
void AddParticles(const UIParticleSystem& ps, const RectGeometry& geometry, const UIDrawItem& base, std::vector<UIDrawItem>& out) {
    const float hue = ps.HueShift();
    for (const auto& p : ps.Particles()) {
        UIDrawItem item = base;
        item.kind = UIDrawItem::Kind::Image;
        item.rotation = 0;  // each particle is placed in the turned space already
        item.flipX = item.flipY = false;
        item.sprite = ps.sprite;
        float half = p.size * 0.5f;
        item.screenRect = geometry.ScreenRectOf(Rect{p.position.x - half, p.position.y - half, p.size, p.size});
        Color c = UIParticleSystem::DrawnColor(p);
        item.color = {c.r * base.color.r, c.g * base.color.g, c.b * base.color.b, c.a * base.color.a};
        if (hue != 0) item.color = Graphic::ShiftHue(item.color, hue);
        if (item.color.a > 0) out.push_back(std::move(item));
    }
}

void Walk(Transform* t, const Node* parent, std::vector<UIDrawItem>& out) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    for (auto* c : go->GetComponents<Canvas>())
        if (!c->enabled()) return;
    const Node node(parent, go);
    for (auto* g : go->GetComponents<Graphic>()) {
        // Graphic::IsVisible, with the canvases on the way known to be enabled.
        if (!g->isActiveAndEnabled() || !node.rt) continue;
        if (auto* m = go->GetComponent<Mask>(); m && m->enabled() && !m->showMaskGraphic) continue;
        Color color = g->EffectiveColor(GroupAlpha(node));
        if (!(color.a > 0)) continue;
        UIDrawItem item;
        item.graphic = g;
        item.screenRect = node.geometry.ScreenRect();
        if (node.geometry.turned) {
            const Rect& r = node.geometry.rect;
            Vector2 centre = node.geometry.LocalToScreen(r.center());
            float w = std::fabs(r.width * node.geometry.screenScale.x), h = std::fabs(r.height * node.geometry.screenScale.y);
            item.screenRect = Rect{centre.x - w / 2, centre.y - h / 2, w, h};
            item.rotation = node.geometry.screenTurn;
        }
        item.flipX = node.geometry.screenScale.x < 0;
        item.flipY = node.geometry.screenScale.y < 0;
        item.color = color;
        item.material = g->material.get();
        item.clipped = g->maskable && ClipAbove(node, item.clipRect);
        item.scale = node.geometry.screenScale.y;
        // Scaled to nothing (a label popping in from 0): nothing to draw.
        if (item.scale == 0) continue;
        if (auto* img = dynamic_cast<Image*>(g)) {
            item.kind = UIDrawItem::Kind::Image;
            item.sprite = img->sprite;
            item.imageType = static_cast<int>(img->type);
            item.fillMethod = static_cast<int>(img->fillMethod);
            item.fillAmount = img->fillAmount;
        } else if (auto* txt = dynamic_cast<Text*>(g)) {
            item.kind = UIDrawItem::Kind::Text;
            item.runs = txt->Runs();
            item.fontSize = txt->fontSize;
            item.alignment = static_cast<int>(txt->alignment);
        } else if (auto* ps = dynamic_cast<UIParticleSystem*>(g)) {
            AddParticles(*ps, node.geometry, item, out);
            continue;
        }
        out.push_back(std::move(item));
    }
    for (Transform* child : t->children()) Walk(child, &node, out);
}

// A root canvas placed under other objects: their rectangles, masks and
// groups still count, so they get nodes too (outermost first).
void WalkFrom(Transform* canvas, std::vector<UIDrawItem>& out) {
    Transform* above = canvas->parent();
    if (!above) {
        Walk(canvas, nullptr, out);
        return;
    }
    std::vector<Transform*> chain;
    for (Transform* a = above; a; a = a->parent()) chain.push_back(a);
    // Nodes must outlive the walk below them: hold them in a list that never moves.
    std::vector<std::unique_ptr<Node>> nodes;
    const Node* up = nullptr;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        nodes.push_back(std::make_unique<Node>(up, (*it)->gameObject()));
        up = nodes.back().get();
    }
    Walk(canvas, up, out);
}
}  // namespace

std::vector<UIDrawItem> BuildUIDrawList() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::EnabledCanvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<UIDrawItem> out;
    for (Canvas* c : roots) WalkFrom(c->transform(), out);
    return out;
}

}  // namespace engine
