#pragma once

namespace game {

class BootScene {
public:
    static void Build();
};

}  // namespace game
