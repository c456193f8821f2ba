/*
 * Keeps a static list with one entry per variable, holding its base and what each source has put
 * on it. Put, Remove and SetBase change an entry and then call Recompute, which writes the result
 * into the variable. Entries point to variables they do not own.
 */
#include "game/Player/StatModifiers.h"

#include <algorithm>

#include "engine/core/StaticReset.h"
#include "game/Variables/FloatVariable.h"

namespace game {

QUELMIRE_STATIC_RESET(StatModifiers) { StatModifiers::Reset(); }

// Forgets the entries but leaves the variables at their current values.
void StatModifiers::Reset() { entries.clear(); }

// The first use takes the variable's current value as base. The reference points into a vector, so
// a later Find that adds an entry can invalidate it.
StatModifiers::Entry& StatModifiers::Find(FloatVariable* variable) {
    for (auto& e : entries)
        if (e.variable == variable) return e;
    entries.push_back({variable, variable->value, {}});
    return entries.back();
}

// Base 1 with an added 0.5 and a factor of 2 gives 3.
void StatModifiers::Recompute(Entry& e) {
    float add = 0, mul = 1;
    for (auto& m : e.mods) {
        if (m.factor) mul *= m.amount;
        else add += m.amount;
    }
    e.variable->SetValue((e.base + add) * mul);
}

void StatModifiers::Put(FloatVariable* variable, const void* source, float amount, bool factor) {
    if (!variable) return;
    Entry& e = Find(variable);
    // Matching on both fields lets one source hold an amount and a factor side by side.
    auto it = std::find_if(e.mods.begin(), e.mods.end(), [&](const Mod& m) { return m.source == source && m.factor == factor; });
    if (it != e.mods.end()) it->amount = amount;
    else e.mods.push_back({source, amount, factor});
    Recompute(e);
}

void StatModifiers::Add(FloatVariable* variable, const void* source, float amount) { Put(variable, source, amount, false); }
void StatModifiers::Multiply(FloatVariable* variable, const void* source, float factor) { Put(variable, source, factor, true); }

bool StatModifiers::Remove(FloatVariable* variable, const void* source) {
    if (!variable) return false;
    for (auto& e : entries) {
        if (e.variable != variable) continue;
        auto before = e.mods.size();
        // Takes off the source's amount and factor together.
        e.mods.erase(std::remove_if(e.mods.begin(), e.mods.end(), [&](const Mod& m) { return m.source == source; }), e.mods.end());
        if (e.mods.size() == before) return false;
        Recompute(e);
        return true;
    }
    return false;
}

bool StatModifiers::Has(const FloatVariable* variable, const void* source) {
    for (auto& e : entries)
        if (e.variable == variable)
            return std::any_of(e.mods.begin(), e.mods.end(), [&](const Mod& m) { return m.source == source; });
    return false;
}

void StatModifiers::SetBase(FloatVariable* variable, float base) {
    if (!variable) return;
    Entry& e = Find(variable);
    e.base = base;
    e.mods.clear();
    Recompute(e);
}

}  // namespace game
