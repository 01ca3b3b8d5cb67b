// The bat's flight actions on their own: the curved way to a point and the hovering circle.
#include "actors/GameObject.h"
#include "enemies/FlyStand.h"
#include "enemies/FlyTo.h"

#include <gtest/gtest.h>

#include <cmath>

USING_NS_CC;

namespace {

// Straight at both ends, bowed to the left of the way by a quarter of its length at the middle;
// an outside move of the node carries the rest of the way along.
TEST(FlyToTest, BowsLeftOfItsWayAndCarriesOutsideMoves) {
    struct Case {
        Vec2 from, to;
        Vec2 middle; // where it is at half time
    };
    const Case cases[] = {
        {Vec2(0, 0), Vec2(100, 0), Vec2(50, 25)},    // rightward: bowed up
        {Vec2(0, 0), Vec2(-100, 0), Vec2(-50, -25)}, // leftward: bowed down
        {Vec2(10, 100), Vec2(10, 20), Vec2(30, 60)}, // downward: bowed right
    };
    for (const Case& c : cases) {
        Node* node = Node::create();
        node->setPosition(c.from);
        FlyTo* flight = FlyTo::create(1, c.to);
        flight->startWithTarget(node);
        flight->update(0);
        EXPECT_EQ(node->getPosition(), c.from);
        flight->update(0.5f);
        EXPECT_NEAR(node->getPositionX(), c.middle.x, 1e-3f);
        EXPECT_NEAR(node->getPositionY(), c.middle.y, 1e-3f);
        flight->update(1);
        EXPECT_NEAR(node->getPositionX(), c.to.x, 1e-3f);
        EXPECT_NEAR(node->getPositionY(), c.to.y, 1e-3f);
    }

    Node* node = Node::create();
    FlyTo* flight = FlyTo::create(1, Vec2(100, 0));
    flight->startWithTarget(node);
    flight->update(0.3f);
    node->setPosition(node->getPosition() + Vec2(0, 7));
    flight->update(1);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 7, 1e-3f);
    AutoreleasePool::getInstance()->clear();
}

// 1.1 clockwise turns of radius 8 round a point 8 px up and 8 px back toward the flyer's home,
// on either side of home.
TEST(FlyStandTest, CirclesClockwiseBesideItsStartTowardHome) {
    for (float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        GameObject* flyer = GameObject::create();
        flyer->initialPosition = Vec2(200, 150);
        flyer->setPosition(Vec2(200 + 40 * side, 50));
        FlyStand* hover = FlyStand::create(0.9f);
        hover->startWithTarget(flyer);
        const Vec2 centre = Vec2(200 + 40 * side - 8 * side, 58);
        EXPECT_EQ(hover->getCentre(), centre);
        float previous = 0;
        float turned = 0;
        for (int i = 0; i <= 100; ++i) {
            hover->update(i / 100.0f);
            const Vec2 r = flyer->getPosition() - centre;
            EXPECT_NEAR(r.length(), 8, 1e-3f);
            const float angle = std::atan2(r.y, r.x);
            if (i > 0) turned += std::remainder(angle - previous, 2 * static_cast<float>(M_PI));
            previous = angle;
        }
        EXPECT_NEAR(turned, -2.2f * static_cast<float>(M_PI), 1e-3f); // clockwise
        flyer->destroyObject();
        flyer->release(); // the registry's reference
    }
    AutoreleasePool::getInstance()->clear();
}

} // namespace
