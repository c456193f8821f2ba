#pragma once
// One shown row of the high-score table: a name and a score.
#include "engine/scene/Behaviour.h"

namespace engine {
class Text;
}

namespace game {

class HighscoreDisplay : public engine::Behaviour {
public:
    engine::Text* playerName = nullptr;
    engine::Text* score = nullptr;
};

}  // namespace game
