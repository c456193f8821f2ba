/*
 * Waits for localization to be ready, then instantiates one option per locale and links neighbours
 * for up and down navigation. Each option calls back with its locale's index; that choice repaints
 * the list, switches the locale and stores its code. Options are kept in locale order, so a
 * position in the list and a locale index mean the same thing.
 */
#include "game/Settings/LanguageSelection.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace game {

std::string LanguageSelection::Label(const engine::LocaleInfo& locale) const {
    auto it = languageNames.find(locale.code);
    std::string name = it != languageNames.end() ? it->second.Get() : locale.name;
    // The lookup can yield an empty text, and then the locale's own name stands alone. Otherwise
    // the code follows: code "de" with the name "German" gives "German (de)".
    if (name.empty()) return locale.name;
    return name + " (" + locale.code + ")";
}

engine::Routine LanguageSelection::SetUp() {
    co_await engine::WaitUntil{[] { return engine::Localization::Get().IsInitialized(); }};
    engine::Localization& loc = engine::Localization::Get();
    const auto& locales = loc.Locales();
    LanguageOption* previous = nullptr;
    for (size_t i = 0; i < locales.size(); ++i) {
        const engine::LocaleInfo locale = locales[i];
        bool selected = static_cast<int>(i) == loc.SelectedIndex();
        engine::GameObject* go = engine::World::Get().Instantiate(languagePrefab, transform());
        auto* option = go->GetComponent<LanguageOption>();
        if (!option) {
            engine::Log::Error("The language option template has no LanguageOption; the list stays incomplete");
            co_return;
        }
        option->Setup(static_cast<int>(i), [this](int index) { LocaleSelected(index); }, Label(locale), selected);
        // Each pass links one pair. The new option points down at itself, which ends the list
        // there until the next pass redirects it: with three options, the second first points to
        // itself, then to the third.
        if (previous && option->button && previous->button) {
            auto nav = option->button->navigation;
            nav.mode = engine::Navigation::Mode::Explicit;
            nav.selectOnUp = previous->button.Get();
            nav.selectOnDown = option->button.Get();
            nav.selectOnLeft.Reset();
            nav.selectOnRight.Reset();
            nav.wrapAround = false;
            option->button->navigation = nav;
            auto prevNav = previous->button->navigation;
            prevNav.mode = engine::Navigation::Mode::Explicit;
            prevNav.selectOnDown = option->button.Get();
            prevNav.selectOnLeft.Reset();
            prevNav.selectOnRight.Reset();
            prevNav.wrapAround = false;
            previous->button->navigation = prevNav;
        }
        languages.push_back(option);
        previous = option;
    }
    // The finished list starts hidden; ToggleOptionObjects(true) shows it.
    ToggleOptionObjects(false);
}

void LanguageSelection::ToggleOptionObjects(bool value) {
    for (auto& o : languages)
        if (o) o->gameObject()->SetActive(value);
}

void LanguageSelection::LocaleSelected(int index) {
    engine::Localization& loc = engine::Localization::Get();
    if (index < 0 || index >= static_cast<int>(loc.Locales().size())) return;
    for (size_t i = 0; i < languages.size(); ++i)
        if (languages[i]) languages[i]->ToggleSelectedState(static_cast<int>(i) == index);
    loc.SelectLocale(index);
    engine::LocalePreference::Write(loc.Locales()[static_cast<size_t>(index)].code);
}

}  // namespace game
