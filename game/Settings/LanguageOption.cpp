/*
 * Shows one language choice and reports its index through a callback when clicked. Setup supplies
 * the callback and the index, Awake wires the click, and the selected state shows only in the
 * canvas group's alpha.
 */
#include "game/Settings/LanguageOption.h"

namespace game {

void LanguageOption::Setup(int index, std::function<void(int)> onLanguageSelected, const std::string& localeName, bool selected) {
    OnLanguageSelected = std::move(onLanguageSelected);
    Index = index;
    // A locale's name is data, never markup.
    if (LocaleName) LocaleName->text = engine::RichText::Escape(localeName);
    ToggleSelectedState(selected);
    transform()->localScale = {1, 1, 1};
}

void LanguageOption::ToggleSelectedState(bool value) {
    if (canvasGroup) canvasGroup->alpha = value ? 1.0f : unselectedAlpha;
}

void LanguageOption::Awake() {
    if (button) clickWiring = button->onClick.Subscribe([this] { OnSelected(); });
}

void LanguageOption::OnSelected() {
    // Until Setup has stored a callback this is empty, and a click does nothing.
    if (OnLanguageSelected) OnLanguageSelected(Index);
}

}  // namespace game
