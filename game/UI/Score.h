#pragma once
// A score and its multiplier on screen, with a floating number at the player
// for each gain. Its operations are meant for configured responses.
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

namespace engine {
class Text;
}

namespace game {

class Vector3Variable;

class Score : public engine::Behaviour {
public:
    // Configured.
    std::string valuePrefix = "Score: ";
    std::string multiplierPrefix = "Multiplier: x";
    engine::Text* multiplierText = nullptr;
    float scaleMultiplier = 1.25f;
    float scaleLength = 0.25f;
    const engine::Template* scorePopup = nullptr;
    Vector3Variable* playerPosition = nullptr;

    float GetScore() const { return score; }
    float Multiplier() const { return multiplier; }
    void UpdateScore(int value);
    void UpdateMultiplier(int level);

    void Awake() override;

private:
    void ScaleAnim(engine::Transform* target);

    float score = 0;
    float multiplier = 0;
    engine::Text* text = nullptr;
};

}  // namespace game
