#pragma once
// On a list entry: when selected with a gamepad, centres itself in the scroll
// view above it. Selection that follows a mouse hover does not scroll.
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

namespace game {

class ScrollCenterElement : public engine::Behaviour,
                            public engine::ISelectHandler,
                            public engine::IPointerEnterHandler,
                            public engine::IPointerExitHandler {
public:
    engine::Handle<engine::Selectable> selectable;
    bool ignoreSelect = false;

    void CenterScrollRect();
    void Awake() override { selectable = GetComponent<engine::Selectable>(); }
    void OnSelect(engine::BaseEventData& e) override;
    void OnPointerEnter(engine::PointerEventData&) override { ignoreSelect = true; }
    void OnPointerExit(engine::PointerEventData&) override { ignoreSelect = false; }
};

}  // namespace game
