#pragma once

namespace game {

class TitleScene {
public:
    static void Build();
};

}  // namespace game
