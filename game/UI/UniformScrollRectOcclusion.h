#pragma once
// Keeps a long list of equal-height items cheap: only the items in view plus
// a margin on each side stay active. The content's layout is switched off
// first so items keep their positions while others are deactivated.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/ui/ScrollRect.h"

namespace game {

class UniformScrollRectOcclusion : public engine::Behaviour {
public:
    int extraVisibleItems = 6;
    engine::Handle<engine::ScrollRect> _scrollRect;
    engine::Handle<engine::RectTransform> _viewport;
    std::vector<engine::Handle<engine::RectTransform>> _items;
    float _itemHeight = 0;
    bool _initialised = false;

    void Init();
    void UpdateOrder();
    void Awake() override;
    void Start() override { Init(); }

private:
    void CacheItems();
    void Apply();
    engine::Subscription scrolled;
};

}  // namespace game
