#include "game/Loot/EconomyText.h"

#include <charconv>

namespace game::EconomyText {

std::string Get(const std::string& /*table*/, const std::string& key) {
    return key;
}

std::string Format(const std::string& format, const std::string& arg) {
    std::string out;
    size_t start = 0;
    for (size_t at; (at = format.find("{0}", start)) != std::string::npos; start = at + 3) out += format.substr(start, at - start) + arg;
    return out + format.substr(start);
}

std::string FloatToText(float value) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof(buf), value);
    return std::string(buf, res.ptr);
}

}  // namespace game::EconomyText
