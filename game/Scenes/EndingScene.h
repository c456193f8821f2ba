#pragma once

namespace game {

class EndingScene {
public:
    static void Build();
};

}  // namespace game
