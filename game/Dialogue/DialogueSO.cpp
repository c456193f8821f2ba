#include "game/Dialogue/DialogueSO.h"

#include "engine/assets/AssetRegistry.h"

namespace game {

void DialogueSO::Describe(engine::FieldVisitor& v) {
    v.Field("icon", icon);
    v.Field("gruntAudio", gruntAudio);
    v.Field("lines", lines);
    v.Field("hasViewed", hasViewed);
}

QUELMIRE_REGISTER_ASSET(DialogueSO)

}  // namespace game
