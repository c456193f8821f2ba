#pragma once
// The camp's trade stations: the blacksmith's upgrades and forge with the
// reveal, the welcome-back popup, and (until the camp's signs lead to them)
// a temporary row of buttons that opens each station.
namespace engine {
class Transform;
}

namespace game {

class CampEconomy {
public:
    // `buttons`: where the temporary station buttons go.
    static void Build(engine::Transform* buttons);
};

}  // namespace game
