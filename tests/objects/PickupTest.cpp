// The pick-ups' rules with scripted random draws: a marble's glow colour, and how loud a hidden
// firefly's song is with the heroine at a distance.
#include "core/GameRandom.h"
#include "objects/Bille.h"
#include "objects/Luciole.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

class PickupTest : public ::testing::Test {
protected:
    void TearDown() override { GameRandom::clearScript(); }
};

TEST_F(PickupTest, AMarbleGlowIsLiftedWhenDarkAndPushedApartWhenGrey) {
    const struct {
        int r, g, b;
        Color3B expected;
    } rows[] = {
        {200, 10, 90, Color3B(200, 10, 90)},   // bright and coloured: as drawn
        {0, 0, 0, Color3B(75, 55, 30)},        // too dark: lifted (ties: red, then green), then pushed apart
        {100, 100, 100, Color3B(100, 100, 100)}, // grey with the smallest shared: unchanged
        {100, 110, 120, Color3B(80, 110, 140)},  // grey: the smallest down 20, the largest up 20
        {110, 100, 110, Color3B(110, 80, 130)},  // equal largest: blue takes the push
        {250, 240, 245, Color3B(255, 220, 245)}, // clamped at 255
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.r) + "," + std::to_string(row.g) + "," + std::to_string(row.b));
        GameRandom::script({row.r, row.g, row.b});
        const Color3B c = Bille::glowColor();
        EXPECT_EQ(c.r, row.expected.r);
        EXPECT_EQ(c.g, row.expected.g);
        EXPECT_EQ(c.b, row.expected.b);
    }
}

TEST_F(PickupTest, AFireflysSongFadesWithDistance) {
    const struct {
        float distance;
        float volume;
    } rows[] = {{0, 1.0f}, {49.9f, 1.0f}, {50, 1.0f}, {80, 0.6f}, {109.9f, 0.2013f},
                {110, 0.2f}, {199, 0.2f}, {200, 0.0f}, {500, 0.0f}};
    for (const auto& row : rows)
        EXPECT_NEAR(Luciole::noteVolume(row.distance), row.volume, 1e-3f) << row.distance;
}

} // namespace
