#pragma once
// A rock that sends a player standing near it to a random open cell.
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "game/PowerRocks/PowerRocks.h"

namespace game {

class Vector3Event;
class Vector3Variable;

class TeleportPowerRocks : public PowerRocks {
    QUELMIRE_ASSET(TeleportPowerRocks)
public:
    Vector3Event* teleportPlayer = nullptr;
    const engine::Template* teleportEffectTemplate = nullptr;
    float delayBeforeTeleport = 0.25f;
    AudioEventSO* teleportSound = nullptr;
    Vector3Variable* playerPosition = nullptr;

    // A teleport still pending when a floor starts belongs to the old floor.
    static void DropPendingTeleports();

    void OnEnd() override { teleportTween.Kill(); }
    void Trigger(const PowerRockData& data) override;
    void DoTeleport(engine::Vector3 destination);
    bool IsPending() const { return teleportTween.IsActive(); }
    bool IsActive() const override { return false; }
    float GetProgress() const override { return 0; }
    std::string GetValue() const override { return {}; }
    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::ContentErrors& errors) const override;

private:
    engine::Tween teleportTween;
};

}  // namespace game
