// The enemies that a zone's first room keeps on a ledge over her way (the dark palace hall's fire
// blob in its trough, the entrance crypt's knight, the road of stars' frogs) stay up there whatever
// they draw, while she stands about on the floor below them: one that came down would meet her on
// the way to the far door, or follow her to it.
#include "GameRunFixture.h"

#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

USING_NS_CC;

namespace {

struct Ledge {
    std::string zone;
    std::vector<int> enemies; // object ids
    float above;              // each keeps its position above this height
    std::vector<float> below; // where she stands about, sideways
    float drop;               // the height she is set down from
};
void PrintTo(const Ledge& ledge, std::ostream* out) { *out << ledge.zone; }

class FirstRoomLedgesRunTest : public KeyboardRunTest, public ::testing::WithParamInterface<Ledge> {};

TEST_P(FirstRoomLedgesRunTest, ItsEnemiesKeepToTheirLedges) {
    const Ledge& ledge = GetParam();
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        if (run) forgetTheRun();
        run = startZone(ledge.zone);
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(stepUntil([&] { return settled(); }, 40 * 60));
        GameRandom::seed(seed);
        std::vector<GameObject*> enemies;
        for (int id : ledge.enemies) {
            enemies.push_back(ObjectRegistry::findObjectById(id));
            ASSERT_NE(enemies.back(), nullptr) << "object " << id;
        }
        const int life = Interface::life;
        for (float x : ledge.below) {
            run->player->setObjectPosition(Vec2(x, ledge.drop));
            for (int frame = 0; frame < 8 * 60; ++frame) {
                step();
                for (size_t i = 0; i < enemies.size(); ++i)
                    ASSERT_GT(enemies[i]->getPositionY(), ledge.above)
                        << "object " << ledge.enemies[i] << ", seed " << seed << ", she at " << x;
                // Their blows are not what is watched here: she stays, unmoved, to see where they go.
                Interface::life = life;
                run->player->hurt = false;
            }
        }
    }
}

std::string zoneOf(const ::testing::TestParamInfo<Ledge>& info) { return info.param.zone; }

INSTANTIATE_TEST_SUITE_P(
    FirstRooms, FirstRoomLedgesRunTest,
    ::testing::Values(Ledge{"darkpalace", {21}, 120, {190, 230, 270, 300}, 60},
                      Ledge{"catacombs", {20}, 72, {220, 260, 300, 340, 380}, 60},
                      Ledge{"starroad", {2, 3, 4, 5}, 108, {230, 280, 330, 400, 440, 530, 580}, 110}),
    zoneOf);

} // namespace
