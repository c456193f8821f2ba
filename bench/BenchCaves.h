#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace bench {

// A cave from a random fill smoothed four times: 1 is wall, 0 is open ground.
// Cells past the edge count as wall, so the border tends to close up.
inline std::vector<uint8_t> SmoothedCaveWalls(int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> c(static_cast<size_t>(w * h));
    for (auto& v : c) v = rng() % 100 < 45 ? 1 : 0;
    for (int it = 0; it < 4; ++it) {
        std::vector<uint8_t> n = c;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int walls = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        walls += (nx < 0 || ny < 0 || nx >= w || ny >= h) ? 1 : c[static_cast<size_t>(nx + ny * w)];
                    }
                n[static_cast<size_t>(x + y * w)] = walls >= 5 ? 1 : 0;
            }
        c = n;
    }
    return c;
}

}  // namespace bench
