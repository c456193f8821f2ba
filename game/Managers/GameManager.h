#pragma once
// The persistent game manager. Only the run flag and the game-over event so
// far; the scene flow fills in the rest.
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"

namespace game {

class GameManager : public engine::Behaviour {
public:
    struct Statics {
        bool Ingame = false;
    };
    static Statics statics;
    // True while a cave run is being played; cleared by game over.
    static bool& Ingame;
    static inline engine::Event<> OnGameOver;
    static void ResetStatics();
};

inline GameManager::Statics GameManager::statics{};
inline bool& GameManager::Ingame = GameManager::statics.Ingame;

}  // namespace game
