/*
 * Switches list items on and off by index as the list scrolls. Awake finds the scroll view and
 * subscribes to its movement, Start runs Init to cache the items and their height, and from then
 * on each scroll event runs Apply. Apply does nothing until Init has succeeded, and UpdateOrder
 * refreshes the cache when the children change.
 */
#include "game/UI/UniformScrollRectOcclusion.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Layout.h"

namespace game {

void UniformScrollRectOcclusion::Awake() {
    _scrollRect = GetComponent<engine::ScrollRect>();
    if (!_scrollRect) return;
    _viewport = _scrollRect->viewRect();
    scrolled = _scrollRect->onValueChanged.Subscribe([this](engine::Vector2) { Apply(); });
}

void UniformScrollRectOcclusion::CacheItems() {
    _items.clear();
    for (engine::Transform* c : _scrollRect->content->transform()->children())
        if (auto* rt = c->gameObject()->GetComponent<engine::RectTransform>()) _items.push_back(rt);
}

// With no children yet it returns without setting _initialised, so Init must be called again once
// the list is filled.
void UniformScrollRectOcclusion::Init() {
    if (!_scrollRect || !_scrollRect->content || _scrollRect->content->transform()->childCount() == 0) return;
    CacheItems();
    if (_items.empty()) return;
    // The first item's height stands for all of them, and is not measured again by UpdateOrder.
    _itemHeight = _items.front()->rect().height;
    engine::GameObject* content = _scrollRect->content->gameObject();
    for (auto* g : content->GetComponents<engine::LayoutGroup>()) g->SetEnabled(false);
    for (auto* f : content->GetComponents<engine::ContentSizeFitter>()) f->SetEnabled(false);
    _initialised = true;
    Apply();
}

// Item indices stand for positions in the list, so the cache has to follow the children's order.
void UniformScrollRectOcclusion::UpdateOrder() {
    if (!_initialised) return;
    CacheItems();
    Apply();
}

void UniformScrollRectOcclusion::Apply() {
    if (!_initialised || _items.empty() || _itemHeight <= 0 || !_scrollRect || !_scrollRect->content) return;
    float p = _scrollRect->content->anchoredPosition().y;
    int count = static_cast<int>(_items.size());
    // With items 100 high, a scroll of 1050 and a view of 500, first is 10. The default margin of
    // 6 then keeps items 4 to 21 active, or fewer if the list ends sooner.
    int first = static_cast<int>(std::floor(p / _itemHeight));
    float viewHeight = _viewport ? _viewport->rect().height : 0;
    int start = std::max(0, first - extraVisibleItems);
    int end = std::min(count - 1, first + static_cast<int>(std::ceil(viewHeight / _itemHeight)) + extraVisibleItems);
    for (int i = 0; i < count; ++i) {
        auto& item = _items[static_cast<size_t>(i)];
        if (!item) continue;
        bool want = i >= start && i <= end;
        // Only items whose state differs are touched, as this runs on every scroll event.
        if (item->gameObject()->activeSelf() != want) item->gameObject()->SetActive(want);
    }
}

}  // namespace game
