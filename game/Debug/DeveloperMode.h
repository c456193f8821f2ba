#pragma once
// Whether the game was started with --developer: only then do the developer
// menu, the build information overlay and their keys exist.
namespace game {

class DeveloperMode {
public:
    static bool On() { return on; }
    static void Set(bool value) { on = value; }
    static void Reset() { on = false; }

private:
    static inline bool on = false;
};

}  // namespace game
