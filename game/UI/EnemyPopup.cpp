#include "game/UI/EnemyPopup.h"

#include "engine/scene/GameObject.h"
#include "game/Enemy/EnemyAttributesScriptableObject.h"
#include "game/Misc/NumberUtility.h"
#include "game/UI/Popup.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"

namespace game {

namespace {
std::string Text(const std::map<int, engine::LocalizedString>& table, int key) {
    auto it = table.find(key);
    return it == table.end() || it->second.IsEmpty() ? std::string() : it->second.Get();
}
}  // namespace

void EnemyPopup::Display(EnemyAttributesScriptableObject* e) {
    enemyAttributes = e;
    if (!e) return;
    if (popup) popup->Display();
    if (enemyIcon) enemyIcon->sprite = e->enemyIcon.name;
    if (e->unlocked) {
        bool met = e->unlocked->value;
        if (enemyIcon) enemyIcon->color = met ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
        if (progressRoot) progressRoot->SetActive(met);
        if (enemyName) enemyName->text = met ? e->EnemyName() : "???";
        if (enemyDescription) enemyDescription->text = met ? e->EnemyDescription() : "???";
    }
    if (healthText) healthText->text = e->invulnerable ? "-" : NumberUtility::FormatNumber(e->maxHealth);
    if (attackTypeText) attackTypeText->text = e->invulnerable ? "-" : Text(attackTypeStrings, e->attackType);
    if (speedText) speedText->text = Text(enemySpeedStrings, static_cast<int>(e->enemySpeed));
    using CV = LevelManager::CaveVariants;
    for (auto& [cave, marker] : itemLocations) {
        if (!marker) continue;
        // A creature of no cave shows the None marker alone (every marker is walked).
        if (e->caveVariant == CV::None) marker->SetActive(cave == CV::None);
        else marker->SetActive(cave != CV::None && (cave == e->caveVariant || e->caveVariant == CV::All));
    }
    if (e->invulnerable && progressRoot) progressRoot->SetActive(false);
    if (e->killCount) {
        int kills = e->killCount->value;
        int target = e->targetKillCount;
        if (kills < target) {
            if (progressSlider) progressSlider->SetValueWithoutNotify(target > 0 ? static_cast<float>(kills) / static_cast<float>(target) : 1);
            if (progressText) progressText->text = engine::Localization::Format("{0}/{1}", {std::to_string(kills), std::to_string(target)});
        } else {
            if (progressSlider) progressSlider->SetValueWithoutNotify(1);
            if (progressText) progressText->text = completedString.IsEmpty() ? std::string() : completedString.Get();
        }
    } else if (progressRoot) {
        // Nothing to count toward: no progress shown.
        progressRoot->SetActive(false);
    }
}

}  // namespace game
