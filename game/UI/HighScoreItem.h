#pragma once
// One row of the high-score table.
#include <string>

namespace game {

struct HighScoreItem {
    std::string name;
    float score = 0;
};

}  // namespace game
