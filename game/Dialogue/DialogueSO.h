#pragma once
// A dialogue: who speaks (icon, grunt sound), the lines, and whether the
// player has seen it (the only saved member).
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "game/Dialogue/DialogueData.h"

namespace game {

class AudioEventSO;

class DialogueSO : public engine::DataAsset {
    QUELMIRE_ASSET(DialogueSO)
public:
    std::string icon;
    AudioEventSO* gruntAudio = nullptr;  // started once for every line shown
    // Saved.
    bool hasViewed = false;

    // Number of lines minus one (-1 without lines).
    int MaxIndex() const { return static_cast<int>(dialogue.size()) - 1; }
    // The line at `index`, or nullptr (logged) outside the list.
    const DialogueData* GetDialogue(int index) const;
    int LineCount() const { return static_cast<int>(dialogue.size()); }
    // Content and tests fill the lines.
    void SetLines(std::vector<DialogueData> lines) { dialogue = std::move(lines); }

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::ContentErrors& errors) const override;

private:
    std::vector<DialogueData> dialogue;
};

}  // namespace game
