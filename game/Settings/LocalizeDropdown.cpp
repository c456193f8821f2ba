/*
 * Fills the dropdown once on Awake and again on each locale change. Build replaces the texts and
 * puts the selected index back without notifying, so a change of language does not reach listeners
 * as a choice of the player.
 */
#include "game/Settings/LocalizeDropdown.h"

#include "engine/scene/GameObject.h"

namespace game {

void LocalizeDropdown::Awake() {
    if (!_tmpDropdown) _tmpDropdown = gameObject()->GetComponent<engine::Dropdown>();
    languageChanged = engine::Localization::Get().SelectedLocaleChanged.Subscribe([this](const engine::LocaleInfo&) { Build(); });
    Build();
}

void LocalizeDropdown::Build() {
    if (!_tmpDropdown) return;
    std::vector<std::string> texts;
    for (auto& o : dropdownOptions) texts.push_back(o.IsEmpty() ? std::string() : o.Get());
    int keep = _tmpDropdown->value();
    _tmpDropdown->ClearOptions();
    _tmpDropdown->AddOptions(texts);
    _tmpDropdown->SetValueWithoutNotify(keep);
    _tmpDropdown->RefreshShownValue();
}

}  // namespace game
