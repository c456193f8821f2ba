#pragma once
// The fixed collision layer table, layer masks and the layer-pair ignore switch.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    int32_t value = 0;
    constexpr LayerMask() = default;
    constexpr LayerMask(int32_t v) : value(v) {}
    constexpr operator int32_t() const { return value; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1; }
    constexpr LayerMask With(int layer) const { return {static_cast<int32_t>(value | (1u << layer))}; }
    constexpr LayerMask Without(int layer) const { return {static_cast<int32_t>(value & ~(1u << layer))}; }

    // Mask of the named layers; unknown names are skipped with a warning.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // Layer index of a name, -1 when the table has no such layer.
    static int NameToLayer(std::string_view name);
    // Name of a layer index, empty for an unnamed or out-of-range index.
    static std::string LayerToName(int layer);
};

namespace Layers {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
inline constexpr int Player = 6;
inline constexpr int Enemy = 7;
inline constexpr int Environment = 8;
inline constexpr int Walls = 9;
inline constexpr int Destructible = 10;
inline constexpr int Projectile = 11;
inline constexpr int Count = 32;
inline constexpr int32_t AllLayers = -1;
// What queries use when no mask is given: everything but "Ignore Raycast".
inline constexpr int32_t DefaultRaycastLayers = ~(1 << IgnoreRaycast);
}  // namespace Layers

// The global layer-pair switch: contacts (controller, bodies, triggers)
// between ignored layer pairs are not made. Queries only use their masks.
class LayerCollision {
public:
    static void Ignore(int a, int b, bool ignore = true);
    static bool IsIgnored(int a, int b);
    static void Reset();

private:
    static inline uint32_t ignored[32] = {};
};

}  // namespace engine
