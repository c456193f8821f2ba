#pragma once
// The camp's trade stations: the blacksmith's upgrades, keys and forge, the
// witch's brewing, the reveal, the pinned card, the welcome-back popup, and (until the camp's signs lead to them)
// a temporary row of buttons that opens each station.
namespace engine {
class Transform;
}

namespace game {

class CampController;

class CampEconomy {
public:
    // `buttons`: where the temporary station buttons go; the stations' lists
    // go on `camp`'s area screens when given.
    static void Build(engine::Transform* buttons, CampController* camp = nullptr);
};

}  // namespace game
