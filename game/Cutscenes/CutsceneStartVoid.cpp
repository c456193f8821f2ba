/*
 * Runs the void scene from named operations. One tween shakes the root while another raises the
 * shake's multiplier, and Update pulls spirits to a point at speeds that their own tweens ramp up.
 * Start has to come before these operations, as it records the root's rest position and creates
 * the explosion sound that is started later. NextScene and Skip share one flag, so the scene is
 * left once; the first lets the static music play on, the second stops it.
 */
#include "game/Cutscenes/CutsceneStartVoid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UITweens.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Audio/AudioManager.h"
#include "game/Managers/GameManager.h"
#include "game/Scenes/GameScenes.h"
#include "game/Settings/GameSettings.h"
#include "game/Settings/SettingsManager.h"

namespace game {

// The sound handles are static and outlive the component, so they are emptied here and not by its
// destruction.
QUELMIRE_STATIC_RESET(CutsceneStartVoid) { CutsceneStartVoid::ResetStatics(); }

namespace {
// A sound that is not set gives an empty instance, and the callers go on to use it without a
// check.
engine::EventInstance Make(const AudioEventSO* sound) {
    return sound ? AudioManager::CreateInstance(sound->eventReference) : engine::EventInstance{};
}
void StopAndRelease(engine::EventInstance& instance, engine::StopMode mode) {
    instance.stop(mode);
    instance.release();
    instance = {};
}
}  // namespace

// Read again on every shake step, so a changed setting takes effect during the shake. With neither
// source the factor is 1, which leaves the offset unscaled.
float CutsceneStartVoid::ScreenShake() const {
    if (auto* m = SettingsManager::Instance(); m && m->GetSettings()) return m->GetSettings()->screenShake;
    return playerSettings ? playerSettings->screenShake : 1.0f;
}

void CutsceneStartVoid::Awake() {
    for (engine::Image* image : {black.Get(), white.Get()})
        if (image) image->gameObject()->SetActive(true);
}

void CutsceneStartVoid::Start() {
    if (rootTransform) rootStart = rootTransform->localPosition;
    ambience = Make(voidAmbience);
    ambience.start();
    music = Make(introMusic);
    music.start();
    explode = Make(explodeSound);
}

void CutsceneStartVoid::Run(const std::string& operation) {
    if (operation == "OnCrackStart") OnCrackStart();
    else if (operation == "OnExplodeSound") OnExplodeSound();
    else if (operation == "OnStartSuck") OnStartSuck();
    else if (operation == "StopAmbience") StopAmbience();
    else if (operation == "NextScene") NextScene();
    else engine::Log::Error("The void's cutscene has no operation '" + operation + "'");
}

void CutsceneStartVoid::OnExplodeSound() { explode.start(); }

// May run again: each running tween is killed before its replacement starts, so two never write
// the same value. With the default values the multiplier climbs from 1 to 3 in three seconds, then
// stays at 3 until the shake ends at seven.
void CutsceneStartVoid::OnCrackStart() {
    multiplier = crackShakeStartMultiplier;
    multiplierTween.Kill(false);
    multiplierTween = engine::Tweens::Float(crackShakeStartMultiplier, crackShakeEndMultiplier,
                                            crackShakeMultiplierDuration, [this](float m) { multiplier = m; })
                          .SetEase(crackShakeMultiplierEase)
                          .SetLink(this);
    shakeTween.Kill(false);
    if (rootTransform) {
        // One cycle lasts `crackShakeAmplitude` seconds, started over for ever.
        engine::Vector3 strength{crackShakeAmplitude, crackShakeAmplitude, crackShakeAmplitude};
        // Rounded to a whole number and held to at least 1, so 10.4 gives 10 and 0.3 gives 1.
        int vibrato = std::max(1, static_cast<int>(std::lround(crackShakeFrequency)));
        bool falloff = crackShakeFalloff;
        shakeTween = engine::Tweens::Float(0, 1, crackShakeAmplitude,
                                           [this, strength, vibrato, falloff](float t) {
                                               if (!rootTransform) return;
                                               // Without falloff, t = 0.75 divides the offset by
                                               // 0.25 and so makes it four times larger. The end, t
                                               // = 1, is left out because it would divide by zero.
                                               engine::Vector3 o = engine::Tweens::ShakeOffset(strength, t, vibrato);
                                               // The shared shake decays; without falloff undo it.
                                               if (!falloff && t < 1) o = o / (1 - t);
                                               float factor = ScreenShake();
                                               // Added to the recorded rest position and not to the
                                               // current one, so offsets never pile up into a
                                               // drift. A multiplier of 3 with a player factor of
                                               // 0.5 scales the offset by 1.5.
                                               rootTransform->localPosition = rootStart + o * (multiplier * factor);
                                           })
                         .SetEase(engine::Ease::Linear)
                         .SetLoops(-1, engine::LoopType::Restart)
                         .SetLink(this);
    }
    shakeStop.Kill(false);
    // The shake loops without end, so this delayed call is what limits it. Killing the tween
    // leaves the root at its last offset, hence the reset by hand.
    shakeStop = engine::Tweens::DelayedCall(crackShakeTotalDuration, [this] {
                    shakeTween.Kill(false);
                    if (rootTransform) rootTransform->localPosition = rootStart;
                }).SetLink(this);
    if (spiritsRoot)
        for (auto* particles : spiritsRoot->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
            particles->Stop(true);
}

// Fills the list that Update moves. Without a suck point there is nothing to measure against, so
// no spirit is added.
void CutsceneStartVoid::OnStartSuck() {
    if (!suckPoint) return;
    for (auto& t : spirits) {
        if (!t) continue;
        Spirit s;
        s.transform = t;
        s.image = t->gameObject()->GetComponentInChildren<engine::Image>(true);
        s.lastDistance = engine::Vector3::Distance(t->position(), suckPoint->position());
        float spinTarget = engine::Random::Range(suckSpinSpeed.x, suckSpinSpeed.y);
        sucking.push_back(std::move(s));
        // The tween keeps an index because a later push_back can move the elements and leave a
        // reference dangling. Entries are never removed, so the index stays valid.
        size_t i = sucking.size() - 1;
        sucking[i].ramp = engine::Tweens::Float(0, 1, suckSpeedStartTime,
                                                [this, i, spinTarget](float k) {
                                                    sucking[i].speed = suckSpeed * k;
                                                    sucking[i].spin = spinTarget * k;
                                                })
                              .SetEase(engine::Ease::InSine)
                              .SetLink(this);
    }
}

void CutsceneStartVoid::Update() {
    if (!suckPoint) return;
    float dt = engine::Time::deltaTime;
    engine::Vector3 to = suckPoint->position();
    for (Spirit& s : sucking) {
        if (!s.transform || s.lastDistance <= 0.1f) continue;
        engine::Transform* t = s.transform.Get();
        // Measured before the move, so a spirit that lands in this frame still passes the check
        // above in the next one, and is left out from the frame after.
        s.lastDistance = engine::Vector3::Distance(t->position(), to);
        if (s.lastDistance < 1 && s.image) {
            // The previous fade is killed first, so two fades never write the same alpha.
            s.fade.Kill(false);
            s.fade = engine::UITweens::Fade(s.image.Get(), 0, 0.5f);
        }
        // MoveTowards does not overshoot: with 0.3 left and a step of 0.5, the spirit lands
        // exactly on the point.
        t->SetPosition(engine::Vector3::MoveTowards(t->position(), to, s.speed * dt));
        engine::Vector3 e = t->localEulerAngles();
        e.z += s.spin * dt;
        t->SetLocalEulerAngles(e);
    }
}

void CutsceneStartVoid::StopAmbience() { StopAndRelease(ambience, engine::StopMode::AllowFadeout); }

void CutsceneStartVoid::NextScene() {
    if (left) return;
    left = true;
    // The explosion rings on by itself; nothing keeps it past this scene.
    explode.release();
    explode = {};
    engine::World::Get().LoadScene(IntroOfficeSceneName);
}

void CutsceneStartVoid::Skip() {
    if (left) return;
    left = true;
    StopAndRelease(ambience, engine::StopMode::AllowFadeout);
    StopAndRelease(music, engine::StopMode::AllowFadeout);
    // Cut at once, while the ambience and music are allowed to fade out.
    StopAndRelease(explode, engine::StopMode::Immediate);
    if (auto* gm = GameManager::Instance()) gm->FinishStartIntro();
}

void CutsceneStartVoid::OnDestroy() {
    for (engine::Tween* t : {&shakeTween, &multiplierTween, &shakeStop}) t->Kill(false);
    // The ramps write into this list and the fades were given no link to this object, so both are
    // ended by hand here.
    for (Spirit& s : sucking) {
        s.ramp.Kill(false);
        s.fade.Kill(false);
    }
    // The ambience belongs to this scene; the music goes on into the office.
    StopAndRelease(ambience, engine::StopMode::AllowFadeout);
}

}  // namespace game
