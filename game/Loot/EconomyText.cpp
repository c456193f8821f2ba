/*
 * Looks up economy texts by table and key, fills in their argument and writes floats as text.
 */
#include "game/Loot/EconomyText.h"

#include <charconv>

#include "engine/text/Localization.h"

namespace game::EconomyText {

std::string Get(const std::string& table, const std::string& key) {
    // An empty key means no text, so nothing is looked up.
    if (key.empty()) return {};
    return engine::Localization::Get().GetString(table, key, {});
}

std::string Format(const std::string& format, const std::string& arg) {
    return engine::Localization::Format(format, {arg});
}

std::string FloatToText(float value) {
    // Plain decimal, never exponent form: players read "100000", not "1e+05".
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::fixed);
    // No terminating null is written, so the end comes from res.ptr.
    return std::string(buf, res.ptr);
}

}  // namespace game::EconomyText
