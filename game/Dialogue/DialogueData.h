#pragma once
// One spoken line of a dialogue.
#include <string>

#include "engine/assets/FieldVisitor.h"

namespace game {

class DialogueData {
public:
    std::string text;  // locale key

    void Describe(engine::FieldVisitor& v) { v.Field("text", text); }
};

}  // namespace game
