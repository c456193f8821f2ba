#pragma once
// The credits text: a format with ten localized arguments, rebuilt when the
// language changes.
#include <array>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/text/Localization.h"
#include "engine/ui/Graphic.h"

namespace game {

class LocalizationSetter : public engine::Behaviour {
public:
    // Configured.
    engine::Handle<engine::Text> text;
    std::string specialThanksFormat;
    std::array<engine::LocalizedString, 10> strings;  // string1 to string10

    void OnEnable() override;
    void SetText();
    void SetText(const engine::LocaleInfo&) { SetText(); }
};

}  // namespace game
