/*
 * Runs a timed boost: Trigger hands the multiplier to TemporaryMultiplierManager, raises the start
 * event and sets one timer for the end event and another for the end sound. The end event's timer
 * also answers IsActive and GetProgress, and OnEnd completes it early.
 */
#include "game/PowerRocks/EffectPowerRocks.h"

#include "engine/assets/AssetRegistry.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Events/GameEvent.h"
#include "game/Loot/EconomyText.h"
#include "game/Powerups/TemporaryMultiplierManager.h"
#include "game/Variables/FloatVariable.h"

namespace game {

std::string EffectPowerRocks::PowerValue() const {
    std::string text = EconomyText::Get(EconomyText::EffectsTable, powerValue);
    // The multiplier is stored as the part above 1, so 0.5 is shown as 1.5.
    text = EconomyText::Format(text, EconomyText::FloatToText(effectMultiplier + 1));
    auto at = text.find("{1}");
    if (at != std::string::npos) text.replace(at, 3, EconomyText::FloatToText(duration));
    return text;
}

void EffectPowerRocks::Trigger(const PowerRockData& data) {
    PowerRocks::Trigger(data);
    // Each handle holds one timer, so one left from an earlier trigger is completed before it is
    // replaced.
    if (effectTween.IsActive()) effectTween.Complete();
    if (endSoundTween.IsActive()) endSoundTween.Complete();
    if (effectValue) TemporaryMultiplierManager::AddTemporaryMultiplier(this, effectValue, effectMultiplier, duration);
    if (onEffectStart) onEffectStart->Raise();
    if (effectEndSound) {
        AudioEventSO* sound = effectEndSound;
        // With duration 10 and offset 2, the sound plays after 8 seconds.
        endSoundTween = engine::Tweens::DelayedCall(duration - effectEndSoundOffset, [sound] { sound->PlayOneShot(); });
    }
    // A local copy lets the callback work without capturing this object.
    GameEvent* end = onEffectEnd;
    effectTween = engine::Tweens::DelayedCall(duration, [end] {
        if (end) end->Raise();
    });
}

void EffectPowerRocks::OnEnd() {
    if (effectTween.IsActive()) effectTween.Complete();
}

void EffectPowerRocks::Describe(engine::FieldVisitor& v) {
    PowerRocks::Describe(v);
    v.Field("icon", icon);
    v.Field("effectValue", effectValue);
    v.Field("onEffectStart", onEffectStart);
    v.Field("onEffectEnd", onEffectEnd);
    v.Field("effectMultiplier", effectMultiplier);
    v.Field("duration", duration);
    v.Field("effectEndSound", effectEndSound);
    v.Field("effectEndSoundOffset", effectEndSoundOffset);
}

QUELMIRE_REGISTER_ASSET(EffectPowerRocks)

}  // namespace game
