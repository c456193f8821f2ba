#pragma once

namespace game {

class CaveScene {
public:
    static void Build();
};

}  // namespace game
