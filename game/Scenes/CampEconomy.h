#pragma once
// The camp's trade stations: the blacksmith's upgrades, keys and forge, the
// witch's brewing, the market's shop and quest board, the reveal, the pinned card and the welcome-back popup.
namespace game {

class CampController;

class CampEconomy {
public:
    // The stations' lists and buttons go on `camp`'s area screens when given.
    static void Build(CampController* camp = nullptr);
};

}  // namespace game
