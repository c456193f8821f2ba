#pragma once
// The game's one weighted random choice, and (as Utility<>) the frame-count
// rate limiter. The two share a name; the rate limiter is the argument-less
// form: Utility<>::RateLimiter(3).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Behaviour.h"

namespace game {

namespace weighted_detail {
// Weights are editor data: a negative one counts as 0 and is reported.
inline int64_t CheckedWeight(int weight, size_t index) {
    if (weight >= 0) return weight;
    engine::Log::Error("Weighted choice: entry " + std::to_string(index) + " has the negative weight " +
                       std::to_string(weight) + "; it counts as 0.");
    return 0;
}
// One draw in [0, total). Totals beyond the integer range still make exactly
// one draw.
inline int64_t Draw(int64_t total) {
    if (total <= std::numeric_limits<int>::max()) return engine::Random::Range(0, static_cast<int>(total));
    engine::Log::Error("Weighted choice: the weights add up to more than the 32-bit range.");
    auto r = static_cast<int64_t>(static_cast<double>(engine::Random::value()) * static_cast<double>(total));
    return std::clamp<int64_t>(r, 0, total - 1);
}
}  // namespace weighted_detail

template <class TInput = void, class TOutput = void>
class Utility {
public:
    using GetWeight = std::function<int(const TInput&)>;
    using GetObj = std::function<TOutput(const TInput&)>;

    // One fair weighted choice with exactly one draw (none for an empty list):
    // draw r in [0, total) and take the first entry whose running sum is
    // greater than r, so each entry wins weight/total of the time and an
    // entry of weight 0 never does. getWeight runs once per entry in list
    // order, getObj once. None (TOutput{}) for an empty list or all-zero
    // weights, with an error line.
    static TOutput GetRandomWeightedObj(const std::vector<TInput>* objs, const GetWeight& getWeight, const GetObj& getObj) {
        if (!objs || objs->empty()) {
            engine::Log::Error("The object list is empty or null.");
            return TOutput{};
        }
        if (!getWeight || !getObj) return MissingFunction();
        const size_t n = objs->size();
        std::vector<int64_t> sums(n);
        int64_t total = 0;
        for (size_t i = 0; i < n; ++i) {
            total += weighted_detail::CheckedWeight(getWeight((*objs)[i]), i);
            sums[i] = total;
        }
        int64_t roll = weighted_detail::Draw(total);
        if (total == 0) {
            engine::Log::Error("Weighted choice: every weight is 0; nothing can be chosen.");
            return TOutput{};
        }
        roll = std::clamp<int64_t>(roll, 0, total - 1);  // a scripted source may answer out of range
        // Binary search: the first running sum greater than the roll.
        size_t index = static_cast<size_t>(std::upper_bound(sums.begin(), sums.end(), roll) - sums.begin());
        return getObj((*objs)[index]);
    }
    static TOutput GetRandomWeightedObj(const std::vector<TInput>& objs, const GetWeight& getWeight, const GetObj& getObj) {
        return GetRandomWeightedObj(&objs, getWeight, getObj);
    }

    // The older linear form: the same fair draw, found by walking the list
    // (getWeight runs twice per entry walked). Nothing calls it.
    static TOutput GetRandomWeightedObjOld(const std::vector<TInput>* objs, const GetWeight& getWeight, const GetObj& getObj) {
        if (!getWeight || !getObj) return MissingFunction();
        int64_t total = 0;
        if (objs)
            for (size_t i = 0; i < objs->size(); ++i) total += weighted_detail::CheckedWeight(getWeight((*objs)[i]), i);
        const int64_t roll = weighted_detail::Draw(total);
        int64_t sum = 0;
        if (objs)
            for (size_t i = 0; i < objs->size(); ++i) {
                sum += weighted_detail::CheckedWeight(getWeight((*objs)[i]), i);
                if (sum > roll) {
                    TOutput result = getObj((*objs)[i]);
                    if (result == TOutput{}) break;
                    return result;
                }
            }
        engine::Log::Error("No valid tiles could be placed.");
        return TOutput{};
    }

private:
    static TOutput MissingFunction() {
        engine::Log::Error("Missing reference: weighted choice needs both a weight and an object function.");
        return TOutput{};
    }
};

// The frame-count rate limiter.
template <>
class Utility<void, void> : public engine::Behaviour {
public:
    // True exactly when the frame count is a multiple of `frequency` (3: every
    // third frame). Never true for a frequency of 0 or less.
    static bool RateLimiter(int frequency);
};

}  // namespace game
