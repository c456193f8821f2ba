#pragma once
// The debug console's panel (hidden), and with --developer the developer
// menu (F1), the build overlay and the key that shows it with the console
// (F2). Without the flag none of the developer parts exist.
namespace engine {
class GameObject;
class InputActionAsset;
}  // namespace engine

namespace game {

class DebugConsole;
class DebugMenu;
class BetaInfo;

struct DeveloperTools {
    DebugConsole* console = nullptr;
    DebugMenu* menu = nullptr;
    BetaInfo* betaInfo = nullptr;
};

class DeveloperToolsTemplate {
public:
    // Adds the tools to the persistent managers' root.
    static DeveloperTools Build(engine::GameObject& root);
};

}  // namespace game
