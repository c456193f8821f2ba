#pragma once
// The floor banner: pops up big in the middle with the floor's objective and
// number, then settles at its rest position and keeps showing them.
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class AudioEventSO;
class IntVariable;

class ObjectiveUI : public engine::Behaviour {
public:
    // Configured.
    engine::RectTransform* rectTransform = nullptr;
    engine::RectTransform* center = nullptr;
    engine::Text* shadow = nullptr;
    engine::Image* background = nullptr;
    engine::Text* floorText = nullptr;
    engine::Text* floorTextShadow = nullptr;
    engine::CanvasGroup* floorCanvas = nullptr;
    IntVariable* floorNumber = nullptr;
    float startDelay = 0.5f;
    float inFadeTime = 0.25f;
    float inTime = 0.5f;
    float inScale = 2;
    float displayLength = 1;
    float outTime = 1;
    float specialDisplayLength = 1;
    float specialInScale = 2.5f;
    AudioEventSO* displaySound = nullptr;  // optional
    // Keys of the locale tables.
    std::string leverString = "objective-lever";
    std::string exitString = "objective-exit";
    std::string challengeString = "objective-challenge";
    std::string bombString = "objective-bomb";
    std::string voidString = "objective-void";
    std::string floorString = "objective-floor";

    // Run-time: the animated label on the banner itself.
    engine::Text* text = nullptr;

    void DisplayStart();
    void DisplayLever();
    void DisplayEnterVoid();
    void Cancel();

    // The starting objective's text for the floor now being played.
    std::string StartText() const;
    // Every rich-text tag removed.
    static std::string StripTags(const std::string& markup);

    void Awake() override;

private:
    engine::Color bgColor;
    engine::RoutineHandle banner;
    std::vector<engine::Tween> tweens;

    void Display(const std::string& value);
    void KillTweens();
    engine::Routine Show(std::string value);
};

}  // namespace game
