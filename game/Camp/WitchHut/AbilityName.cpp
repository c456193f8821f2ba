/*
 * Writes an ability's name, description and icon into its widgets whenever the language changes or
 * an upgrade is bought, while enabled.
 */
#include "game/Camp/WitchHut/AbilityName.h"

#include "engine/text/Localization.h"
#include "engine/ui/Graphic.h"
#include "game/UI/UpgradeAnimation.h"
#include "game/Unlockables/AbilitySO.h"

namespace game {

void AbilityName::OnEnable() {
    localeChanged = engine::Localization::Get().SelectedLocaleChanged.Subscribe([this](const engine::LocaleInfo&) { SetAbility(); });
    purchased = UpgradeAnimation::OnUpgradePurchased.Subscribe([this] { SetAbility(); });
    // Events are not heard while disabled, so this catches up on a language change or purchase
    // missed in that time.
    SetAbility();
}

void AbilityName::OnDisable() {
    localeChanged.Reset();
    purchased.Reset();
}

void AbilityName::SetAbility() {
    if (!ability) return;
    if (abilityName) abilityName->text = ability->AbilityName();
    if (abilityDesc) abilityDesc->text = ability->AbilityDescription();
    if (abilityIcon) abilityIcon->sprite = ability->GetCroppedIcon();
}

}  // namespace game
