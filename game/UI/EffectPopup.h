#pragma once
// The page of one effect: item and effect icons, name, description, value.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"

namespace game {

class IEffect;
class Popup;

class EffectPopup : public engine::Behaviour {
public:
    engine::Handle<Popup> popup;
    engine::Handle<engine::Image> itemIcon;
    engine::Handle<engine::Image> effectIcon;
    engine::Handle<engine::Text> effectName, effectDesc, effectValue;

    void ShowEffect(const IEffect* effect);
};

}  // namespace game
