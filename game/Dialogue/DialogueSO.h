#pragma once
// A dialogue: who speaks (icon, grunt sound), the lines, and whether the
// player has seen it (the only saved member).
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"

namespace game {

class DialogueSO : public engine::DataAsset {
    QUELMIRE_ASSET(DialogueSO)
public:
    std::string icon;
    std::string gruntAudio;  // sound asset name
    std::vector<std::string> lines;  // locale keys
    // Saved.
    bool hasViewed = false;

    void Describe(engine::FieldVisitor& v) override;
};

}  // namespace game
