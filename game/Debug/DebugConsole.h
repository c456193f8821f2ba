#pragma once
// The on-screen debug console: the cloud-save and boot lines, newest last,
// trimmed to a line limit. Hidden unless switched on.
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class Text;
}

namespace game {

class DebugConsole : public engine::Behaviour {
public:
    static DebugConsole* Instance() { return instance.Get(); }
    // Appends a line to the console; without a console, a warning in the log.
    static void Log(const std::string& message);

    // Configured.
    engine::Text* consoleText = nullptr;  // optional display
    int lineLimit = 20;

    const std::string& Contents() const { return contents; }

    void Awake() override;

    static void ResetStatics();

private:
    static inline engine::Handle<DebugConsole> instance;
    std::string contents;
};

}  // namespace game
