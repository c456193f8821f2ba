/*
 * Animates the floor's objective banner. The Display methods pick a localized text and hand it to
 * Display, which stops the previous routine and its tweens before starting Show. Show waits, fills
 * in the texts, jumps to the centre, fades and scales in, holds, and then shrinks back to the
 * anchored origin. The routine sets the timing while the tweens do the movement, so both must be
 * stopped before a new banner can take over.
 */
#include "game/UI/ObjectiveUI.h"

#include <regex>

#include "engine/scene/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Managers/LevelManager.h"
#include "game/Variables/IntVariable.h"

namespace game {

namespace {
std::string Localized(const std::string& key, const std::vector<std::string>& args = {}) {
    return engine::Localization::Get().GetString(key, args);
}
}  // namespace

std::string ObjectiveUI::StripTags(const std::string& markup) {
    // The lazy match ends at the first closing bracket, so "<c-red>Bomb</c-red>" becomes "Bomb"; a
    // greedy one would remove the whole string.
    static const std::regex tag("<.*?>");
    return std::regex_replace(markup, tag, "");
}

void ObjectiveUI::Awake() {
    // Saved before the background is cleared below, because Show needs it as the colour to fade
    // to.
    if (background) bgColor = background->color;
    text = GetComponent<engine::Text>();
    if (text) text->color.a = 0;
    if (shadow) shadow->color.a = 0;
    if (background) background->color = engine::Color::clear();
    if (floorCanvas) floorCanvas->alpha = 0;
}

std::string ObjectiveUI::StartText() const {
    using LV = LevelManager::LevelVariants;
    using SV = LevelManager::SpecialVariants;
    if (LevelManager::LevelVariant == LV::Lever) return Localized(leverString);
    if (LevelManager::LevelVariant == LV::Special) {
        if (LevelManager::SpecialVariant == SV::Memory) return Localized(challengeString);
        if (LevelManager::SpecialVariant == SV::Bomb) return "<c-red>" + Localized(bombString) + "</c-red>";
    }
    // Other floors have no starting objective; Display ignores the empty text.
    return {};
}

void ObjectiveUI::DisplayStart() { Display(StartText()); }
void ObjectiveUI::DisplayLever() { Display(Localized(exitString)); }
void ObjectiveUI::DisplayEnterVoid() { Display(Localized(voidString)); }

void ObjectiveUI::KillTweens() {
    for (auto& t : tweens) t.Kill();
    tweens.clear();
}

// Stops the routine alone. Tweens already started run on until KillTweens, which is why Display
// calls both.
void ObjectiveUI::Cancel() {
    StopRoutine(banner);
    banner = {};
}

// A new banner replaces the running one, so two never fight over the scale.
void ObjectiveUI::Display(const std::string& value) {
    // Checked before anything is stopped, so an empty text leaves a running banner alone.
    if (value.empty()) return;
    Cancel();
    KillTweens();
    banner = StartRoutine(Show(value), "Banner");
}

// Takes the text by value because the coroutine runs on after the caller's string is gone.
engine::Routine ObjectiveUI::Show(std::string value) {
    co_await engine::WaitSeconds{startDelay * 0.5f};
    bool special = LevelManager::LevelVariant == LevelManager::LevelVariants::Special;
    if (text) text->SetText(value);
    // The shadow gets the text without markup, so a colour tag doesn't tint it.
    if (shadow) shadow->SetText(StripTags(value));
    std::string floor = Localized(floorString, {std::to_string(floorNumber ? floorNumber->Value() : 0)});
    if (floorText) floorText->SetText(floor);
    if (floorTextShadow) floorTextShadow->SetText(floor);
    if (floorCanvas) floorCanvas->alpha = 1;
    if (rectTransform && center) rectTransform->transform()->SetPosition(center->transform()->position());
    if (displaySound) displaySound->PlayOneShot();

    // Fades from the present values, so a banner that replaces a visible one doesn't blink. From
    // alpha 0.4, halfway gives 0.4 + 0.6 * 0.5 = 0.7.
    float fromText = text ? text->color.a : 0;
    float fromShadow = shadow ? shadow->color.a : 0;
    engine::Color fromBg = background ? background->color : engine::Color::clear();
    engine::Color toBg = bgColor;
    tweens.push_back(engine::Tweens::Float(0, 1, inFadeTime, [this, fromText, fromShadow, fromBg, toBg](float f) {
                         if (text) text->color.a = fromText + (1 - fromText) * f;
                         if (shadow) shadow->color.a = fromShadow + (1 - fromShadow) * f;
                         if (background) background->color = fromBg + (toBg - fromBg) * f;
                     }).SetEase(engine::Ease::OutQuad).SetLink(this));
    float scaleTo = special ? specialInScale : inScale;
    if (rectTransform) {
        float s0 = rectTransform->localScale().x;
        // Lasts twice as long as the wait below, so the elastic settling runs into the hold. The
        // hold must be at least inTime long, or this tween would still be setting the scale when
        // the closing one starts.
        tweens.push_back(engine::Tweens::Float(s0, scaleTo, 2 * inTime, [this](float s) {
                             rectTransform->SetLocalScale({s, s, s});
                         }).SetEase(engine::Ease::OutElastic).SetLink(this));
    }
    co_await engine::WaitSeconds{inTime};
    co_await engine::WaitSeconds{special ? specialDisplayLength : displayLength};
    if (rectTransform) {
        // Read after the hold, so the way back starts from where the banner really is.
        engine::Vector2 p0 = rectTransform->anchoredPosition();
        float s0 = rectTransform->localScale().x;
        tweens.push_back(engine::Tweens::Float(0, 1, outTime, [this, p0, s0](float f) {
                             // Moves towards anchored position zero while the scale goes to 1: at
                             // f = 0.25, (0, 200) becomes (0, 150) and scale 2 becomes 1.75. The
                             // alphas aren't touched, so the banner stays visible.
                             rectTransform->SetAnchoredPosition(p0 * (1 - f));
                             float s = s0 + (1 - s0) * f;
                             rectTransform->SetLocalScale({s, s, s});
                         }).SetEase(engine::Ease::OutCubic).SetLink(this));
    }
}

}  // namespace game
