#pragma once
// A buffered, cooled-down button: a press is kept for `inputBufferMax`
// seconds and fires the handlers as soon as the cooldown and the gate allow.
// The handlers say whether the press was used; an unused press is tried
// again every frame until the buffer runs out.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/FloatVariable.h"

namespace game {

class InputPressed : public engine::Behaviour {
public:
    using CanInput = std::function<bool()>;

    BoolVariable* inputActive = nullptr;
    float inputBufferMax = 0.2f;
    float inputCooldownMax = 0.75f;
    // Optional: without it the button has no cooldown.
    FloatVariable* inputCooldown = nullptr;
    bool automaticCooldown = true;
    float inputBuffer = 0;
    // Optional gate, asked before the handlers.
    CanInput CanUseInputFunction;

    // Adds a handler; with several, the last one's answer counts.
    [[nodiscard]] engine::Subscription OnInput(std::function<bool()> handler);
    size_t HandlerCount() const;

    // Buffers a press, as holding the flag does (on-screen buttons call it).
    void UseInput() { inputBuffer = inputBufferMax; }
    void SetCooldown(float cooldown) { inputCooldownMax = cooldown; }
    void StartCooldown();

    void Awake() override;
    void Update() override;

private:
    void PerformInput();
    struct Handler {
        uint64_t id;
        std::function<bool()> fn;
    };
    std::shared_ptr<std::vector<Handler>> handlers = std::make_shared<std::vector<Handler>>();
    uint64_t nextId = 0;
};

}  // namespace game
