/*
 * Publishes the counter icon's position and answers landing coins with a punch and a sound of
 * rising pitch. Update refreshes the static position, which ConvertOverlayUIPositionToWorld
 * projects into the world, and clears the per-frame flag. While enabled, CoinCollectFinish reaches
 * CoinFinish, which may punch the icon and then calls PlayPopupSound. Two delayed calls act as
 * timers, one for the pitch reset and one for the gap between sounds.
 */
#include "game/UI/CoinDisplay.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Audio/AudioManager.h"
#include "game/UI/CoinAnimation.h"

namespace game {

engine::Vector3 CoinDisplay::ConvertOverlayUIPositionToWorld(const engine::Transform* spriteTransform,
                                                             const engine::Camera* worldCamera) {
    // A missing argument yields the zero vector, which a caller cannot tell from a real point at
    // the origin.
    if (!spriteTransform || !worldCamera) return {};
    // Interface pixels to the camera's own output pixels.
    const float sx = engine::Screen::width > 0 ? static_cast<float>(worldCamera->pixelWidth) / static_cast<float>(engine::Screen::width) : 1.0f;
    // An icon at y = 1000 on a 1080-pixel-high interface maps to 500 for a camera 540 pixels high.
    // A screen size of zero leaves the coordinate unscaled.
    const float sy = engine::Screen::height > 0 ? static_cast<float>(worldCamera->pixelHeight) / static_cast<float>(engine::Screen::height) : 1.0f;
    engine::Camera::ScreenRay ray = worldCamera->ScreenPointToRay({StaticIconPosition.x * sx, StaticIconPosition.y * sy});
    const float height = spriteTransform->position().y;
    // The ray's point at the sprite's height; a ray level with it keeps its origin.
    if (std::fabs(ray.direction.y) < 1e-6f) return ray.origin;
    // From a ray origin at height 10 with direction y of -0.5, a sprite at height 0 is reached at
    // distance (0 - 10) / -0.5 = 20.
    return ray.GetPoint((height - ray.origin.y) / ray.direction.y);
}

void CoinDisplay::Setup() {
    VariableDisplay::Setup();
    // One instance is created here and restarted for later landings, so a new sound cuts off the
    // previous one.
    if (pickupSound) popupSoundInstance = AudioManager::CreateInstance(pickupSound->eventReference);
}

void CoinDisplay::OnEnable() {
    finishSub = CoinAnimation::CoinCollectFinish.Subscribe([this](bool finished) { CoinFinish(finished); });
}

// Leaves the arrivals only; a running change text is left to finish.
void CoinDisplay::OnDisable() { finishSub = {}; }

void CoinDisplay::PublishIcon() {
    engine::Transform* icon = coinFrameIcon ? coinFrameIcon : transform();
    if (auto* rect = engine::RectTransform::Of(icon->gameObject())) {
        engine::Vector2 p = rect->LocalToScreen({0, 0});
        StaticIconPosition = {p.x, p.y, 0};
    } else {
        StaticIconPosition = icon->position();
    }
}

void CoinDisplay::Update() {
    PublishIcon();
    finishedThisFrame = false;
}

void CoinDisplay::CoinFinish(bool finished) {
    engine::Transform* icon = coinFrameIcon;
    // The flag limits the longer final punch to one per frame; further final landings in that
    // frame fall through to the ordinary rule.
    if (icon && finished && !finishedThisFrame) {
        // Completing the old punch returns the icon to its resting scale, so the new one does not
        // start from a stretched size and drift.
        scaleTween.Kill(true);
        scaleTween = engine::Tweens::PunchScale(icon, {1.5f, 1.5f, 1.5f}, 0.2f, 1, 1).SetLink(this);
        finishedThisFrame = true;
    } else if (icon && (!scaleTween.IsActive() || scaleTween.Elapsed() > 0.05f)) {
        // An ordinary landing restarts the punch only when none is running or the current one is
        // past 0.05 s, so a dense stream of coins still lets it move.
        scaleTween.Kill(true);
        scaleTween = engine::Tweens::PunchScale(icon, {1.5f, 1.5f, 1.5f}, 0.125f, 1, 1).SetLink(this);
    }
    PlayPopupSound();
}

void CoinDisplay::PlayPopupSound() {
    // Landings within pickupSoundDuration of the last sound are dropped whole: they neither play
    // nor raise the pitch count.
    if (pickupSoundOverlapTween.IsActive()) return;
    if (popupSoundInstance.isValid()) {
        popupSoundInstance.stop(engine::StopMode::Immediate);
        popupSoundInstance.start();
    }
    ++currentSoundPopupCount;
    // With a maximum of 10 the third sound sets 0.3, and the tenth and later set 1. A maximum of
    // zero or less counts as 1, which avoids the division by zero.
    const float max = pickupSoundMax > 0 ? static_cast<float>(pickupSoundMax) : 1.0f;
    AudioManager::SetGlobalParameter(PitchParameter, std::clamp(static_cast<float>(currentSoundPopupCount) / max, 0.0f, 1.0f));
    // Each sound replaces the pending reset: the count returns to 0 after the last one.
    pickupSoundTween.Kill();
    engine::Handle<CoinDisplay> self(this);
    pickupSoundTween = engine::Tweens::DelayedCall(pickupSoundResetTime, [self] {
                           if (self) self->currentSoundPopupCount = 0;
                       }).SetLink(this);
    // The empty call is a plain timer; only its IsActive state is read.
    pickupSoundOverlapTween = engine::Tweens::DelayedCall(pickupSoundDuration, [] {}).SetLink(this);
}

}  // namespace game
