/*
 * Adds multiplied gains to a running total, rewrites the labels with a short punch in scale, and
 * spawns a popup showing the gain, not the total. The multiplier starts at 0, so UpdateMultiplier
 * has to run before UpdateScore can add anything.
 */
#include "game/UI/Score.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/Misc/NumberUtility.h"
#include "game/UI/TextPopup.h"
#include "game/Variables/Vector3Variable.h"

namespace game {

namespace {
// Whole number, halves away from zero; zero shows no digits.
std::string Whole(float v) {
    double r = std::round(static_cast<double>(v));
    // Catches negative zero as well: -0.3 rounds to -0, which would otherwise print as "-0".
    if (r == 0) return {};
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.0f", r);
    return buf;
}
// One decimal, halves away from zero.
std::string OneDecimal(float v) {
    // Rounding before printing settles exact ties: 1.25 becomes 13 tenths and shows as 1.3.
    double r = std::round(static_cast<double>(v) * 10.0) / 10.0;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.1f", r);
    return buf;
}
}  // namespace

void Score::Awake() { text = GetComponent<engine::Text>(); }

void Score::UpdateScore(int value) {
    float gain = multiplier * static_cast<float>(value);
    score += gain;
    if (text) {
        text->SetText(valuePrefix + Whole(score));
        ScaleAnim(text->transform());
    }
    // Drawn before the popup check, so a call takes two random numbers whether or not a popup is
    // configured.
    float a = engine::Random::Range(-0.5f, 0.5f);
    float b = engine::Random::Range(-0.5f, 0.5f);
    if (!scorePopup) return;
    engine::Vector3 at = (playerPosition ? playerPosition->Value() : engine::Vector3{}) + engine::Vector3{0, 1, 0} +
                         engine::Vector3{a, 0, b};
    engine::GameObject* popup = engine::Instantiate(*scorePopup, at);
    if (auto* p = popup ? popup->GetComponent<TextPopup>() : nullptr) p->Setup(NumberUtility::General(gain), {1, 1, 1, 1});
}

void Score::UpdateMultiplier(int level) {
    // Level 1 gives 1.0 and level 4 gives 1.3; the total already earned is not rescaled.
    multiplier = 1.0f + 0.1f * static_cast<float>(level - 1);
    if (!multiplierText) return;
    multiplierText->SetText(multiplierPrefix + OneDecimal(multiplier));
    ScaleAnim(multiplierText->transform());
}

void Score::ScaleAnim(engine::Transform* target) {
    engine::Tweens::PunchScale(target, {scaleMultiplier, scaleMultiplier, scaleMultiplier}, scaleLength, 1, 1);
}

}  // namespace game
