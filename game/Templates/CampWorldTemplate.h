#pragma once
// The camp's world and its story: the campfire and the four stations seen
// through one camera per area, the signs, the area screens, the portal's
// cave selection, the dialogue panel and the tutorial and story triggers.
// The camp scene builder calls Build once.
#include <string>

namespace engine {
class Transform;
}

namespace game {

class CampController;

class CampWorldTemplate {
public:
    // Builds everything into the loading scene; gives the area machine.
    static CampController* Build();
    // Where each area's camera looks, on the ground.
    static constexpr float kStationDistance = 9;
};

}  // namespace game
