#pragma once
// The player's three abilities: dash, energise and blast.
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace game {

class AbilitySO;
class Player;

class PlayerAbilities : public engine::Behaviour {
public:
    Player* mainScript = nullptr;
    AbilitySO* energiseAbility = nullptr;
    // The running energise's duration; alive while it lasts.
    engine::Tween EnergiseTween;
};

}  // namespace game
