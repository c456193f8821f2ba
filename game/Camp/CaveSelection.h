#pragma once
// Chooses the next cave and starts the run. For now only the Default cave.
#include "engine/scene/Behaviour.h"
#include "game/Managers/LevelManager.h"

namespace game {

class CaveSelection : public engine::Behaviour {
public:
    LevelManager::CaveVariants selectedVariant = LevelManager::CaveVariants::Default;

    // Starts the run once; later presses do nothing.
    void PlayCave();
    bool IsLeaving() const { return leaving; }

private:
    bool leaving = false;
};

}  // namespace game
