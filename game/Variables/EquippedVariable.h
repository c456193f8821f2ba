#pragma once
// The tool the player holds.
#include "game/Variables/VariableBase.h"

namespace game {

enum class Equipped { Pickaxe = 0, Sword = 1 };

}  // namespace game

template <>
struct engine::EnumNames<game::Equipped> {
    static constexpr std::pair<game::Equipped, const char*> values[] = {
        {game::Equipped::Pickaxe, "Pickaxe"},
        {game::Equipped::Sword, "Sword"},
    };
};

namespace game {

class EquippedVariable : public VariableBase {
    QUELMIRE_ASSET(EquippedVariable)
public:
    // Read freely; write through SetValue so the change is announced.
    Equipped value = Equipped::Pickaxe;

    Equipped Value() const { return value; }
    // Stores, then raises OnValueChanged when set, even when the value is
    // unchanged.
    void SetValue(Equipped newValue);

protected:
    void DescribeValue(engine::FieldVisitor& v) override { v.Field("value", value); }
};

}  // namespace game
