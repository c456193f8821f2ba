#include "game/Debug/DebugConsole.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/scene/PersistentSingleton.h"
#include "engine/ui/Graphic.h"

namespace game {

QUELMIRE_STATIC_RESET(DebugConsole) { DebugConsole::ResetStatics(); }

void DebugConsole::ResetStatics() { instance.Reset(); }

void DebugConsole::Awake() {
    if (instance && instance.Get() != this) {
        engine::Destroy(this);
        return;
    }
    instance.Reset(this);
}

void DebugConsole::Log(const std::string& message) {
    DebugConsole* c = Instance();
    if (!c) {
        engine::Log::Warning("Debug console is not set up: " + message);
        return;
    }
    c->contents += message;
    c->contents += '\n';
    int limit = std::max(1, c->lineLimit);
    int lines = static_cast<int>(std::count(c->contents.begin(), c->contents.end(), '\n'));
    size_t cut = 0;
    while (lines > limit) {
        cut = c->contents.find('\n', cut) + 1;
        --lines;
    }
    if (cut > 0) c->contents.erase(0, cut);
    if (c->consoleText) c->consoleText->SetText(c->contents);
}

}  // namespace game
