#pragma once
// Swaps an element's scale while its prompt shows one particular text (a
// glyph that needs more room), and puts it back otherwise.
#include <string>

#include "engine/scene/Behaviour.h"
#include "game/Input/TextToInputIcon.h"

namespace game {

class OverrideSpaceScale : public engine::Behaviour {
public:
    engine::Handle<TextToInputIcon> text;
    std::string targetString;
    engine::Vector3 targetScale{1, 1, 1};
    engine::Vector3 defaultScale{1, 1, 1};

    void Awake() override { defaultScale = transform()->localScale; }
    void Update() override;
};

}  // namespace game
