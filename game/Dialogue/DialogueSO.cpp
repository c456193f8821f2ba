/*
 * Gives bounds-checked access to a dialogue's lines, and hands its fields to the engine's visitor
 * and its content check.
 */
#include "game/Dialogue/DialogueSO.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ContentErrors.h"
#include "engine/core/Log.h"
#include "game/Audio/AudioEventSO.h"

namespace game {

const DialogueData* DialogueSO::GetDialogue(int index) const {
    // With three lines MaxIndex() is 2, so 0 to 2 pass; without lines it is -1 and every index is
    // refused.
    if (index < 0 || index > MaxIndex()) {
        engine::Log::Error("Dialogue index out of range: " + std::to_string(index));
        return nullptr;
    }
    // Points into the vector, so SetLines invalidates it.
    return &dialogue[static_cast<size_t>(index)];
}

void DialogueSO::Describe(engine::FieldVisitor& v) {
    v.Field("icon", icon);
    v.Field("gruntAudio", gruntAudio);
    v.Field("dialogue", dialogue);
    v.Field("hasViewed", hasViewed);
}

void DialogueSO::Validate(engine::ContentErrors& errors) const {
    // A dialogue with nothing to say would end the moment it is raised.
    if (dialogue.empty()) errors.Add(name, "dialogue", "dialogue '" + name + "' has no lines");
}

QUELMIRE_REGISTER_ASSET(DialogueSO)

}  // namespace game
