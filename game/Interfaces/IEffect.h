#pragma once
// What the HUD and the codex show of an active effect (abilities, potions,
// power rocks, powerups).
#include <string>

#include "game/Interfaces/InterfaceRef.h"

namespace game {

class IEffect {
public:
    static constexpr const char* kRoleName = "an effect";
    virtual ~IEffect() = default;
    virtual bool IsActive() const = 0;
    // Sprite names; the item and effect icons may be empty.
    virtual std::string GetIcon() const = 0;
    virtual std::string GetItemIcon() const = 0;
    virtual std::string GetEffectIcon() const = 0;
    virtual std::string GetName() const = 0;
    virtual std::string GetDesc() const = 0;
    virtual std::string GetValue() const = 0;
    // Elapsed share of the effect, 0..1.
    virtual float GetProgress() const = 0;
    virtual bool ContributeAchievement() const = 0;
};

}  // namespace game

template <>
struct engine::FieldTraits<game::IEffect*> : game::InterfaceRefTraits<game::IEffect> {};
