#pragma once
// In-place shuffle from the global generator: one draw per position but the
// last, so a seeded floor shuffles the same way every time.
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {

class IListExtensions {
public:
    // Any list with size() and operator[] (vector, array, deque...).
    template <class List>
    static void Shuffle(List& ts) {
        const int n = static_cast<int>(ts.size());
        for (int i = 0; i < n - 1; ++i) {
            int j = engine::Random::Range(i, n);
            using std::swap;
            swap(ts[static_cast<size_t>(i)], ts[static_cast<size_t>(j)]);
        }
    }
    template <class List>
    static void Shuffle(List* ts) {
        if (!ts) {
            engine::Log::Error("Missing reference: Shuffle was given no list.");
            return;
        }
        Shuffle(*ts);
    }
};

}  // namespace game
