#pragma once
// The one global random generator. Every draw in the game comes from here, in
// a documented order, so a seed reproduces a floor.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Where draws come from. The default is a xorshift128 generator.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void InitState(int seed) = 0;
    // min inclusive, max exclusive; min when max <= min... see Random::Range.
    virtual int RangeInt(int min, int max) = 0;
    // Both ends inclusive.
    virtual float RangeFloat(float min, float max) = 0;
    virtual float Value() = 0;
};

class XorShiftSource : public RandomSource {
public:
    XorShiftSource() { InitState(0); }
    void InitState(int seed) override;
    int RangeInt(int min, int max) override;
    float RangeFloat(float min, float max) override;
    float Value() override;
    uint32_t NextU32();

    struct State { uint32_t x, y, z, w; bool operator==(const State&) const = default; };
    State GetState() const { return {x, y, z, w}; }
    void SetState(State s) { x = s.x; y = s.y; z = s.z; w = s.w; }

private:
    uint32_t x = 0, y = 0, z = 0, w = 0;
};

// One call made through Random, as recorded by the scripted source.
struct RandomCall {
    enum class Kind { InitState, RangeInt, RangeFloat, Value } kind;
    float min = 0, max = 0;
    float result = 0;
};

// For tests: answers from scripted queues first, then from a real generator,
// and records every call.
class ScriptedRandomSource : public RandomSource {
public:
    void InitState(int seed) override;
    int RangeInt(int min, int max) override;
    float RangeFloat(float min, float max) override;
    float Value() override;

    void PushInt(int v) { ints.push_back(v); }
    void PushInts(std::initializer_list<int> vs) { ints.insert(ints.end(), vs); }
    void PushFloat(float v) { floats.push_back(v); }
    void PushFloats(std::initializer_list<float> vs) { floats.insert(floats.end(), vs); }
    const std::vector<RandomCall>& Calls() const { return calls; }
    size_t CallCount(RandomCall::Kind kind) const;
    void ClearCalls() { calls.clear(); }
    bool Exhausted() const { return ints.empty() && floats.empty(); }

private:
    std::deque<int> ints;
    std::deque<float> floats;
    std::vector<RandomCall> calls;
    XorShiftSource fallback;
};

class Random {
public:
    static void InitState(int seed);
    // Integer range: min inclusive, max exclusive. Range(a, a) is a; when
    // max < min the range runs the other way (max exclusive of min).
    static int Range(int min, int max);
    // Float range: both ends inclusive.
    static float Range(float min, float max);
    static float value();
    // Perlin noise in [0, 1] (roughly), deterministic and independent of the
    // generator's state.
    static float PerlinNoise(float x, float y);
    // A seed from the operating system's entropy.
    static int EntropySeed();

    // Swaps the source; returns the previous one. Passing null restores the
    // default generator.
    static std::shared_ptr<RandomSource> SetSource(std::shared_ptr<RandomSource> source);
    static RandomSource& Source();
    static void Reset();
};

}  // namespace engine
