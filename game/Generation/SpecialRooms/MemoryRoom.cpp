/*
 * Runs the memory puzzle as a loop of playback and clicks. Setup leaves just the start button
 * usable; ClickStart resets the round and launches PlaySequence, which shows a random sequence on
 * the two room lights and then enables the buttons. ClickButton checks each click against that
 * sequence, with currentCount as the position in it. A full match goes to RoundComplete, which
 * plays the next round or calls Win, while a mismatch schedules Fail, which hands control back to
 * the start button.
 */
#include "game/Generation/SpecialRooms/MemoryRoom.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "game/Events/GameEvent.h"
#include "game/Events/Vector3Event.h"
#include "game/Generation/SpecialRooms/MemoryButton.h"
#include "game/Managers/LevelManager.h"
#include "game/Tiles/Torch.h"
#include "game/Variables/BoolVariable.h"

namespace game {

int MemoryRoom::RoundTotal() const {
    // The shortest list sets the limit, so a counted round has an entry in all three: 3 counts, 2
    // flash lengths and 3 delays give 2 rounds.
    return static_cast<int>(std::min({roundCounts.size(), flashLengths.size(), flashDelays.size()}));
}

void MemoryRoom::ForButtons(void (MemoryButton::*action)()) {
    for (auto& b : buttons)
        if (MemoryButton* button = b.Get()) (button->*action)();
}

void MemoryRoom::BothLights(const std::function<void(engine::Material&)>& f) {
    for (auto* light : {memoryLightMain.Get(), memoryLightRim.Get()})
        if (light) f(light->material());
}

void MemoryRoom::Setup() {
    SpecialRoomPrefab::Setup();
    if (RoundTotal() != static_cast<int>(roundCounts.size()))
        engine::Log::Error("The memory room has " + std::to_string(roundCounts.size()) + " rounds but timings for only " +
                           std::to_string(RoundTotal()) + "; the rounds past them are dropped");
    BothLights([this](engine::Material& m) { DisableLight(m); });
    ForButtons(&MemoryButton::Disable);
    if (MemoryButton* start = startButton.Get()) {
        start->Enable();
        // The target is moved to the start button before the indicator is shown below.
        if (onUpdateTargetPosition) onUpdateTargetPosition->Raise(start->transform()->position());
    }
    if (hideTargetIndicator) hideTargetIndicator->SetValue(false);
    // Alpha 0 keeps the status sprite invisible until the first FlashLight fades it in.
    if (auto* status = statusSpriteRenderer.Get()) status->color = {1, 1, 1, 0};
    DisableTorches(false);
}

void MemoryRoom::DisableTorches(bool raiseEvent) {
    for (auto& t : torches)
        if (Torch* torch = t.Get()) torch->ToggleState(false, raiseEvent, true);
    // The manual lighting update waits until all torches are switched, and just the first live
    // torch makes it.
    for (auto& t : torches)
        if (Torch* torch = t.Get()) {
            torch->ManualUpdateLighting();
            break;
        }
}

void MemoryRoom::ClickStart() {
    round = 0;
    if (MemoryButton* start = startButton.Get()) {
        // This is the "_GlowAmount" property, separate from the "_EmissionGlow" that Disable sets
        // to 0.
        if (auto* r = start->meshRenderer.Get()) r->material().SetFloat(GlowAmount, 0);
        start->Disable();
    }
    if (hideTargetIndicator) hideTargetIndicator->SetValue(true);
    // A playback still running is stopped first, or two would drive the same lights and sequence.
    StopRoutine("PlaySequence");
    StartRoutine(PlaySequence(), "PlaySequence");
}

std::vector<MemoryButton*> MemoryRoom::CreateSequence() {
    std::vector<MemoryButton*> out;
    if (round < 0 || round >= RoundTotal() || buttons.empty()) return out;
    const int n = roundCounts[static_cast<size_t>(round)];
    // Each pick is independent, so one button can come up several times, even in a row.
    for (int i = 0; i < n; ++i)
        out.push_back(buttons[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(buttons.size())))].Get());
    return out;
}

engine::Routine MemoryRoom::PlaySequence() {
    // Buttons stay off during playback, because the new sequence is already in place while
    // currentCount still holds the last round's value.
    ForButtons(&MemoryButton::Disable);
    sequence = CreateSequence();
    co_await engine::WaitSeconds{startDelay};
    const float lit = flashLengths[static_cast<size_t>(round)];
    const float dark = flashDelays[static_cast<size_t>(round)];
    // With the default timings round 0 takes 1 + 3 * (0.33 + 0.5) = 3.49 s before the buttons turn
    // on, and round 2 takes 1 + 8 * (0.2 + 0.25) = 4.6 s.
    for (MemoryButton* button : sequence) {
        const engine::Color c = button ? button->buttonColor : engine::Color::white();
        // Intensity 0 scales by 2^0 = 1, so the lights show the button's own colour.
        BothLights([&](engine::Material& m) { EnableLight(m, c, 0); });
        co_await engine::WaitSeconds{lit};
        BothLights([this](engine::Material& m) { DisableLight(m); });
        co_await engine::WaitSeconds{dark};
    }
    ForButtons(&MemoryButton::Enable);
    // No wait separates this from the enabling above, so the player's first click is compared with
    // entry 0.
    currentCount = 0;
}

void MemoryRoom::End() { StopRoutine("PlaySequence"); }

