// Colliders: where the rectangle lands for each shape, mirrored offsets, normalised rectangles,
// tags, ids, and the uncentred rectangle after setRect.
#include "physics/PhysicsFixture.h"

// Checks colliders directly, without stepping the engine: each test creates a few, moves or
// resizes them and reads back the rectangle, position, tags or contact record. A collider's
// rectangle depends on its size, its shape, its offset and its owner's flip, and on whether
// setPosition or setRect was called last.
USING_NS_CC;

namespace {

using ColliderTest = PhysicsFixture;

TEST_F(ColliderTest, PlacementByShapeAndMirroredOffset) {
    ContactObject* owner = ContactObject::create("owner", &log);

    Collider* box = Collider::create(16, 24, "box", "Wall", owner);
    box->setPosition(Vec2(100, 50));
    // Centred on the position: 100 - 16/2 = 92 and 50 - 24/2 = 38.
    EXPECT_EQ(box->getRect(), Rect(92, 38, 16, 24));
    EXPECT_EQ(box->orientation, SlopeNone);

    Collider* slope = Collider::createSlope(0, 0, 12, 12, "slope", "Sol", owner, SlopeFloorRising);
    slope->setPosition(Vec2(6, 6));
    EXPECT_EQ(slope->getRect(), Rect(0, 0, 12, 12));

    Collider* corner = Collider::create(10, 10, "corner", "Wall", owner);
    // A corner collider takes the position as its rectangle's origin, with no half size taken off.
    corner->shape = ColliderShapeCorner;
    corner->setPosition(Vec2(30, 40));
    EXPECT_EQ(corner->getRect(), Rect(30, 40, 10, 10));

    Collider* offset = Collider::create(4, 4, "offset", "Wall", owner);
    offset->setOffset(5, 0);
    offset->setPosition(Vec2(100, 50));
    EXPECT_EQ(offset->getPosition(), Vec2(105, 50));
    // The flip turns the sign of the x offset, so 100 + 5 becomes 100 - 5.
    owner->flipX = true;
    offset->setPosition(Vec2(100, 50));
    EXPECT_EQ(offset->getPosition(), Vec2(95, 50));
    // A new offset moves the collider at once about the same owner position, mirrored.
    offset->setOffset(8, 2);
    // Only x is mirrored: 100 - 8 = 92, while y is 50 + 2 = 52.
    EXPECT_EQ(offset->getPosition(), Vec2(92, 52));
    owner->flipX = false;
    offset->setPosition(Vec2(100, 50));
    EXPECT_EQ(offset->getPosition(), Vec2(108, 52));
}

TEST_F(ColliderTest, NegativeSizesAreNormalisedAndSetRectLeavesTheOriginUncentred) {
    Collider* c = Collider::createSlope(20, 10, -8, -4, "s", "Sol", nullptr, SlopeFloorFalling);
    // A negative size reaches back from the given point: x runs from 20 - 8 = 12 and y from 10 - 4
    // = 6.
    EXPECT_EQ(c->getRect(), Rect(12, 6, 8, 4));
    EXPECT_EQ(c->getSize(), Vec2(8, 4));

    Collider* box = Collider::create(10, 10, "b", "Wall", nullptr);
    box->setPosition(Vec2(50, 50));
    box->setRect(Rect(0, 0, 20, -6));
    // The old centre is now the origin, and the height of -6 is turned positive without moving it
    // down.
    EXPECT_EQ(box->getRect(), Rect(50, 50, 20, 6));
    EXPECT_EQ(box->getSize(), Vec2(20, 6));
    box->setPosition(Vec2(50, 50));
    // Placing it again centres the new size: 50 - 10 = 40 and 50 - 3 = 47.
    EXPECT_EQ(box->getRect(), Rect(40, 47, 20, 6));
}

TEST_F(ColliderTest, TagsIdsAndTheContactRecord) {
    Collider* first = Collider::create(1, 1, "a", "Wall", nullptr);
    Collider* second = Collider::create(1, 1, "b", "", nullptr);
    // Holds only while no other collider is created between the two.
    EXPECT_EQ(second->id, first->id + 1);

    first->addTag("Wall");
    first->addTag("HitBox");
    first->addTag("HitBox");
    // "Wall" is already there from creation, so adding it again changes nothing, and tags keep the
    // order they were first added in.
    EXPECT_EQ(first->getTags(), (std::vector<std::string>{"Wall", "HitBox"}));
    EXPECT_FALSE(first->hasTag("hitbox"));
    EXPECT_TRUE(second->hasTag(""));

    first->setPosition(Vec2(3, 4));
    second->setPosition(Vec2(7, 8));
    ContactInfo c(first, second);
    EXPECT_EQ(c.positionA, Vec2(3, 4));
    EXPECT_EQ(c.positionB, Vec2(7, 8));
    EXPECT_FALSE(c.ignore);
    EXPECT_FALSE(c.suppress);
    EXPECT_EQ(c.rect, Rect::ZERO);
}

} // namespace
