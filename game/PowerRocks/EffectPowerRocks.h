#pragma once
// A rock that boosts a shared variable for a while and raises its start and
// end channels (the ghost rock's channels turn ghost mode on and off).
#include "engine/tween/Tween.h"
#include "game/PowerRocks/PowerRocks.h"
#include "game/Powerups/ITemporaryMultiplier.h"

namespace game {

class FloatVariable;
class GameEvent;

class EffectPowerRocks : public PowerRocks, public ITemporaryMultiplier {
    QUELMIRE_ASSET(EffectPowerRocks)
public:
    std::string icon;
    FloatVariable* effectValue = nullptr;
    GameEvent* onEffectStart = nullptr;
    GameEvent* onEffectEnd = nullptr;
    float effectMultiplier = 0;
    float duration = 0;
    AudioEventSO* effectEndSound = nullptr;
    float effectEndSoundOffset = 0;

    void OnEnd() override;
    std::string PowerValue() const override;
    void Trigger(const PowerRockData& data) override;
    bool IsActive() const override { return effectTween.IsActive(); }
    float GetProgress() const override { return effectTween.IsActive() ? effectTween.ElapsedPercentage() : 0.0f; }
    std::string GetValue() const override { return PowerValue(); }
    std::string GetIcon() const override { return icon; }
    void Describe(engine::FieldVisitor& v) override;

private:
    engine::Tween effectTween, endSoundTween;
};

}  // namespace game
