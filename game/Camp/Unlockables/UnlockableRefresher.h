#pragma once
// Redraws a set of unlockable views on demand.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/Interfaces/IUnlockable.h"

namespace game {

class UnlockableRefresher : public engine::Behaviour {
public:
    std::vector<engine::Handle<IUnlockable>> unlockables;

    void Refresh() {
        for (auto& u : unlockables)
            if (u) u->Refresh();
    }
};

}  // namespace game
