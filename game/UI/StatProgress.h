#pragma once
// A stat's level against its last level, coloured once it is reached.
#include <string>

#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Text;
}

namespace game {

class StatSO;

class StatProgress : public engine::Behaviour {
public:
    StatSO* stat = nullptr;
    engine::Handle<engine::Text> progressText;
    std::string progressFormat = "{0} / {1}";
    engine::Color inProgressColor = engine::Color::white();
    engine::Color finishedColor{0.3f, 0.9f, 0.3f, 1};

    void Update() override;

private:
    int shownIndex = -1, shownMax = -1;
};

}  // namespace game
