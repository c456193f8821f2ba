#pragma once
// The list of language buttons on the settings screen: one per available
// locale, the current one marked. Choosing one switches the locale and
// remembers it in the preference "selected-locale" for the next start.
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"
#include "engine/text/Localization.h"
#include "game/Settings/LanguageOption.h"

namespace game {

class LanguageSelection : public engine::Behaviour {
public:
    // The option template: a LanguageOption (with its label, group and button) at its root.
    engine::Template languagePrefab;
    engine::Handle<engine::Transform> languageRoot;
    std::vector<engine::Handle<LanguageOption>> languages;
    // Locale code to its display name in the current language.
    std::map<std::string, engine::LocalizedString> languageNames;

    void ToggleOptionObjects(bool value);
    void LocaleSelected(int index);

    void Start() override { StartRoutine(SetUp(), "SetUp"); }

private:
    engine::Routine SetUp();
    std::string Label(const engine::LocaleInfo& locale) const;
};

}  // namespace game
