#pragma once
// Short number texts for people: "1.5K", "2.5M", "999".
#include <string>

namespace game {

class NumberUtility {
public:
    // From a million "{0:0.##}M", from a thousand "{0:0.##}K", else a whole
    // number rounded half away from zero (negative numbers always so). The
    // unit is chosen after rounding, so 999999 is "1M" and 999.6 is "1K".
    // Always a decimal point, whatever the locale.
    static std::string FormatNumber(float number);
    // The float's general form: the shortest text that reads back to it
    // ("12", "1.5", "0.1"), with a decimal point whatever the locale.
    static std::string General(float number);
};

}  // namespace game
