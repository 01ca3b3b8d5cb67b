// Rain, snow and splashes: how many drops and flakes a room gets (in single precision), how drops
// fall and come back, the splashes' count and place on a piece, the spawner's timer over a real
// room, and the hand-placed splash that waits for rain.
#include "WorldFixtures.h"

#include "core/GameRandom.h"
#include "core/ResourceArchives.h"
#include "effects/SpriteBatchShader.h"
#include "objects/DropImpact.h"
#include "shell/AppDelegate.h"
#include "world/GameRoom.h"
#include "world/Rain.h"
#include "world/RainImpacts.h"
#include "world/Snow.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>

USING_NS_CC;
using namespace world_test;

namespace {

class WeatherTest : public MaterialsWorldTest {
protected:
    void SetUp() override {
        MaterialsWorldTest::SetUp();
        camera = Camera2D::create();
        camera->retain();
        WeatherLayer::rainActive = false;
    }
    void TearDown() override {
        GameRandom::clearScript();
        WeatherLayer::rainActive = false;
        camera->release();
        MaterialsWorldTest::TearDown();
    }
    // The camera's area as the rooms give it: lowest corner, then highest corner.
    void area(float w, float h) { camera->bounds = Rect(0, 0, w, h); }
    SpriteBatchShader* splashes() {
        auto found = world->batchNodes.find("materialsSpriteSheet6");
        return found == world->batchNodes.end() ? nullptr : found->second;
    }

