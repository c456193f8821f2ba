#pragma once
// A value worked out from the loaded assets, once, and again only after the
// assets change: templates that many objects share look their assets up here
// rather than once per object.
#include <cstdint>
#include <utility>

#include "engine/assets/AssetRegistry.h"

namespace game {

template <class T>
class ContentCache {
public:
    template <class Fill>
    const T& Get(Fill&& fill) {
        const uint64_t now = engine::AssetRegistry::Get().Serial();
        if (!filled || serial != now) {
            value = std::forward<Fill>(fill)();
            serial = now;
            filled = true;
        }
        return value;
    }

private:
    T value{};
    uint64_t serial = 0;
    bool filled = false;
};

}  // namespace game
