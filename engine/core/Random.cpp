/*
 * Supplies random numbers through one replaceable global source, plus a noise function that does
 * not touch it. The static calls forward to the current source, which starts as a xorshift
 * generator seeded with 0 and can be swapped or reset. A scripted source answers from its queues,
 * falls back to its own generator when they are empty, and records each call. Sequences are
 * reproducible only if the number and order of draws stay the same, so adding or removing a draw
 * shifts all later results.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace engine {

// Each word is derived from the one before. The + 1 matters for seed 0, which gives y = 1: a state
// of four zeros would produce zeros forever.
void XorShiftSource::InitState(int seed) {
    x = static_cast<uint32_t>(seed);
    y = x * 1812433253u + 1u;
    z = y * 1812433253u + 1u;
    w = z * 1812433253u + 1u;
}

uint32_t XorShiftSource::NextU32() {
    uint32_t t = x ^ (x << 11);
    x = y;
    y = z;
    z = w;
    w = w ^ (w >> 19) ^ t ^ (t >> 8);
    return w;
}

int XorShiftSource::RangeInt(int min, int max) {
    if (min == max) {
        NextU32();  // a degenerate range still costs a draw, so orders stay fixed
        return min;
    }
    int64_t lo = min, hi = max;
    // RangeInt(5, 2) swaps to 2 and 5, then shifts to 3 and 6, so the results are 3, 4 or 5: the
    // first argument stays inclusive and the second exclusive.
    if (hi < lo) std::swap(lo, hi), ++lo, ++hi;  // (max, min]: reversed range
    // The 64-bit difference holds even the full int range, which would overflow in 32 bits. It is
    // at least 1 here, so the modulo cannot divide by zero.
    uint64_t span = static_cast<uint64_t>(hi - lo);
    return static_cast<int>(lo + static_cast<int64_t>(NextU32() % span));
}

float XorShiftSource::Value() {
    // Keeps 23 bits and divides by the largest such value, so both 0 and 1 can occur.
    return static_cast<float>(NextU32() & 0x7FFFFFu) / 8388607.0f;
}

float XorShiftSource::RangeFloat(float min, float max) {
    float t = Value();
    float r = min + (max - min) * t;
    // Rounding can step past an end; both ends are inclusive, never beyond.
    float lo = min < max ? min : max, hi = min < max ? max : min;
    return r < lo ? lo : (r > hi ? hi : r);
}

void ScriptedRandomSource::InitState(int seed) {
    // Reseeds only the fallback generator; queued answers stay in place.
    fallback.InitState(seed);
    calls.push_back({RandomCall::Kind::InitState, static_cast<float>(seed), 0, 0});
}

int ScriptedRandomSource::RangeInt(int min, int max) {
    int r;
    if (!ints.empty()) {
        // A scripted answer is returned as it is, without a range check, and does not advance the
        // fallback generator.
        r = ints.front();
        ints.pop_front();
    } else {
        r = fallback.RangeInt(min, max);
    }
    calls.push_back({RandomCall::Kind::RangeInt, static_cast<float>(min), static_cast<float>(max), static_cast<float>(r)});
    return r;
}

float ScriptedRandomSource::RangeFloat(float min, float max) {
    float r;
    // This queue also feeds Value, so pushed floats must follow the combined order of both kinds
    // of call.
    if (!floats.empty()) {
        r = floats.front();
        floats.pop_front();
    } else {
        r = fallback.RangeFloat(min, max);
    }
    calls.push_back({RandomCall::Kind::RangeFloat, min, max, r});
    return r;
}

float ScriptedRandomSource::Value() {
    float r;
    if (!floats.empty()) {
        r = floats.front();
        floats.pop_front();
    } else {
        r = fallback.Value();
    }
    // Recorded with the fixed range 0 to 1, as Value takes no arguments.
    calls.push_back({RandomCall::Kind::Value, 0, 1, r});
    return r;
}

size_t ScriptedRandomSource::CallCount(RandomCall::Kind kind) const {
    return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [&](const RandomCall& c) { return c.kind == kind; }));
}

namespace {
std::shared_ptr<RandomSource>& Current() {
    static std::shared_ptr<RandomSource> source = std::make_shared<XorShiftSource>();
    return source;
}
}  // namespace

void Random::InitState(int seed) { Current()->InitState(seed); }
int Random::Range(int min, int max) { return Current()->RangeInt(min, max); }
float Random::Range(float min, float max) { return Current()->RangeFloat(min, max); }
float Random::value() { return Current()->Value(); }
RandomSource& Random::Source() { return *Current(); }

std::shared_ptr<RandomSource> Random::SetSource(std::shared_ptr<RandomSource> source) {
    auto prev = Current();
    // Null installs a fresh generator seeded with 0, so Current is never left empty. The returned
    // pointer lets the caller put the old source back.
    Current() = source ? std::move(source) : std::make_shared<XorShiftSource>();
    return prev;
}

void Random::Reset() { Current() = std::make_shared<XorShiftSource>(); }

int Random::EntropySeed() {
    std::random_device rd;
    return static_cast<int>(rd());
}

namespace {
// Classic improved-noise permutation.
constexpr unsigned char kPerm[256] = {
    151, 160, 137, 91, 90, 15, 131, 13, 201, 95, 96, 53, 194, 233, 7, 225, 140, 36, 103, 30, 69, 142, 8, 99, 37,
    240, 21, 10, 23, 190, 6, 148, 247, 120, 234, 75, 0, 26, 197, 62, 94, 252, 219, 203, 117, 35, 11, 32, 57, 177,
    33, 88, 237, 149, 56, 87, 174, 20, 125, 136, 171, 168, 68, 175, 74, 165, 71, 134, 139, 48, 27, 166, 77, 146,
    158, 231, 83, 111, 229, 122, 60, 211, 133, 230, 220, 105, 92, 41, 55, 46, 245, 40, 244, 102, 143, 54, 65, 25,
    63, 161, 1, 216, 80, 73, 209, 76, 132, 187, 208, 89, 18, 169, 200, 196, 135, 130, 116, 188, 159, 86, 164, 100,
    109, 198, 173, 186, 3, 64, 52, 217, 226, 250, 124, 123, 5, 202, 38, 147, 118, 126, 255, 82, 85, 212, 207, 206,
    59, 227, 47, 16, 58, 17, 182, 189, 28, 42, 223, 183, 170, 213, 119, 248, 152, 2, 44, 154, 163, 70, 221, 153,
    101, 155, 167, 43, 172, 9, 129, 22, 39, 253, 19, 98, 108, 110, 79, 113, 224, 232, 178, 185, 112, 104, 218, 246,
    97, 228, 251, 34, 242, 193, 238, 210, 144, 12, 191, 179, 162, 241, 81, 51, 145, 235, 249, 14, 239, 107, 49,
    192, 214, 31, 181, 199, 106, 157, 184, 84, 204, 176, 115, 121, 50, 45, 127, 4, 150, 254, 138, 236, 205, 93,
    222, 114, 67, 29, 24, 72, 243, 141, 128, 195, 78, 66, 215, 61, 156, 180};
// The mask wraps the index, so sums such as P(xi) + yi + 1, which can reach 511, stay inside the
// table.
inline int P(int i) { return kPerm[i & 255]; }
// Runs from 0 to 1 with zero slope and curvature at both ends, which hides the seams between
// cells. Fade(0.5) is 0.125 * 4 = 0.5.
inline float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
inline float Grad(int h, float x, float y) {
    // The low two hash bits choose one of four diagonal gradients, and the result is its dot
    // product with (x, y).
    switch (h & 3) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        default: return -x - y;
    }
}
}  // namespace

float Random::PerlinNoise(float x, float y) {
    float fx = std::floor(x), fy = std::floor(y);
    // Only the low eight bits of the cell are kept, so the pattern repeats every 256 units on each
    // axis.
    int xi = static_cast<int>(fx) & 255, yi = static_cast<int>(fy) & 255;
    float xf = x - fx, yf = y - fy;
    float u = Fade(xf), v = Fade(yf);
    // Hashes of the four cell corners: the first letter stands for x and the second for y, with b
    // meaning one step further.
    int aa = P(P(xi) + yi), ab = P(P(xi) + yi + 1), ba = P(P(xi + 1) + yi), bb = P(P(xi + 1) + yi + 1);
    float x1 = Grad(aa, xf, yf) + (Grad(ba, xf - 1, yf) - Grad(aa, xf, yf)) * u;
    float x2 = Grad(ab, xf, yf - 1) + (Grad(bb, xf - 1, yf - 1) - Grad(ab, xf, yf - 1)) * u;
    float n = x1 + (x2 - x1) * v;
    // Moves noise centred on 0 to a centre of 0.5. At whole-number coordinates both offsets are 0,
    // so n is 0 and the result is exactly 0.5.
    float r = (n + 1.0f) * 0.5f;
    return r < 0 ? 0 : (r > 1 ? 1 : r);
}

}  // namespace engine
