// The folded smoothstep: its wave, and degenerate ranges and inputs that must not hang.
#include "effects/Smoothstep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Smoothstep, FoldsIntoAWaveOfPeriodTwo) {
    struct Case {
        float x, edge0, edge1, expected;
    } cases[] = {{0.0f, 0, 1, 0.0f},      {0.25f, 0, 1, 0.15625f}, {0.5f, 0, 1, 0.5f},
                 {0.75f, 0, 1, 0.84375f}, {1.0f, 0, 1, 1.0f},      {1.5f, 0, 1, 0.5f},
                 {2.0f, 0, 1, 0.0f},      {2.25f, 0, 1, 0.15625f}, {3.75f, 0, 1, 0.15625f},
                 {-1.0f, 0, 1, 0.0f},     {1.0f, 0, 2, 0.5f},      {2.0f, 1, 3, 0.5f},
                 {5.0f, 1, 3, 0.0f},      {0.5f, 0.5f, 1.5f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(pingPongSmoothstep(c.x, c.edge0, c.edge1), c.expected, 1e-6f)
            << "x " << c.x << " edges " << c.edge0 << ", " << c.edge1;
}

TEST(Smoothstep, EmptyOrReversedRangesAndHugeInputsReturnAtOnce) {
    // A fade of no length (or a negative one) is over at once; before its start it has not begun.
    EXPECT_EQ(pingPongSmoothstep(0.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_EQ(pingPongSmoothstep(0.5f, 0.0f, -1.0f), 1.0f);
    EXPECT_EQ(pingPongSmoothstep(-0.5f, 0.0f, 0.0f), 0.0f);
    // Folding counts whole periods in one step: even a value far past the range returns.
    const float far = pingPongSmoothstep(1.0e30f, 0.0f, 1.0f);
    EXPECT_GE(far, 0.0f);
    EXPECT_LE(far, 1.0f);
    EXPECT_EQ(pingPongSmoothstep(std::numeric_limits<float>::infinity(), 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(pingPongSmoothstep(std::nanf(""), 0.0f, 1.0f), 0.0f);
}

} // namespace
