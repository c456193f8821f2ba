#include "engine/ui/DrawList.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
void Walk(Transform* t, std::vector<UIDrawItem>& out) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    for (auto* c : go->GetComponents<Canvas>())
        if (!c->enabled()) return;
    for (auto* g : go->GetComponents<Graphic>()) {
        if (!g->IsVisible()) continue;
        auto* rt = g->rectTransform();
        if (!rt) continue;
        UIDrawItem item;
        item.graphic = g;
        item.screenRect = rt->ScreenRect();
        item.color = g->EffectiveColor();
        item.material = g->material.get();
        item.clipped = g->maskable && g->ClipRect(item.clipRect);
        item.scale = rt->ScreenScale().y;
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
        }
        out.push_back(std::move(item));
    }
    for (Transform* child : t->children()) Walk(child, out);
}
}  // namespace

std::vector<UIDrawItem> BuildUIDrawList() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::EnabledCanvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<UIDrawItem> out;
    for (Canvas* c : roots) Walk(c->transform(), out);
    return out;
}

}  // namespace engine
