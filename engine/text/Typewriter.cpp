/*
 * Reveals a text by counting code points: showing it fixes the total, then each Update spends the
 * accumulated time on raising or lowering the visible count, and Write pushes the matching markup
 * to the target. The typing and erasing flags choose the direction and are never both set. Events
 * fire after the state has changed, so a listener can skip, stop or restart from inside one.
 */
#include "engine/text/Typewriter.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/text/RichText.h"

namespace engine {

namespace {
// The visible characters as code points, so punctuation waits work on UTF-8.
std::vector<std::string> Split(const std::string& utf8) {
    std::vector<std::string> out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte counts as one, which keeps the loop moving.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        out.push_back(utf8.substr(i, len));
        i += len;
    }
    return out;
}
}  // namespace

void Typewriter::ShowText(const std::string& text) {
    fullText = text;
    plain = RichText::PlainText(text);
    total = RichText::CodePointCount(plain);
    erasing = false;
    if (startTypewriterOnShow) {
        StartShowingText(true);
    } else {
        typing = false;
        visible = total;
        Write();
    }
}

void Typewriter::StartShowingText(bool restart) {
    erasing = false;
    // Without restart, a call made while typing keeps the characters already shown.
    if (restart || !typing) visible = 0;
    typing = true;
    timer = 0;
    Write();
    onTypewriterStart.Invoke();
    if (total == 0) {
        typing = false;
        onTextShowed.Invoke();
    }
}

void Typewriter::SkipTypewriter() {
    if (!typing) return;
    typing = false;
    visible = total;
    Write();
    onTextShowed.Invoke();
}

void Typewriter::StartDisappearingText() {
    typing = false;
    erasing = true;
    timer = 0;
    if (visible == 0) {
        erasing = false;
        onTextDisappeared.Invoke();
    }
}

void Typewriter::StopShowingText() {
    typing = false;
    erasing = false;
}

float Typewriter::WaitAfter(int index) const {
    auto chars = Split(plain);
    if (index < 0 || index >= static_cast<int>(chars.size())) return waitForNormalChars;
    const std::string& c = chars[static_cast<size_t>(index)];
    if (c == "." || c == "!" || c == "?") return waitLong;
    if (c == "," || c == ";" || c == ":") return waitMiddle;
    return waitForNormalChars;
}

void Typewriter::Update() {
    if (!typing && !erasing) return;
    timer += useRealtime ? Time::unscaledDeltaTime : Time::deltaTime;
    if (typing) {
        // Each character appears, then its wait runs before the next one.
        while (typing && visible < total) {
            // The first character costs nothing; later ones pay the wait of the one before.
            // Leftover time carries over: 0.1 s at the default 0.03 s shows four characters and
            // leaves about 0.01 s.
            float wait = visible == 0 ? 0.0f : WaitAfter(visible - 1);
            if (timer < wait) break;
            timer -= wait;
            ++visible;
            Write();
            onCharacterVisible.Invoke(visible - 1);
        }
        if (typing && visible >= total) {
            typing = false;
            onTextShowed.Invoke();
        }
    } else {
        while (erasing && visible > 0 && timer >= disappearWait) {
            timer -= disappearWait;
            --visible;
            Write();
        }
        if (erasing && visible == 0) {
            erasing = false;
            onTextDisappeared.Invoke();
        }
    }
}

void Typewriter::Write() {
    if (!gameObject()) return;
    // Only the first component that is a target receives the text.
    for (auto& c : gameObject()->Components())
        if (auto* target = dynamic_cast<ITypewriterTarget*>(c.get())) {
            target->SetTypewriterText(visible >= total ? fullText : RichText::Truncate(fullText, visible));
            return;
        }
}

}  // namespace engine
