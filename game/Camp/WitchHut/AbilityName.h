#pragma once
// An ability's name, description and the icon of its current phase, kept up
// with the language and with purchases.
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class AbilitySO;

class AbilityName : public engine::Behaviour {
public:
    AbilitySO* ability = nullptr;
    engine::Handle<engine::Text> abilityName, abilityDesc;
    engine::Handle<engine::Image> abilityIcon;

    void SetAbility();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription localeChanged, purchased;
};

}  // namespace game
