#include "game/Misc/ManagedScriptableObject.h"

namespace game {

void ManagedScriptableObject::OnLoad() {
    if (begun) return;
    begun = true;
    OnBegin();
}

void ManagedScriptableObject::OnUnload() {
    // Only what began ends, and only once.
    if (!begun) return;
    begun = false;
    OnEnd();
}

}  // namespace game
