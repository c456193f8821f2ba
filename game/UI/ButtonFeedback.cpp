/*
 * Implements small, independent pieces of UI feedback: hover scaling, a looping pulse, a spin, a
 * tint that follows an input, and opening a web link. The scaling and tint parts store a resting
 * value or use a fixed one, and start tweens towards or away from it. Hyperlink goes through a
 * replaceable opener function, which by default starts the desktop's link handler.
 */
#include "game/UI/ButtonFeedback.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/ui/UITweens.h"

// POSIX leaves this declaration to the program; it has to sit at global scope to name the C
// library's variable.
extern char** environ;

namespace game {

// ---------------------------------------------------------------- HoverScale

void HoverScale::Start() {
    init = true;
    if (!rectTransform) rectTransform = GetComponent<engine::RectTransform>();
    if (rectTransform) buttonScale = rectTransform->transform()->localScale;
}

void HoverScale::ScaleTo(engine::Vector3 s, float t) {
    // Before Start the resting scale has not been read, so hover events are ignored until then.
    if (!init || !enableScale || !rectTransform) return;
    if (selectable && !selectable->IsInteractable()) return;
    scaleTween.Kill();
    scaleTween = engine::Tweens::Scale(rectTransform->transform(), s, t).SetEase(engine::Ease::OutQuad).SetRealtime(true);
}

void HoverScale::OnPointerEnter(engine::PointerEventData&) { ScaleTo(buttonScale * hoverScale, scaleInLength); }
void HoverScale::OnPointerExit(engine::PointerEventData&) { ScaleTo(buttonScale, scaleOutLength); }

// ---------------------------------------------------------------- PulseScale

void PulseScale::Awake() {
    if (!rectTransform) rectTransform = GetComponent<engine::RectTransform>();
    if (activateOnAwake) Activate();
}

void PulseScale::Activate() {
    active = true;
    // A pulse already running is left alone, so repeated calls neither restart nor stack it.
    if (scaleTween.IsActive() || !rectTransform) return;
    engine::Transform* t = rectTransform->transform();
    scaleTween = engine::Tweens::NewSequence();
    // The pulse works from a fixed scale of 1, not from the object's own scale, and rests there
    // for scaleDelay before the endless loop repeats.
    scaleTween.Append(engine::Tweens::Scale(t, engine::Vector3{1, 1, 1} * scaleAmount, scaleInTime).SetEase(engine::Ease::OutSine));
    scaleTween.Append(engine::Tweens::Scale(t, engine::Vector3{1, 1, 1}, scaleOutTime).SetEase(engine::Ease::OutSine));
    scaleTween.AppendInterval(scaleDelay);
    scaleTween.SetLoops(-1).SetRealtime(true).SetLink(t);
}

// ---------------------------------------------------------------- SpinUI

void SpinUI::Update() {
    // Scaling by frame time keeps the speed steady: a speed of 90 over a 0.02 s frame turns by
    // 1.8.
    float angle = speed * engine::Time::deltaTime;
    transform()->localRotation = transform()->localRotation * engine::Quaternion::AngleAxis(angle, {0, 0, 1});
}

// ---------------------------------------------------------------- InputTinter

void InputTinter::Awake() {
    if (targetImage) defaultColor = targetImage->color;
}

void InputTinter::Update() {
    bool pressed = inputValue && inputValue->value;
    // Tint runs only when the input changes, so a held input does not restart the fade each frame.
    if (!isTinting && pressed) Tint(true);
    else if (isTinting && !pressed) Tint(false);
}

void InputTinter::Tint(bool in) {
    fadeTween.Kill();
    // Brightness scales red, green and blue but not alpha, which becomes 1: a channel of 0.8 at
    // brightness 0.5 gives 0.4. Fading out returns to the stored colour with its own alpha.
    tintedColor = {defaultColor.r * targetBrightness, defaultColor.g * targetBrightness, defaultColor.b * targetBrightness, 1};
    if (targetImage)
        fadeTween = engine::UITweens::ColorTo(targetImage.Get(), in ? tintedColor : defaultColor, in ? tintInTime : tintOutTime)
                        .SetEase(engine::Ease::OutQuad);
    // Set even without an image, so Update does not call Tint again every frame.
    isTinting = in;
}

// ---------------------------------------------------------------- Hyperlink

namespace {
bool OpenWithDesktop(const std::string& url) {
    // A search from position 0 backwards can match only at the start, so this is a prefix test. It
    // is case-sensitive, and a scheme in capitals is refused.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        engine::Log::Warning("Refusing to open a link that is not a web address: " + url);
        return false;
    }
    const char* display = std::getenv("DISPLAY");
    // An empty variable counts as no display.
    if (!display || !*display) {
        engine::Log::Info("No desktop to open a link on: " + url);
        return false;
    }
    // The address goes in as one argument; no shell ever sees it.
    std::string prog = "xdg-open";
    // The argument list needs mutable pointers and a closing null; both strings outlive the call.
    char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Returns an error number rather than setting errno. Zero means that the process was started,
    // not that a page opened.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        engine::Log::Warning("Could not start the link opener for " + url);
        return false;
    }
    return true;
}
}  // namespace

std::function<bool(const std::string&)>& Hyperlink::Opener() {
    // Returned by reference, so callers can install another opener; the static reset puts the
    // default back.
    static std::function<bool(const std::string&)> opener = OpenWithDesktop;
    return opener;
}

QUELMIRE_STATIC_RESET(Hyperlink) { Hyperlink::Opener() = OpenWithDesktop; }

void Hyperlink::Trigger() {
    if (url.empty()) return;
    // An opener that has been set to empty makes the link do nothing, and its result is ignored.
    if (Opener()) Opener()(url);
}

}  // namespace game
