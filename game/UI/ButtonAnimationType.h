#pragma once

namespace game {

// Feedback styles of a held button (the Tint bit is tested by the hold button).
enum class ButtonAnimationType { Scale = 0, Tint = 1, None = 2 };

}  // namespace game