engine::Color MemoryRoom::GetEmissiveColor(engine::Color baseColor, float intensity) const {
    // Intensity counts in powers of two: 1.5 scales the colour by about 2.83, so a green of 1
    // becomes 2.83. Alpha is fixed at 1.
    const float f = std::pow(2.0f, intensity);
    return {baseColor.r * f, baseColor.g * f, baseColor.b * f, 1};
}

void MemoryRoom::EnableLight(engine::Material& material, engine::Color color, float intensity) {
    material.SetColor(ColorProperty, GetEmissiveColor(color, intensity));
    material.SetFloat(GlowAmount, glowAmount);
}

void MemoryRoom::DisableLight(engine::Material& material) { material.SetFloat(GlowAmount, 0); }

void MemoryRoom::ClickButton(MemoryButton* button) {
    // Ignores clicks once the sequence is complete, and also when it is empty.
    if (currentCount >= static_cast<int>(sequence.size())) return;
    if (button != sequence[static_cast<size_t>(currentCount)]) {
        // Turned off at once, so the player cannot go on clicking during the failDelay before Fail
        // runs.
        ForButtons(&MemoryButton::Disable);
        Invoke("Fail", failDelay, [this] { Fail(); });
        FlashLight(failColor, lightIntensity, flashLength, incorrectSprite);
        return;
    }
    ++currentCount;
    FlashLight(correctColor, lightIntensity, flashLength, correctSprite);
    // Kept as the last step, since RoundComplete may start a playback that replaces the sequence.
    if (currentCount == static_cast<int>(sequence.size())) RoundComplete();
}

void MemoryRoom::FlashLight(engine::Color color, float intensity, float length, const engine::Sprite& statusSprite) {
    // Running tweens are completed first, so that an old and a new one never write the same glow
    // value.
    if (emissionTween1.IsActive()) emissionTween1.Complete();
    if (emissionTween2.IsActive()) emissionTween2.Complete();
    engine::Renderer* lights[2] = {memoryLightMain.Get(), memoryLightRim.Get()};
    engine::Tween* tweens[2] = {&emissionTween1, &emissionTween2};
    for (int i = 0; i < 2; ++i) {
        if (!lights[i]) continue;
        engine::Material& m = lights[i]->material();
        // The main light takes the plain colour and the rim light the one boosted by intensity.
        // The glow then fades to 0 over 1.25 * length, 0.625 s at the default 0.5. The tween's
        // setter holds a reference to this material, hence the link to its renderer.
        EnableLight(m, color, i == 0 ? 0 : intensity);
        *tweens[i] = engine::Tweens::Float(m.GetFloat(GlowAmount), 0, 1.25f * length,
                                           [&m](float v) { m.SetFloat(GlowAmount, v); })
                         .SetLink(lights[i]);
    }
    if (statusTween.IsActive()) statusTween.Complete();
    engine::SpriteRenderer* status = statusSpriteRenderer.Get();
    if (!status) return;
    status->sprite = statusSprite;
    engine::Transform* t = status->transform();
    // The resting height is a fixed 0 rather than the current y, so repeated flashes cannot make
    // the sprite drift.
    const engine::Vector3 rest{t->localPosition.x, 0, t->localPosition.z};
    statusTween = engine::Tweens::NewSequence();
    // Fade-in, slide and growth run together, then come the hold and the fade-out: by default 0.3
    // + 1 + 0.25 = 1.55 s.
    statusTween.Append(engine::Tweens::Float(0, 1, statusAlphaInLength, [status](float a) { status->color.a = a; }))
        .Join(engine::Tweens::Float(statusInOffset, 0, statusOffsetInLength,
                                    [t, rest](float y) { t->localPosition = {rest.x, y, rest.z}; })
                  .SetEase(statusOffsetEase))
        .Join(engine::Tweens::Float(0, 1, statusScaleInLength, [t](float s) { t->localScale = {s, s, s}; })
                  .SetEase(statusScaleEase))
        .AppendInterval(statusWaitDuration)
        .Append(engine::Tweens::Float(1, 0, statusOutLength, [status](float a) { status->color.a = a; }));
    statusTween.SetLink(status);
}

void MemoryRoom::RoundComplete() {
    // Uses the round just won, before the increment: winning round 0 lights torches[0]. Rounds
    // beyond the torch list light none.
    if (round < static_cast<int>(torches.size()))
        if (Torch* torch = torches[static_cast<size_t>(round)].Get()) torch->ToggleState(true, true, false);
    ++round;
    if (round < RoundTotal()) {
        StopRoutine("PlaySequence");
        StartRoutine(PlaySequence(), "PlaySequence");
    } else {
        Win();
    }
}

void MemoryRoom::Win() {
    ForButtons(&MemoryButton::Disable);
    if (onExitOpen) onExitOpen->Raise();
    // The target moves to the exit before the indicator is shown again.
    if (onUpdateTargetPosition && LevelManager::exit) onUpdateTargetPosition->Raise(LevelManager::TileToPositionWorld(*LevelManager::exit));
    if (hideTargetIndicator) hideTargetIndicator->SetValue(false);
}

void MemoryRoom::Fail() {
    DisableTorches(false);
    ForButtons(&MemoryButton::Disable);
    // Only the start button comes back; round keeps its value until ClickStart sets it to 0.
    if (MemoryButton* start = startButton.Get()) start->Enable();
    if (onTakeDamage) onTakeDamage->Raise();
    if (hideTargetIndicator) hideTargetIndicator->SetValue(false);
}

}  // namespace game
