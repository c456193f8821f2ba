/*
 * Keeps a single console whose label text is itself the message store. The static calls look up
 * that instance each time, so they can be made before a console exists; logging then falls back to
 * the engine log. LogTimestamped goes through Log, so both share the same trimming.
 */
#include "game/Debug/DebugConsole.h"

#include <cstdio>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/scene/PersistentSingleton.h"
#include "engine/ui/Graphic.h"

namespace game {

QUELMIRE_STATIC_RESET(DebugConsole) { DebugConsole::ResetStatics(); }

void DebugConsole::ResetStatics() { instance.Reset(); }

void DebugConsole::Awake() {
    // A later console destroys its own object and leaves the first one registered.
    if (instance && instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance.Reset(this);
}

const std::string& DebugConsole::Contents() const {
    static const std::string empty;
    return debugText ? debugText->text : empty;
}

void DebugConsole::Log(const std::string& message) {
    DebugConsole* c = Instance();
    if (!c || !c->debugText) {
        engine::Log::Warning("The debug console has no text label; dropped: " + message);
        return;
    }
    std::string text = c->debugText->text + message + "\n";
    int limit = c->maxLines;
    // Holds the start of each piece. With a limit of 3, "a\nb\nc\n" has starts 0, 2, 4, 6; the
    // text before starts[1] goes, leaving "b\nc\n". A negative limit trims nothing.
    std::vector<size_t> starts{0};
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') starts.push_back(i + 1);
    // starts.size() is the number of pieces (the empty last one included).
    if (limit >= 0 && static_cast<int>(starts.size()) > limit)
        text.erase(0, limit == 0 ? text.size() : starts[starts.size() - static_cast<size_t>(limit)]);
    c->debugText->text = text;
}

void DebugConsole::LogTimestamped(const std::string& message) {
    engine::DateTime now = engine::Clock::Now();
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "[%02d:%02d:%02d] ", now.Hour(), now.Minute(), now.Second());
    Log(stamp + message);
}

void DebugConsole::Clear() {
    DebugConsole* c = Instance();
    if (c && c->debugText) c->debugText->text.clear();
}

}  // namespace game
