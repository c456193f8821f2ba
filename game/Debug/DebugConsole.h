#pragma once
// The on-screen debug console: the cloud-save and boot lines, newest last,
// trimmed to its line limit. Its panel shows only for developers.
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
    // Appends a line to the console; without a console or its label, a
    // warning in the log instead.
    static void Log(const std::string& message);
    // "[HH:mm:ss] message" at the local time now.
    static void LogTimestamped(const std::string& message);
    static void Clear();

    // Configured.
    engine::Handle<engine::Text> debugText;
    // Pieces kept after splitting at line breaks; the empty piece after the
    // last break counts, so maxLines - 1 messages stay.
    int maxLines = 50;

    const std::string& Contents() const;

    void Awake() override;

    static void ResetStatics();

private:
    static inline engine::Handle<DebugConsole> instance;
};

}  // namespace game
