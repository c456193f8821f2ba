/*
 * Turns floats into short decimal text. FormatNumber picks M, K or no suffix, then has
 * ReachesThousand look at the rounded text, so that a value rounding up to 1000 moves to the next
 * unit. The rounding itself works on decimal digits in FormatDecimals, not on float arithmetic.
 */
#include "game/Misc/NumberUtility.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace game {

namespace {

// Formats `value` with at most `decimals` decimals, dropping trailing zeros
// and a bare point. Like the platform's custom formats, the float is first
// taken to 7 significant digits, then rounded half away from zero.
std::string FormatDecimals(float value, int decimals) {
    char buf[64];
    // Precision 6 means one digit before the point and six after it, 7 in all: 1234.5 becomes
    // "1.234500e+03".
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::scientific, 6);
    std::string sci(buf, res.ptr);
    bool negative = sci[0] == '-';
    if (negative) sci.erase(0, 1);
    // sci: d.dddddde[+-]XX
    size_t e = sci.find('e');
    int exponent = std::atoi(sci.c_str() + e + 1);
    std::string digits = sci.substr(0, 1) + sci.substr(2, e - 2);  // 7 digits
    // Place the point: integer part has exponent + 1 digits.
    int intDigits = exponent + 1;
    std::string whole, frac;
    // 1234.5 has exponent 3, so whole is "1234" and frac "500". 0.05 has exponent -2, so intDigits
    // is -1 and one zero goes in front: frac is "05000000".
    if (intDigits <= 0) {
        whole = "0";
        frac = std::string(static_cast<size_t>(-intDigits), '0') + digits;
    } else if (intDigits >= static_cast<int>(digits.size())) {
        whole = digits + std::string(static_cast<size_t>(intDigits) - digits.size(), '0');
    } else {
        whole = digits.substr(0, static_cast<size_t>(intDigits));
        frac = digits.substr(static_cast<size_t>(intDigits));
    }
    // Round half away from zero at `decimals`.
    bool roundUp = static_cast<int>(frac.size()) > decimals && frac[static_cast<size_t>(decimals)] >= '5';
    if (static_cast<int>(frac.size()) > decimals) frac.resize(static_cast<size_t>(decimals));
    // The digits are joined without the point so that a carry can run from the decimals into the
    // integer part.
    std::string number = whole + frac;
    if (roundUp) {
        int i = static_cast<int>(number.size()) - 1;
        while (i >= 0 && number[static_cast<size_t>(i)] == '9') number[static_cast<size_t>(i--)] = '0';
        // Every digit was a nine. 9.996 at 2 decimals is cut to "999", turns into "000", gains a
        // leading 1 and is split below as "10" and "00"; the zero put into `whole` only makes its
        // length right for that split.
        if (i < 0) {
            number.insert(number.begin(), '1');
            whole.insert(whole.begin(), '0');  // one more integer digit
        } else {
            ++number[static_cast<size_t>(i)];
        }
    }
    whole = number.substr(0, whole.size());
    frac = number.substr(whole.size());
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    size_t nz = whole.find_first_not_of('0');
    whole = nz == std::string::npos ? "0" : whole.substr(nz);
    std::string out = frac.empty() ? whole : whole + "." + frac;
    // A negative that rounds to zero loses its sign: -0.4 at 0 decimals gives "0".
    if (negative && out != "0") out.insert(out.begin(), '-');
    return out;
}

bool ReachesThousand(const std::string& text) {
    size_t point = text.find('.');
    size_t intLen = point == std::string::npos ? text.size() : point;
    return text[0] != '-' && intLen >= 4;
}

}  // namespace

std::string NumberUtility::FormatNumber(float number) {
    if (number >= 1000000.0f) return FormatDecimals(number / 1000000.0f, 2) + "M";
    if (number >= 1000.0f) {
        std::string k = FormatDecimals(number / 1000.0f, 2);
        // 999996 gives 999.996, which rounds to "1000", so it is formatted again in millions as
        // "1M" instead of "1000K".
        if (ReachesThousand(k)) return FormatDecimals(number / 1000000.0f, 2) + "M";
        return k + "K";
    }
    std::string whole = FormatDecimals(number, 0);
    if (ReachesThousand(whole)) return FormatDecimals(number / 1000.0f, 2) + "K";
    return whole;
}

// Very large or small values can come out in scientific notation, such as "1e+20", because
// to_chars takes the shorter form.
std::string NumberUtility::General(float number) {
    char buf[48];
    auto res = std::to_chars(buf, buf + sizeof buf, number);
    return std::string(buf, res.ptr);
}

}  // namespace game
