#pragma once
// The camp's character: walks along a spline from the campfire to the station
// the player opens and back, bobbing with footsteps, grunts now and then,
// works at the station, and says its tickle lines when clicked.
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/Camp/CampCharacterData.h"

namespace engine {
class SplineFollower;
class SpriteAnimator;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class AudioEventSO;
class DialogueGameEvent;
class DialogueSO;
class ShopkeeperWorkItem;

class CampCharacterController : public engine::Behaviour {
public:
    engine::Handle<engine::SplineFollower> splineAnimator;
    engine::Handle<engine::SpriteAnimator> sprite;
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    engine::Handle<engine::Transform> spriteTransform;
    engine::Handle<ShopkeeperWorkItem> shopkeeperItemAnimation;
    const AudioEventSO* footstepSounds = nullptr;
    engine::Handle<engine::Transform> bobTransform;
    std::vector<DialogueSO*> tickleDialogue;
    DialogueGameEvent* triggerDialogue = nullptr;
    float xScaleOnEnd = 1.25f;
    float xScaleDurationOnEndIn = 0.1f;
    float xScaleDurationOnEndOut = 0.2f;
    engine::Ease easeOnEndIn = engine::Ease::OutBack, easeOnEndOut = engine::Ease::OutBack;
    engine::Vector2 gruntIntervalRange{5, 10};
    float bobInterval = 0.25f;
    float bobHeight = 0.25f;
    CampCharacterData mainData, blacksmithData, shopkeeperData, witchData;

    // The sprite's world position, every frame.
    static inline engine::Vector3 CurrentCharacterPosition{};
    static void ResetStatics() { CurrentCharacterPosition = {}; }
    static constexpr const char* BUMP_MAP = "_BumpMap";

    void SwitchMain();
    void SwitchBlacksmith() { SwitchStation(blacksmithData); }
    void SwitchShopkeeper() { SwitchStation(shopkeeperData); }
    void SwitchWitch() { SwitchStation(witchData); }
    void OnClick() { Tickle(); }
    void Tickle();
    void TickleEnd();

    void ApplyCurrentData(float startNormalizedTime);
    void ApplyCurrentDataNoParam() { ApplyCurrentData(0); }
    void PlaySpline(float startNormalizedTime);
    void ResetPreviousState();
    void PlayGruntSounds();
    static float GetReversedNormalizedTime(const engine::SplineContainer* forward,
                                           const engine::SplineContainer* reversed, float t);

    // Read by tests and screens.
    const CampCharacterData& CurrentData() const { return currentData; }
    bool WasInterupted() const { return wasInterupted; }
    bool Bobbing() const { return bobSequence.IsActive(); }
    bool AtStation() const { return atStation; }
    // Between a switch and the start of its walk.
    bool Waiting() const { return startDelayTween.IsActive(); }
    engine::EventInstance FootstepInstance() const { return footstepInstance; }
    int TickleIndex() const { return tickleIndex; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SwitchStation(const CampCharacterData& station);
    void SwitchToWalking();
    void Arrive();
    void SetBumpMap(const std::shared_ptr<engine::Texture2D>& map);
    void StartFootsteps();

    CampCharacterData currentData;
    // Walking to or standing at a station (not the campfire).
    bool atStation = false;
    engine::Vector3 startingScale{1, 1, 1};
    engine::EventInstance footstepInstance;
    bool wasInterupted = false;
    bool bobStopAsked = false;
    engine::Tween spriteSwitchTween, scaleTween, splineTween, startDelayTween, gruntTween, bobSequenceDelay, tickleDelay;
    engine::Sequence bobSequence;
    engine::Subscription workCycle;
    int tickleIndex = 0;
};

}  // namespace game
