/*
 * Shows the revive text with its particles, then makes the text disappear after textDuration.
 */
#include "game/UI/ReviveAnimation.h"

#include "engine/render/ParticleSystem.h"
#include "engine/text/Localization.h"
#include "engine/text/Typewriter.h"

namespace game {

void ReviveAnimation::Start() {
    if (textTypewriter) textTypewriter->ShowText("");
}

void ReviveAnimation::Trigger() {
    if (textTypewriter) textTypewriter->ShowText(engine::Localization::Get().GetString(reviveString));
    if (particles) particles->Play();
    // A timer left from an earlier trigger would otherwise hide the new text too soon.
    hideDelay.Kill();
    engine::Typewriter* tw = textTypewriter;
    hideDelay = engine::Tweens::DelayedCall(textDuration, [tw] {
                    if (tw) tw->StartDisappearingText();
                }).SetLink(this);
}

}  // namespace game