    Camera2D* camera = nullptr;
};

TEST(RainCounts, TenDropsPerScreenDealtIntoWholeCells) {
    struct Case {
        float w, h, intensity, scale;
        int total, across, down;
    };
    const Case cases[] = {
        {480, 270, 3, 1.0f, 30, 1, 1},
        // 30 / 0.6f falls just below 50 in single precision.
        {480, 270, 3, 0.6f, 49, 1, 1},
        {1000, 300, 1, 1.0f, 23, 3, 2},
        {0, 0, 5, 1.0f, 0, 0, 0},
        // A damaged room: past an int the counts saturate, NaN counts none.
        {FLT_MAX, FLT_MAX, 8, 0.6f, INT_MAX, INT_MAX, INT_MAX},
        {NAN, 270, 3, 1.0f, 0, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rain::dropTotal(c.intensity, c.w, c.h, c.scale), c.total) << c.w << "x" << c.h;
        EXPECT_EQ(Rain::cellsAcross(c.w), c.across);
        EXPECT_EQ(Rain::cellsDown(c.h), c.down);
    }
    EXPECT_EQ(Snow::flakeTotal(1, 480, 270, 1), 250);
    EXPECT_EQ(Snow::flakeTotal(1, 480, 270, 0.6f), 416);
    EXPECT_EQ(Snow::flakeTotal(1e30f, 1e30f, 270, 1), INT_MAX);
}

TEST_F(WeatherTest, DropsFillTheirCellsFallAndComeBackToTheTop) {
    area(1000, 300);
    Rain* rain = Rain::create(camera, 1, 1);
    ASSERT_NE(rain, nullptr);
    EXPECT_EQ(rain->getContentSize(), Size(1000, 300));
    EXPECT_EQ(rain->centre, Vec2(500, 150));
    EXPECT_EQ(rain->dropCount, 18); // 23 drops, 6 cells, 3 each
    ASSERT_EQ(rain->drops.size(), 18u);
    EXPECT_EQ(rain->drops[17].cell, Vec2(2, 1));
    for (const WeatherLayer::Drop& d : rain->drops) {
        EXPECT_GE(d.speed, 4.5f);
        EXPECT_LE(d.speed, 9.29f);
        const Vec2 at = d.sprite->getPosition();
        EXPECT_GE(at.x, 480 * d.cell.x);
        EXPECT_LT(at.x, 480 * d.cell.x + 480);
        EXPECT_GE(at.y, 270 * d.cell.y + 12);
        EXPECT_LT(at.y, 270 * d.cell.y + 12 + 270);
    }

    // Not started: nothing moves.
    const Vec2 before = rain->drops[0].sprite->getPosition();
    rain->update(1.0f / 60);
    EXPECT_EQ(rain->drops[0].sprite->getPosition(), before);

    rain->active = true;
    camera->position = Vec2(300, 100);
    WeatherLayer::Drop& drop = rain->drops[6]; // column 1, row 0
    drop.speed = 5;
    drop.sprite->setPosition(700, 20);
    rain->update(1.0f / 60);
    EXPECT_EQ(rain->getPosition(), Vec2(200, 50));
    EXPECT_FLOAT_EQ(drop.sprite->getPositionY(), 15);
    // Below half the room's height under its floor: back at the top of its own column.
    drop.sprite->setPosition(700, -151 - drop.sprite->getContentSize().height);
    GameRandom::script({100});
    rain->update(1.0f / 60);
    EXPECT_EQ(drop.sprite->getPosition(), Vec2(580, 312));
}

TEST_F(WeatherTest, SnowStartsSpreadOverTheRoomThenFallsFromItsTop) {
    area(480, 270);
    Snow* snow = Snow::create(camera, 1, 1);
    ASSERT_NE(snow, nullptr);
    ASSERT_NE(snow->particles, nullptr);
    EXPECT_EQ(snow->particles->getTotalParticles(), 250);
    EXPECT_EQ(snow->particles->getParticleCount(), 25);
    EXPECT_EQ(snow->particles->getPositionType(), ParticleSystem::PositionType::GROUPED);
    EXPECT_EQ(snow->particles->getSourcePosition(), Vec2(0, 135));
    EXPECT_EQ(snow->particles->getPosVar(), Vec2(270, 0));

    // The back layer's flakes are smaller.
    Snow* back = Snow::create(camera, 1, 0.6f);
    EXPECT_FLOAT_EQ(back->particles->getStartSize(), snow->particles->getStartSize() * 0.6f);

    camera->position = Vec2(40, 10);
    snow->update(1.0f / 60);
    EXPECT_EQ(snow->particles->getPosition(), Vec2(240 + 240 - 40, 135 + 135 - 10));

    // A room without an area gets no flakes and no system.
    area(0, 0);
    EXPECT_EQ(Snow::create(camera, 1, 1)->particles, nullptr);
    EXPECT_EQ(Rain::create(camera, 1, 1)->dropCount, 0);
    EXPECT_EQ(Rain::create(nullptr, 1, 1), nullptr);
}

TEST_F(WeatherTest, SplashesAlongAPieceByItsWidth) {
    RainImpacts* impacts = RainImpacts::create(4);
    EXPECT_FLOAT_EQ(impacts->interval, 0.5f);
    struct Case {
        float width;
        std::vector<int> draws;
        int splashes;
    };
    // At intensity 4 the gap is 15: a piece at most that wide splashes only when a draw of 60
    // is at most its width.
    const Case cases[] = {
        {10, {10, 0, 0}, 1}, {10, {11}, 0}, {20, {0, 0}, 1}, {200, {0, 0, 0, 0, 0, 0}, 3},
        {0.5f, {}, 0}, // thinner than a pixel: no splash, no draw
    };
    int total = 0;
    for (const Case& c : cases) {
        GameRandom::script(c.draws);
        std::vector<int> marker = {4242};
        EXPECT_EQ(impacts->spawnSplashes(Vec2(100, 50), Size(c.width, 12), 0), c.splashes) << c.width;
        GameRandom::script(marker);
        EXPECT_EQ(GameRandom::next(), 4242) << "draws used up for " << c.width;
        total += c.splashes;
    }
    ASSERT_NE(splashes(), nullptr);
    EXPECT_EQ(splashes()->getChildrenCount(), total);

    // Placed at the piece's top edge, hidden until its delay has passed.
    GameRandom::script({250, 7});
    impacts->spawnSplashes(Vec2(100, 50), Size(20, 12), 0);
    Node* splash = splashes()->getChildren().back();
    const float half = splash->getContentSize().height / 2;
    EXPECT_EQ(splash->getPosition(), Vec2(97, 56 + half));
    EXPECT_FALSE(splash->isVisible());
    step(14); // 0.233 s
    EXPECT_FALSE(splash->isVisible());
    step(3);
    EXPECT_TRUE(splash->isVisible());
    step(60);
    EXPECT_EQ(splash->getParent(), nullptr);

    // On a block sloping up to the right the splash climbs with the edge, a whole height lower.
    GameRandom::script({0, 10});
    impacts->spawnSplashes(Vec2(100, 50), Size(20, 12), 1);
    EXPECT_EQ(splashes()->getChildren().back()->getPosition(), Vec2(100, 56 + half + 10 - 12));
}

TEST_F(WeatherTest, TheSpawnerSplashesOnTheCurrentRoomsPiecesEveryInterval) {
    ValueMap data;
    data["RoomID"] = 1;
    ValueMap floor{{"Type", Value("Editable")},          {"EditorName", Value("bloc")},
                   {"ID", Value(1)},                     {"ZDepth", Value(3)},
                   {"Position", Value("{200,30}")},      {"BlocType", Value("bloc")},
                   {"InitialID", Value(1)},              {"TiledSize", Value("{10,1}")},
                   {"TileSize", Value("{12,12}")},       {"TiledTileName", Value("house_bloc")},
                   {"TilesIDs", Value("1-1-1-1-1-1-1-1-1-1")}, {"NewMethod", Value(true)}};
    data["Objects"] = ValueMap{{"Object_0", Value(floor)}};
    GameRoom* room = GameRoom::create(data);
    room->retain();
    room->onEnter();
    LayersGesture::current = room;
    room->buildRoom();
    ASSERT_EQ(room->findObjectsByType("Wall").size(), 1u);

    auto count = [&] {
        auto found = room->batchNodes.find("materialsSpriteSheet6");
        return found == room->batchNodes.end() ? 0 : int(found->second->getChildrenCount());
    };
    RainImpacts* impacts = RainImpacts::create(4);
    impacts->retain();
    step(60);
    EXPECT_EQ(count(), 0); // not started
    impacts->activate();
    step(29); // 0.483 s: not yet past the interval
    EXPECT_EQ(count(), 0);
    step(1);
    EXPECT_EQ(count(), 2); // 120 wide: floor(120 / 75) + 1
    EXPECT_EQ(impacts->elapsed, 0.0f);
    impacts->deactivate();
    step(120);
    EXPECT_EQ(count(), 0); // played and gone, none new
    impacts->release();

    room->destroyObjects();
    room->onExit();
    room->release();
    LayersGesture::current = world;
}

TEST_F(WeatherTest, AHandPlacedSplashCyclesOnlyWhileItRains) {
    ValueMap data{{"Type", Value("Deco")},        {"EditorName", Value("rainimpact")}, {"ID", Value(5)},
                  {"ZDepth", Value(4)},           {"Position", Value("{50,60}")}};
    DropImpact* dry = DropImpact::create(data);
    dry->syncPosition();
    ASSERT_NE(dry->getSprite(), nullptr);
    step(120);
    EXPECT_EQ(dry->getSprite()->getNumberOfRunningActions(), 0);
    EXPECT_EQ(dry->getObjectPosition(), Vec2(50, 60));

    WeatherLayer::rainActive = true;
    step(1);
    EXPECT_EQ(dry->getSprite()->getNumberOfRunningActions(), 1);
    const Vec2 moved = dry->getObjectPosition() - Vec2(50, 60);
    EXPECT_LE(std::abs(moved.x), 3);
    EXPECT_LE(std::abs(moved.y), 3);
    // The rain stops: the splash under way ends hidden and none follows.
    WeatherLayer::rainActive = false;
    step(120);
    EXPECT_EQ(dry->getSprite()->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(dry->getSprite()->isVisible());
}

} // namespace
