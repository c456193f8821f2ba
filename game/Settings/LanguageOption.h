#pragma once
// One language button of the settings screen.
#include <functional>

#include "engine/scene/Behaviour.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace game {

class LanguageOption : public engine::Behaviour {
public:
    engine::Handle<engine::Text> LocaleName;
    float unselectedAlpha = 0.4f;
    engine::Handle<engine::CanvasGroup> canvasGroup;
    engine::Handle<engine::Button> button;
    int Index = 0;
    std::function<void(int)> OnLanguageSelected;

    void Setup(int index, std::function<void(int)> onLanguageSelected, const std::string& localeName, bool selected);
    void ToggleSelectedState(bool value);
    // The option button's click response.
    void OnSelected();
    // Wires the button's click to OnSelected.
    void Awake() override;

private:
    engine::Subscription clickWiring;
};

}  // namespace game
