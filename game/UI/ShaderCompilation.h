#pragma once
// The shader warm-up behind the title's Play. Our renderer needs no warming,
// so the collection is empty; the run still marks the save as warmed up.
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace game {

class GameData;

class ShaderCompilation : public engine::Behaviour {
public:
    GameData* gameData = nullptr;
    // The variant collection; null when none is configured.
    const std::vector<std::string>* shaderVariants = nullptr;

    bool SkipCompilation() const;
    void CompileShaders();

    static const std::vector<std::string>& EmptyCollection();
};

}  // namespace game
