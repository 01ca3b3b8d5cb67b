// Which shapes touch (boxes, slopes of each orientation, corner boxes) and how a body that moved
// into solid colliders is pushed back out: floors, walls, ledges, slopes from each side, ceilings,
// thin floors and fast bodies.
#include "physics/PhysicsFixture.h"

// The first test asks the engine's static intersection about pairs of ownerless colliders, so no
// object moves. The others place a partner and a body in the engine, call moveObject directly and
// compare where the body ends, what it stands on and what velocity it keeps. No frame runs in
// between, so gravity and friction play no part in the numbers. Rows of a table share one engine,
// which is why each row removes its objects before the next begins.
USING_NS_CC;

namespace {

using OverlapTest = PhysicsFixture;

// Takes the lower left corner for both shapes, so table rows can be compared directly whatever the
// anchor. The shape is set before the position because it decides which point the position means.
Collider* boxAt(float x, float y, float w, float h, int shape = ColliderShapeBox) {
    Collider* c = Collider::create(w, h, "box", "Wall", nullptr);
    c->shape = shape;
    // Centred boxes are placed by their centre, corner boxes by their corner.
    c->setPosition(shape == ColliderShapeBox ? Vec2(x + w / 2, y + h / 2) : Vec2(x, y));
    return c;
}

// The rectangle is given by its lower left corner, but the slope, like a centred box, is
// positioned by its centre.
Collider* slopeAt(float x, float y, float w, float h, int orientation) {
    Collider* c = Collider::createSlope(x, y, w, h, "slope", "Sol", nullptr, orientation);
    c->setPosition(Vec2(x + w / 2, y + h / 2));
    return c;
}

TEST_F(OverlapTest, WhichShapesTouch) {
    struct Case {
        const char* what;
        Collider* a;
        Collider* b;
        bool touch;
    };
    // The 12 by 12 falling floor has its surface on x + y = 12. A box cornered at (6, 6) lies
    // exactly on it and touches; one at (7, 7) is above the surface height of 5 there, even with
    // one pixel added. At x = 0.5 the surface is at 11.5, so a box bottom at 12 is still within
    // that extra pixel. Ceilings are solid above their diagonal. Corner boxes and pairs of slopes
    // report no contact even when they overlap.
    const Case cases[] = {
        {"boxes sharing an edge", boxAt(0, 0, 10, 10), boxAt(10, 0, 10, 10), true},
        {"boxes sharing a corner", boxAt(0, 0, 10, 10), boxAt(10, 10, 5, 5), true},
        {"boxes a hair apart", boxAt(0, 0, 10, 10), boxAt(10.01f, 0, 10, 10), false},
        {"overlapping corner-anchored box", boxAt(0, 0, 10, 10), boxAt(2, 2, 10, 10, ColliderShapeCorner),
         false},
        {"two overlapping slopes", slopeAt(0, 0, 12, 12, SlopeFloorFalling),
         slopeAt(0, 0, 12, 12, SlopeFloorRising), false},
        {"corner on a falling floor's surface", boxAt(6, 6, 4, 4), slopeAt(0, 0, 12, 12, SlopeFloorFalling),
         true},
        {"above a falling floor's surface", boxAt(7, 7, 4, 4), slopeAt(0, 0, 12, 12, SlopeFloorFalling),
         false},
        {"within a falling floor's extra pixel", boxAt(0.5f, 12, 1, 1),
         slopeAt(0, 0, 12, 12, SlopeFloorFalling), true},
        {"beside a rising floor's high end", boxAt(12, 0, 4, 4), slopeAt(0, 0, 12, 12, SlopeFloorRising),
         true},
        {"above a rising floor's low end", boxAt(0, 8, 3, 3), slopeAt(0, 0, 12, 12, SlopeFloorRising), false},
        {"in a rising ceiling's open half", boxAt(9, 0, 3, 3), slopeAt(0, 0, 12, 12, SlopeCeilingRising),
         false},
        {"under a rising ceiling's solid half", boxAt(0, 9, 3, 3), slopeAt(0, 0, 12, 12, SlopeCeilingRising),
         true},
        {"in a falling ceiling's open half", boxAt(0, 0, 3, 3), slopeAt(0, 0, 12, 12, SlopeCeilingFalling),
         false},
        {"under a falling ceiling's solid half", boxAt(9, 9, 2, 2),
         slopeAt(0, 0, 12, 12, SlopeCeilingFalling), true},
        {"flat slope", boxAt(0, 0, 10, 10), slopeAt(0, 5, 10, 0, SlopeFloorFalling), false},
    };
    for (const Case& c : cases) {
        const Rect r = PhysicEngine::intersection(c.a, c.b);
        // A zero rectangle is the answer for no contact, so it must not be read as a contact at
        // the origin.
        EXPECT_EQ(!r.equals(Rect::ZERO), c.touch) << c.what;
        EXPECT_EQ(PhysicEngine::intersection(c.b, c.a), r) << c.what;
        if (c.touch) {
            // On contact the result is the rectangle around both colliders, not the shared area:
            // two 10 by 10 boxes sharing an edge give 20 by 10, although their overlap has no
            // width.
            EXPECT_EQ(r, c.a->getRect().unionWithRect(c.b->getRect())) << c.what;
        }
    }
}

// Delta is the step handed to moveObject and velocity is what the body carries; they are separate
// because the push changes the position and the velocity independently. Start and end are centres
// of a 16 by 16 body, so its sides lie 8 away.
struct PushCase {
    const char* what;
    Vec2 start, delta, velocity;
    // The partner: a box when the orientation is none, else a slope of that orientation.
    Rect partner;
    int orientation;
    Vec2 end;
    // Stands for two results at once: the partner becomes the platform and the body is grounded.
    bool lands;
    Vec2 endVelocity;
};

TEST_F(OverlapTest, PushOutOfBoxesAndSlopes) {
    // The floor's top is at 30, so a body falling from 40 to 33 is lifted to 30 + 8 = 38. The
    // wall's left side at 110 stops it at 102, with its horizontal velocity kept. Only the end of
    // a step is tested: from 60, a fall of 25 ends overlapping the thin floor and is lifted to 39,
    // while a fall of 40 ends wholly below it and goes on. On the rising floor the leading corner
    // counts: centred at -4, its right side is at 4, where the surface is 4, giving 12.
    const PushCase cases[] = {
        {"falls onto a floor",
         {100, 40},
         {0, -7},
         {0, -7},
         {0, 10, 200, 20},
         SlopeNone,
         {100, 38},
         true,
         {0, 0}},
        {"slides along a floor",
         {100, 38},
         {3, 0},
         {3, 0},
         {0, 10, 200, 20},
         SlopeNone,
         {103, 38},
         false,
         {3, 0}},
        {"walks into a wall",
         {100, 38},
         {5, 0},
         {5, 0},
         {110, 20, 20, 60},
         SlopeNone,
         {102, 38},
         false,
         {5, 0}},
        {"walks past a ledge level with its feet",
         {100, 38},
         {5, 0},
         {5, 0},
         {110, 0, 20, 30},
         SlopeNone,
         {105, 38},
         false,
         {5, 0}},
        {"walks into a wall from the right",
         {150, 38},
         {-25, 0},
         {-5, 0},
         {110, 20, 20, 60},
         SlopeNone,
         {138, 38},
         false,
         {-5, 0}},
        {"bumps its head",
         {100, 38},
         {0, 10},
         {0, 10},
         {0, 50, 200, 20},
         SlopeNone,
         {100, 42},
         false,
         {0, 0}},
        {"lands on a thin floor after a fast fall",
         {100, 60},
         {0, -25},
         {0, -25},
         {0, 29, 200, 2},
         SlopeNone,
         {100, 39},
         true,
         {0, 0}},
        {"falls right through a thin floor",
         {100, 60},
         {0, -40},
         {0, -40},
         {0, 29, 200, 2},
         SlopeNone,
         {100, 20},
         false,
         {0, -40}},
        {"walks onto a rising floor",
         {-10, 10},
         {6, 0},
         {6, 0},
         {0, 0, 32, 32},
         SlopeFloorRising,
         {-4, 12},
         true,
         {6, 0}},
        {"rises through a rising floor",
         {10, 2},
         {0, 4},
         {0, 4},
         {0, 0, 32, 32},
         SlopeFloorRising,
         {10, 6},
         false,
         {0, 4}},
        {"falls onto a falling floor",
         {4, 45},
         {0, -20},
         {0, -20},
         {0, 0, 32, 32},
         SlopeFloorFalling,
         {4, 40},
         true,
         {0, 0}},
        {"walks into a falling floor's high side",
         {-12, 20},
         {6, 0},
         {6, 0},
         {0, 0, 32, 32},
         SlopeFloorFalling,
         {-8, 20},
         false,
         {6, 0}},
        {"jumps into a rising ceiling",
         {8, 90},
         {0, 6},
         {3, 6},
         {0, 100, 32, 32},
         SlopeCeilingRising,
         {8, 90},
         false,
         {0, -0.5f}},
        {"jumps into a falling ceiling",
         {24, 90},
         {0, 6},
         {3, 6},
         {0, 100, 32, 32},
         SlopeCeilingFalling,
         {24, 94},
         false,
         {0, -0.5f}},
        {"lands on top of a ceiling slope",
         {16, 145},
         {0, -6},
         {0, -6},
         {0, 100, 32, 32},
         SlopeCeilingRising,
         {16, 140},
         true,
         {0, 0}},
    };
    for (const PushCase& c : cases) {
        ContactObject* partner = c.orientation == SlopeNone
                                     ? block("partner", c.partner.getMidX(), c.partner.getMidY(),
                                             c.partner.size.width, c.partner.size.height)
                                     : slope("partner", c.partner.origin.x, c.partner.origin.y,
                                             c.partner.size.width, c.partner.size.height, c.orientation);
        ContactObject* body = mover("body", c.start.x, c.start.y, 16, 16);
        // Set by hand because moveObject receives the step separately; the velocity has to match
        // the row so that its direction and the response to it can be checked.
        body->body->velocity = c.velocity;
        engine()->moveObject(body, c.delta);
        EXPECT_EQ(body->getObjectPosition(), c.end) << c.what;
        EXPECT_EQ(body->body->platform, c.lands ? partner : nullptr) << c.what;
        EXPECT_EQ(body->body->grounded, c.lands) << c.what;
        EXPECT_EQ(body->body->velocity, c.endVelocity) << c.what;
        // The collider followed the push.
        EXPECT_EQ(body->collider->getPosition(), body->getObjectPosition()) << c.what;
        // Both objects must leave the engine here, or the next row's body could be pushed by this
        // row's partner.
        for (GameObject* o : {static_cast<GameObject*>(body), static_cast<GameObject*>(partner)}) {
            o->destroyObject();
            o->release();
        }
    }
}

// The two blocks meet at x = 200 with tops at 30. The step ends at (205, 37), where the body spans
// 197 to 213 and overlaps both blocks by one unit in height, so the seam could be mistaken for a
// wall.
TEST_F(OverlapTest, AStandingBodyKeepsItsPlatformWhenItStepsOntoTheNextBlock) {
    ContactObject* floor = block("floor", 100, 20, 200, 20);
    block("next", 300, 20, 200, 20);
    ContactObject* body = mover("body", 195, 40, 16, 16);
    body->body->setPlatform(floor);
    body->body->velocity.y = -4;
    engine()->moveObject(body, Vec2(10, -3));
    // Lifted by one unit to 30 + 8 = 38, with the full 10 units of horizontal travel kept: the
    // next block's side does not stop it.
    EXPECT_EQ(body->getObjectPosition(), Vec2(205, 38));
    // The body still overhangs the first block by 3 units, and touching the second does not
    // replace the link. Its fall is cancelled all the same.
    EXPECT_EQ(body->body->platform, floor);
    EXPECT_EQ(body->body->velocity.y, 0.0f);
}

} // namespace
