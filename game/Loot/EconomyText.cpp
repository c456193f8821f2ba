#include "game/Loot/EconomyText.h"

#include <charconv>

namespace game::EconomyText {

std::string Get(const std::string& /*table*/, const std::string& key) {
    return key;
}

std::string FloatToText(float value) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof(buf), value);
    return std::string(buf, res.ptr);
}

}  // namespace game::EconomyText
