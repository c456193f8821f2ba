/*
 * Routes appended text through SetValue, so each append raises the channel once.
 */
#include "game/Variables/StringVariable.h"

#include "engine/assets/AssetRegistry.h"

namespace game {

QUELMIRE_REGISTER_ASSET(StringVariable)

void StringVariable::SetValue(const std::optional<std::string>& newValue) {
    value = newValue;
    RaiseChanged();
}

void StringVariable::ApplyChange(const std::string& amount) { SetValue(Text() + amount); }

void StringVariable::ApplyChange(const StringVariable* amount) {
    if (!amount) return ReportMissingOther();
    // Text() returns a copy, so a variable can be appended to itself: "ab" becomes "abab".
    ApplyChange(amount->Text());
}

}  // namespace game
