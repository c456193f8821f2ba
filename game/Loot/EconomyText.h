#pragma once
// Economy names and descriptions are keys into the locale tables
// (content/locales/<code>/<table>.json). This resolves them in the current
// language; a missing text falls back to the key, so it stays visible.
#include <string>

namespace game::EconomyText {

inline constexpr const char* ItemsTable = "items";
inline constexpr const char* EffectsTable = "effects";
inline constexpr const char* UnlockablesTable = "unlockables";
inline constexpr const char* SkillsTable = "skills";

std::string Get(const std::string& table, const std::string& key);

// Replaces "{0}" in `format` with `arg`.
std::string Format(const std::string& format, const std::string& arg);

// Shortest text that reads back as the same 32-bit float, invariant culture
// ("1.5", "2", "0.1").
std::string FloatToText(float value);

}  // namespace game::EconomyText
