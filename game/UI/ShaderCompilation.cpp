/*
 * Tells whether an earlier warm-up still counts and records a finished one in the game data. The
 * saved flag counts only while the saved version equals the running one; CompileShaders sets the
 * flag but does not write the version.
 */
#include "game/UI/ShaderCompilation.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/Saving/GameData.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/StringVariable.h"

namespace game {

const std::vector<std::string>& ShaderCompilation::EmptyCollection() {
    // Built on the first call and kept until the program ends, so a pointer to it stays valid.
    static const std::vector<std::string> none;
    return none;
}

bool ShaderCompilation::SkipCompilation() const {
    if (!gameData || !gameData->hasLoadedShaders || !gameData->savedGameVersion) return false;
    return gameData->hasLoadedShaders->Value() && gameData->savedGameVersion->Value().value_or("") == engine::Application::version();
}

void ShaderCompilation::CompileShaders() {
    // Only a null collection stops here, leaving the flag unset; an empty one continues and sets
    // it.
    if (!shaderVariants) {
        engine::Log::Warning("No shader variant collection is configured; nothing to compile");
        return;
    }
    engine::Log::Info("Starting shader compilation...");
    // Each variant would be drawn once here; the software renderer has none.
    engine::Log::Info("Shader compilation completed.");
    if (gameData && gameData->hasLoadedShaders) gameData->hasLoadedShaders->SetValue(true);
}

}  // namespace game
