/*
 * Fills a text label each frame with build and run details taken from the application, the level
 * manager and a speed variable. Awake caches the device strings and hides the object.
 */
#include "game/Debug/BetaInfo.h"

#include <cstdio>

#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Localization.h"
#include "game/Generation/GenerationSettingsScriptableObject.h"
#include "game/Managers/LevelManager.h"
#include "game/Variables/FloatVariable.h"

namespace game {

void BetaInfo::Awake() {
    device = engine::Application::DeviceModel();
    system = engine::Application::OperatingSystem();
    gameObject()->SetActive(false);
}

std::string BetaInfo::Format() const {
    // A seed of 0 shows as "-".
    std::string seed = LevelManager::seed == 0 ? "-" : std::to_string(LevelManager::seed);
    std::string floor = LevelManager::LevelSettings ? LevelManager::LevelSettings->name : std::string();
    char speed[32];
    std::snprintf(speed, sizeof speed, "%g", speedMultiplier ? static_cast<double>(speedMultiplier->value) : 1.0);
    // Argument order fixes the placeholders: {4} is the floor name and {5} the speed, which the
    // default format leaves out.
    return engine::Localization::Format(textFormat, {engine::Application::version(), seed, device, system, floor, speed});
}

void BetaInfo::Update() {
    if (textObj) textObj->text = Format();
}

}  // namespace game
