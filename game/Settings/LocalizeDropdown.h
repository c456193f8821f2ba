#pragma once
// A dropdown whose options are localized texts, rebuilt when the language
// changes (the selected index stays).
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/text/Localization.h"
#include "engine/ui/Selectable.h"

namespace game {

class LocalizeDropdown : public engine::Behaviour {
public:
    std::vector<engine::LocalizedString> dropdownOptions;  // configured
    engine::Handle<engine::Dropdown> _tmpDropdown;         // its own when not configured

    void Awake() override;
    void OnDestroy() override { languageChanged.Reset(); }
    void Build();

private:
    engine::Subscription languageChanged;
};

}  // namespace game
