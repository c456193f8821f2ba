/*
 * Declares the puzzle's scene handles, tuning values, outgoing events and play state. The state is
 * shared between PlaySequence, a routine that spans many frames, and the click handlers: round
 * selects the timings, sequence holds the expected buttons and currentCount the progress through
 * them. Events and the indicator variable are optional and are checked for null before use.
 */
#pragma once
// The memory room: buttons flash a sequence the player repeats, over rounds
// of growing length; each won round lights a torch, the last opens the exit,
// a wrong click hurts the player and resets the puzzle.
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/Generation/SpecialRoomPrefab.h"

namespace engine {
class Material;
}

namespace game {

class BoolVariable;
class GameEvent;
class MemoryButton;
class Torch;
class Vector3Event;

class MemoryRoom : public SpecialRoomPrefab {
public:
    static constexpr const char* ColorProperty = "_Color";
    static constexpr const char* GlowAmount = "_GlowAmount";

    engine::Handle<engine::Renderer> memoryLightMain, memoryLightRim;
    engine::Handle<MemoryButton> startButton;
    std::vector<engine::Handle<MemoryButton>> buttons;
    std::vector<engine::Handle<Torch>> torches;
    engine::Handle<engine::SpriteRenderer> statusSpriteRenderer;
    // An exponent, not a factor: GetEmissiveColor multiplies the colour by 2 to this power.
    float lightIntensity = 1.5f;
    float glowAmount = 3;
    engine::Color correctColor{0.3f, 1, 0.4f, 1};
    engine::Color failColor{1, 0.25f, 0.2f, 1};
    float startDelay = 1;
    float failDelay = 0.5f;
    // These three lists run in parallel, indexed by round: by default round 1 shows 5 flashes of
    // 0.275 s with 0.4 s of dark after each. Adding a round means extending all three.
    std::vector<float> flashLengths{0.33f, 0.275f, 0.2f};
    std::vector<float> flashDelays{0.5f, 0.4f, 0.25f};
    std::vector<int> roundCounts{3, 5, 8};
    float flashLength = 0.5f;
    engine::Sprite correctSprite{"Checkmark"}, incorrectSprite{"Cross"};
    float statusAlphaInLength = 0.2f, statusScaleInLength = 0.3f, statusOffsetInLength = 0.3f, statusOutLength = 0.25f;
    // Local y at which the status sprite starts before it slides to 0.
    float statusInOffset = 2;
    float statusWaitDuration = 1;
    engine::Ease statusScaleEase = engine::Ease::OutQuad, statusOffsetEase = engine::Ease::OutQuad;
    int round = 0;
    // Correct clicks so far in this round, and so the index of the next expected entry.
    int currentCount = 0;
    // Holds plain pointers taken from the button handles when the round's playback begins.
    std::vector<MemoryButton*> sequence;
    GameEvent* onTakeDamage = nullptr;
    GameEvent* onExitOpen = nullptr;
    Vector3Event* onUpdateTargetPosition = nullptr;
    BoolVariable* hideTargetIndicator = nullptr;
    engine::Tween emissionTween1, emissionTween2;
    engine::Sequence statusTween;

    // Rounds that have a length, a flash length and a dark gap.
    int RoundTotal() const;

    void Setup() override;
    void ClickStart();
    void ClickButton(MemoryButton* button);
    void End();
    engine::Routine PlaySequence();
    std::vector<MemoryButton*> CreateSequence();
    void FlashLight(engine::Color color, float intensity, float length, const engine::Sprite& statusSprite);
    void EnableLight(engine::Material& material, engine::Color color, float intensity);
    void DisableLight(engine::Material& material);
    engine::Color GetEmissiveColor(engine::Color baseColor, float intensity) const;
    void DisableTorches(bool raiseEvent);
    void RoundComplete();
    void Win();
    void Fail();
    // True only during playback, not while the player repeats the sequence. The name must match
    // the one given to StartRoutine.
    bool IsPlaying() const { return IsRoutineRunning("PlaySequence"); }

private:
    void ForButtons(void (MemoryButton::*action)());
    void BothLights(const std::function<void(engine::Material&)>& f);
};

}  // namespace game
