#pragma once

namespace game {

class CampScene {
public:
    static void Build();
};

}  // namespace game
