#pragma once
// The high-score table as it is stored: {"highscoresSerialized": [...]}.
#include <vector>

#include "game/UI/HighScoreItem.h"

namespace game {

struct HighScoreList {
    std::vector<HighScoreItem> highscoresSerialized;
};

}  // namespace game
