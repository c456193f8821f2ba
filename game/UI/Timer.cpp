#include "game/UI/Timer.h"

#include <cstdio>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Audio/AudioManager.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/LevelManager.h"
#include "game/Unlockables/PotionSO.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"

namespace game {

QUELMIRE_STATIC_RESET(Timer) { Timer::ResetStatics(); }

void Timer::ResetStatics() { tickingEvent = {}; }

void Timer::Start() {
    time = maxTime;
    SetText();
    if (tickingSound) tickingEvent = AudioManager::CreateInstance(tickingSound->eventReference);
    StartRoutine(Tick(), "Tick");
}

void Timer::SetText() {
    if (!timerText) return;
    int shown = time < 0 ? 0 : time;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", shown / 60, shown % 60);
    timerText->SetText(buf);
}

engine::Routine Timer::Tick() {
    while (time >= 0) {
        while (pause) co_await engine::NextFrame{};
        co_await engine::WaitSeconds{1};
        while (pause) co_await engine::NextFrame{};
        --time;
        if (!ticking && time <= lowTimeThreshold) {
            ticking = true;
            tickingEvent.start();
        } else if (ticking && time > lowTimeThreshold) {
            ticking = false;
            tickingEvent.stop(engine::StopMode::AllowFadeout);
        } else if (ticking && lowTimeThreshold > 0) {
            AudioManager::SetGlobalParameter("time_pressure",
                                             1.0f - static_cast<float>(time) / static_cast<float>(lowTimeThreshold));
        }
        if (time >= 0) SetText();
    }
    if (deathCount) deathCount->SetValue(deathCount->Value() + 1);
    if (auto* gm = GameManager::Instance()) gm->EndGame();
}

void Timer::AddTime() {
    int amount = newFloorTime;
    if (timePotion) {
        float value = 0;
        std::string error;
        if (timePotion->TryGetCurrentValue(value, error)) {
            amount += static_cast<int>(value);
        } else {
            amount += 5;
            engine::Log::Error("[Timer] PotionSO failed to provide value: " + error);
        }
    }
    // The tactical-sweep bonus joins here with the HUD's countdown.
    time += amount;
    SetText();
}

void Timer::StartLevel() {
    pause = false;
    if (LevelManager::LevelVariant == LevelManager::LevelVariants::Special) {
        ticking = false;
        pause = true;
        tickingEvent.stop(engine::StopMode::AllowFadeout);
    }
    if (timerCanvas) timerCanvas->alpha = pause ? 0.0f : 1.0f;
}

}  // namespace game
