/*
 * Gives layers their names, builds masks from names, and keeps the table of layer pairs whose
 * collisions are switched off. The table holds a row of bits per layer and is written on both
 * sides of a pair, so a lookup reads a single row. The static-reset hook clears it.
 */
#include "engine/physics/Layers.h"

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"

namespace engine {

namespace {
// Index = layer. Layers 12 and up are free ("Layer12"...) and have no name.
constexpr const char* kNames[32] = {"Default", "TransparentFX", "Ignore Raycast", "Layer3", "Water", "UI",
                                    "Player", "Enemy", "Environment", "Walls", "Destructible", "Projectile"};
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    for (int i = 0; i < 32; ++i)
        if (kNames[i] && name == kNames[i]) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    // Unnamed layers hold null, which a std::string must not be built from.
    if (layer < 0 || layer >= 32 || !kNames[layer]) return {};
    return kNames[layer];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m;
    for (auto n : names) {
        int l = NameToLayer(n);
        if (l < 0) {
            // An unknown name costs only itself; the other names still go into the mask.
            Log::Warning("Unknown collision layer \"" + std::string(n) + "\" left out of a layer mask");
            continue;
        }
        m = m.With(l);
    }
    return m;
}

void LayerCollision::Ignore(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::Error("Layer collision switch given a layer outside 0..31");
        return;
    }
    if (ignore) {
        // Ignoring 7 and 11 sets bit 11 in row 7 and bit 7 in row 11.
        ignored[a] |= 1u << b;
        ignored[b] |= 1u << a;
    } else {
        ignored[a] &= ~(1u << b);
        ignored[b] &= ~(1u << a);
    }
}

bool LayerCollision::IsIgnored(int a, int b) {
    // A layer out of range counts as not ignored.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (ignored[a] >> b) & 1;
}

void LayerCollision::Reset() {
    for (auto& row : ignored) row = 0;
}

QUELMIRE_STATIC_RESET(LayerCollision) { LayerCollision::Reset(); }

}  // namespace engine
