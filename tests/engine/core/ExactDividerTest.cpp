#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "engine/core/ExactDivider.h"

using engine::ExactDivider;

// The lit-tile rows divide by region sizes with it: every quotient must be
// the one `/` gives, at the edges of the range as well as in between.
TEST(ExactDividerTest, GivesTheTruncatedQuotientOfEveryNumeratorAndDivisor) {
    std::mt19937 rng(21);
    std::uniform_int_distribution<int32_t> anyN(-2147483647, 2147483647);
    const int32_t edges[] = {0, 1, -1, 2, -2, 65535, -65536, 2147418112, -2147418112, 2147483647, -2147483647};
    for (uint32_t d : {1u, 2u, 3u, 7u, 14u, 28u, 255u, 256u, 257u, 4095u, 16383u, 32767u, 32768u, 65535u}) {
        ExactDivider div(d);
        const auto sd = static_cast<int32_t>(d);
        for (int32_t n : edges) ASSERT_EQ(div.Divide(n), n / sd) << n << " / " << d;
        for (int k = 0; k < 20000; ++k) {
            int32_t n = anyN(rng);
            ASSERT_EQ(div.Divide(n), n / sd) << n << " / " << d;
            // Around multiples of the divisor, where rounding would show.
            int32_t m = (n / sd) * sd;
            for (int32_t e : {-1, 0, 1}) {
                if (static_cast<int64_t>(m) + e >= 2147483647 || static_cast<int64_t>(m) + e <= -2147483647) continue;
                ASSERT_EQ(div.Divide(m + e), (m + e) / sd) << m + e << " / " << d;
            }
        }
    }
    for (uint32_t d = 1; d < 65536; d += 97) {
        ExactDivider div(d);
        for (int32_t n : edges) ASSERT_EQ(div.Divide(n), n / static_cast<int32_t>(d)) << n << " / " << d;
    }
}
