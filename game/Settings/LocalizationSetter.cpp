/*
 * Fills the text on each enabling and again on each locale change. An empty entry still
 * contributes an empty string, so the arguments after it keep their positions in the format.
 */
#include "game/Settings/LocalizationSetter.h"

namespace game {

void LocalizationSetter::OnEnable() {
    enabledSubscriptions += engine::Localization::Get().SelectedLocaleChanged.Subscribe(
        [this](const engine::LocaleInfo& l) { SetText(l); });
    SetText();
}

void LocalizationSetter::SetText() {
    if (!text) return;
    std::vector<std::string> args;
    for (auto& s : strings) args.push_back(s.IsEmpty() ? std::string() : s.Get());
    text->text = engine::Localization::Format(specialThanksFormat, args);
}

}  // namespace game
