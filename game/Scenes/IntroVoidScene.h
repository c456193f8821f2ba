#pragma once

namespace game {

class IntroVoidScene {
public:
    static void Build();
};

}  // namespace game
