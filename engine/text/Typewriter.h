#pragma once
// Types a rich text out one visible character at a time onto a text element
// of the same object, and can erase it again. Tags are never cut in half: the
// element always receives whole markup truncated after N visible characters.
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// What a typewriter writes to (the interface toolkit's text implements it).
class ITypewriterTarget {
public:
    virtual ~ITypewriterTarget() = default;
    virtual void SetTypewriterText(const std::string& markup) = 0;
};

class Typewriter : public Behaviour {
public:
    // Seconds per visible character, and after . ! ? and after , ; :
    float waitForNormalChars = 0.03f;
    float waitLong = 0.3f;
    float waitMiddle = 0.15f;
    bool useRealtime = false;
    // Start typing as soon as a text is shown.
    bool startTypewriterOnShow = true;
    float disappearWait = 0.02f;

    // Shows a text: types it (or sets it whole when typing on show is off).
    void ShowText(const std::string& text);
    // Types the current text again from the start.
    void StartShowingText(bool restart = false);
    // Shows the whole text at once and ends typing.
    void SkipTypewriter();
    // Erases the text one character at a time from the end.
    void StartDisappearingText();
    void StopShowingText();

    bool isShowingText() const { return typing; }
    bool isHidingText() const { return erasing; }
    const std::string& Text() const { return fullText; }
    int VisibleCharacters() const { return visible; }
    int TotalCharacters() const { return total; }

    Event<> onTypewriterStart;
    Event<> onTextShowed;
    Event<> onTextDisappeared;
    Event<int> onCharacterVisible;  // index of the character that appeared

    void Update() override;

private:
    void Write();
    float WaitAfter(int index) const;
    std::string fullText;
    std::string plain;
    int visible = 0;
    int total = 0;
    bool typing = false;
    bool erasing = false;
    float timer = 0;
};

}  // namespace engine
