#pragma once
// One effect on the codex's effects page: its item icon, lit once met, with
// a badge until looked at.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace game {

class AlertIndicator;
class EffectsList;
class IEffect;

class EffectsListElement : public engine::Behaviour {
public:
    const IEffect* effect = nullptr;
    engine::Handle<EffectsList> listManager;
    engine::Handle<engine::Image> icon;
    engine::Handle<AlertIndicator> alert;
    engine::Color onColor{1, 1, 1, 1};
    engine::Color offColor{0, 0, 0, 1};
    engine::Handle<engine::CanvasGroup> canvasGroup;

    void Setup(const IEffect* newEffect, EffectsList* list);
    void OnClick();
};

}  // namespace game
