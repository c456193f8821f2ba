#pragma once
// Timed bonuses on the shared multiplier variables, held per source. The
// variable's value is recomputed from its base on every change (base + every
// added amount, times every factor), so when a bonus ends the value returns
// exactly to what the remaining bonuses give, whatever order they end in.
#include <vector>

namespace game {

class FloatVariable;

class StatModifiers {
public:
    // Adds `amount` from `source` (replacing that source's amount).
    static void Add(FloatVariable* variable, const void* source, float amount);
    // Multiplies by `factor` from `source` (replacing that source's factor).
    static void Multiply(FloatVariable* variable, const void* source, float factor);
    // Takes off whatever `source` put on the variable; false when it had nothing.
    static bool Remove(FloatVariable* variable, const void* source);
    static bool Has(const FloatVariable* variable, const void* source);
    // Drops every modifier of the variable and sets its value (and base).
    static void SetBase(FloatVariable* variable, float base);
    static void Reset();

private:
    struct Mod {
        const void* source;
        float amount;
        bool factor;
    };
    struct Entry {
        FloatVariable* variable;
        float base;
        std::vector<Mod> mods;
    };
    static Entry& Find(FloatVariable* variable);
    static void Put(FloatVariable* variable, const void* source, float amount, bool factor);
    static void Recompute(Entry& e);
    static inline std::vector<Entry> entries;
};

}  // namespace game
