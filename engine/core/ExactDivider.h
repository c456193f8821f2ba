#pragma once
// Division by a divisor fixed for a while (a row loop, a blit), as one
// multiply and shift. The quotient is exactly what `/` gives (truncated toward
// zero) for every |n| < 2^31 and divisor 1..65535.
#include <cstdint>

namespace engine {

class ExactDivider {
public:
    explicit ExactDivider(uint32_t divisor) {
        int l = 0;
        while ((uint32_t{1} << l) < divisor) ++l;  // ceil(log2 divisor)
        shift = 31 + l;
        // ceil(2^shift / divisor): exact for 31-bit numerators (the usual
        // multiply-by-reciprocal rule); it fits in 33 bits.
        multiplier = ((uint64_t{1} << shift) + divisor - 1) / divisor;
    }
    int32_t Divide(int32_t n) const {
        const uint32_t a = n < 0 ? static_cast<uint32_t>(-static_cast<int64_t>(n)) : static_cast<uint32_t>(n);
        const auto q = static_cast<int32_t>((static_cast<uint64_t>(a) * multiplier) >> shift);
        return n < 0 ? -q : q;
    }

private:
    uint64_t multiplier;
    int shift;
};

}  // namespace engine
