#pragma once
// Fills a list with one button per unlockable, in order.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
struct Template;
class Transform;
}  // namespace engine

namespace game {

class UnlockableButton;
class UnlockableDisplayer;
class UnlockableSO;

class UnlockablesList : public engine::Behaviour {
public:
    engine::Handle<UnlockableDisplayer> displayer;
    const engine::Template* unlockableButtonTemplate = nullptr;
    std::vector<UnlockableSO*> unlockables;
    engine::Handle<engine::Transform> listOrigin;

    // The buttons made, in list order (the builder wires their clicks).
    std::vector<UnlockableButton*> SetList();
};

}  // namespace game
