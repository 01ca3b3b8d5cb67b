// Game objects with bodies: one main and one trigger collider, moves rounded to two decimals with
// the colliders following, flips, pause and resume, leaving and rejoining the world, type tags, and
// the per-object entry in the saved state.
#include "physics/PhysicsFixture.h"

#include <algorithm>

// Each test builds objects through the fixture, calls one group of methods and reads back three
// places that must agree: the object's own fields, its colliders' positions and the engine's
// lists. An object's position and its colliders' positions are stored separately, so the checks
// depend on which call last synchronised them. The objects share the fixture's engine and log, and
// the fixture empties both the object list and the autorelease pool after each test.
USING_NS_CC;

namespace {

using ObjectBodiesTest = PhysicsFixture;

// Persists a counter under its own entry, as the game's persistent objects do.
class CountingObject final : public GameObject {
public:
    static CountingObject* create(int objectId) {
        auto* o = new CountingObject();
        o->init();
        o->id = objectId;
        o->autorelease();
        return o;
    }
    // Writes through the reference into the room's map, so a second save replaces the number and
    // other keys in the same entry survive.
    void saveState(ValueMap& dict) override { savedStateEntry(dict)["Count"] = Value(count); }
    // Leaves count alone when the entry or its key is absent, so a first visit to a room keeps the
    // object's current value.
    void loadState(ValueMap& dict) override {
        const ValueMap* entry = loadedStateEntry(dict);
        if (entry && entry->count("Count")) count = entry->at("Count").asInt();
    }
    int count = 0;

private:
    CountingObject() = default;
};

// Counts occurrences instead of testing for presence, so a collider registered twice shows up as
// 2. Only pointers are compared, which lets a test ask about a collider that has already been
// removed.
int registrations(Collider* c) {
    const auto& all = PhysicEngine::getInstance()->getColliders();
    return static_cast<int>(std::count(all.begin(), all.end(), c));
}

TEST_F(ObjectBodiesTest, OneColliderOfEachKind) {
    ContactObject* o = ContactObject::create("o", &log);
    Collider* first = Collider::create(4, 4, "first", "Wall", o);
    Collider* second = Collider::create(4, 4, "second", "Wall", o);
    o->setCollider(first);
    // Taken before the refused call: an unchanged count afterwards shows that the object took no
    // reference to the second collider.
    const unsigned int secondRefs = second->getReferenceCount();
    o->setCollider(second);
    EXPECT_EQ(o->collider, first);
    EXPECT_EQ(second->getReferenceCount(), secondRefs);
    EXPECT_EQ(registrations(second), 0);

    Collider* sensor = Collider::create(8, 8, "sensor", "TouchBox", o);
    o->setTriggerCollider(sensor);
    EXPECT_TRUE(sensor->trigger);
    EXPECT_EQ(registrations(sensor), 1);

    o->removeTriggerCollider();
    EXPECT_EQ(o->triggerCollider, nullptr);
    EXPECT_EQ(registrations(sensor), 0);
    // The main collider is still registered, so the engine keeps the object listed; it drops out
    // when its last collider goes.
    EXPECT_EQ(engine()->getObjects(), (std::vector<PhysicsOwner*>{o}));
    o->removeCollider();
    EXPECT_TRUE(engine()->getObjects().empty());
}

TEST_F(ObjectBodiesTest, MovesRoundToTwoDecimalsAndCollidersFollow) {
    ContactObject* o = ContactObject::create("o", &log);
    o->setCollider(Collider::create(10, 10, "main", "Wall", o));
    o->setTriggerCollider(Collider::create(20, 20, "sensor", "TouchBox", o));
    o->triggerCollider->setOffset(5, -3);

    // Halves round upwards, also below zero: -1 - 0.005 = -1.005 becomes -1.0, while 2 + 0.125 =
    // 2.125 becomes 2.13. The last row moves by nothing, yet its colliders must still leave the
    // previous row's place for (10, 10).
    const struct {
        Vec2 from, delta, to;
    } cases[] = {{{1, 0}, {0.333f, 0}, {1.33f, 0}},
                 {{1, 0}, {0.25f, 0}, {1.25f, 0}},
                 {{-1, 2}, {-0.005f, 0.125f}, {-1.0f, 2.13f}},
                 {{10, 10}, {0, 0}, {10, 10}}};
    for (const auto& c : cases) {
        o->setObjectPosition(c.from);
        o->moveBy(c.delta);
        EXPECT_EQ(o->getObjectPosition(), c.to);
        EXPECT_EQ(o->collider->getPosition(), c.to);
        EXPECT_EQ(o->triggerCollider->getPosition(), c.to + Vec2(5, -3));
    }

    // A flip mirrors the collider offsets at once.
    o->setObjectPosition(Vec2(100, 50));
    // The offset (5, -3) becomes (-5, -3), so the trigger lands at 100 - 5 = 95 and 50 - 3 = 47.
    // The flip also brings the colliders to the position just set, which is where the main one is
    // found further down.
    o->setFlipX(true);
    EXPECT_EQ(o->triggerCollider->getPosition(), Vec2(95, 47));
    o->setFlipY(true);
    EXPECT_EQ(o->triggerCollider->getPosition(), Vec2(95, 53));

    // setObjectPosition leaves the colliders for the next update.
    o->setObjectPosition(Vec2(0, 0));
    EXPECT_EQ(o->collider->getPosition(), Vec2(100, 50));
    o->update(1.0f / 60.0f);
    EXPECT_EQ(o->collider->getPosition(), Vec2(0, 0));
}

TEST_F(ObjectBodiesTest, PauseLeaveAndRejoin) {
    ContactObject* floor = block("floor", 0, 0, 100, 10);
    ContactObject* o = mover("o", 0, 13, 16, 16);
    o->setTriggerCollider(Collider::create(8, 8, "sensor", "TouchBox", o));
    // Switched off before the pause, so that resuming can be seen to restore the earlier state and
    // not simply enable both colliders.
    o->triggerCollider->setEnabled(false);
    o->body->setPlatform(floor);

    o->pauseObject();
    EXPECT_FALSE(o->collider->enabled);
    EXPECT_FALSE(o->body->active);
    EXPECT_EQ(o->body->platform, nullptr);
    EXPECT_EQ(registrations(o->collider), 1);
    o->resumeObject();
    EXPECT_TRUE(o->collider->enabled);
    EXPECT_FALSE(o->triggerCollider->enabled);
    EXPECT_TRUE(o->body->active);

    // Linked again because the pause cut the platform; otherwise the null check after rejoining
    // would prove nothing about leaving.
    o->body->setPlatform(floor);
    o->deactivate();
    EXPECT_EQ(registrations(o->collider), 0);
    EXPECT_FALSE(o->body->active);
    o->activate();
    // The repeated call must change nothing: each collider is still registered exactly once.
    o->activate();
    EXPECT_EQ(registrations(o->collider), 1);
    EXPECT_EQ(registrations(o->triggerCollider), 1);
    EXPECT_TRUE(o->body->active);
    EXPECT_EQ(o->body->platform, nullptr);

    // Taken apart: out of the engine, the body off the scheduler.
    RigidBody* body = o->body;
    // Keeps the body alive past its owner's destruction, so its cleared owner pointer and its
    // missing schedule can still be read.
    body->retain();
    o->destroyObject();
    o->release();
    EXPECT_EQ(o->collider, nullptr);
    EXPECT_EQ(o->body, nullptr);
    EXPECT_EQ(body->owner, nullptr);
    EXPECT_FALSE(Director::getInstance()->getScheduler()->hasUpdate(body));
    EXPECT_EQ(engine()->getObjects(), (std::vector<PhysicsOwner*>{floor}));
    body->release();
}

TEST_F(ObjectBodiesTest, SizeFromTheCollidersAndResetCutsThePlatform) {
    ContactObject* floor = block("floor", 0, 0, 100, 10);
    ContactObject* o = mover("o", 10.5f, 3.49f, 12, 20);
    // The start is rounded to whole units, halves up: 10.5 becomes 11 and 3.49 becomes 3. Reset
    // returns to this rounded point, not to the raw numbers passed in.
    EXPECT_EQ(o->getObjectPosition(), Vec2(11, 3));
    EXPECT_EQ(o->objectSize, Size(12, 20));
    o->body->setPlatform(floor);
    o->moveBy(Vec2(30, 30));
    o->reset();
    EXPECT_EQ(o->getObjectPosition(), Vec2(11, 3));
    EXPECT_EQ(o->collider->getPosition(), Vec2(11, 3));
    EXPECT_EQ(o->body->platform, nullptr);
}

TEST_F(ObjectBodiesTest, TypeTags) {
    ContactObject* o = ContactObject::create("o", &log);
    o->addType("Hittable");
    o->addType("Ennemi");
    // A repeated tag is kept as a further entry in call order, so the list can hold duplicates.
    o->addType("Hittable");
    EXPECT_EQ(o->type, "Hittable");
    EXPECT_EQ(o->getTypes(), (std::vector<std::string>{"Hittable", "Ennemi", "Hittable"}));
    EXPECT_TRUE(o->isType("Ennemi"));
    EXPECT_FALSE(o->isType("ennemi"));
    // A tag matches only as a whole and with the same case; a prefix is not enough.
    EXPECT_FALSE(o->isType("Enne"));
}

TEST_F(ObjectBodiesTest, SavedStateRoundTrip) {
    CountingObject* chest = CountingObject::create(12);
    EXPECT_EQ(chest->savedStateKey(), "Object_12");

    // The entry already holds another key, which shows that saving merges into it and does not
    // replace it.
    ValueMap room{{"Object_12", Value(ValueMap{{"Other", Value("kept")}})}};
    chest->count = 3;
    chest->saveState(room);
    chest->count = 5;
    chest->saveState(room);
    const ValueMap& entry = room.at("Object_12").asValueMap();
    EXPECT_EQ(entry.at("Count").asInt(), 5);
    EXPECT_EQ(entry.at("Other").asString(), "kept");

    CountingObject* again = CountingObject::create(12);
    again->loadState(room);
    EXPECT_EQ(again->count, 5);

    // No entry: the object keeps what it has.
    ValueMap empty;
    // Neither the default 0 nor the saved 5, so a load that reset or reused a value would be
    // noticed. The map must also stay empty: looking for an entry does not create one.
    again->count = 7;
    again->loadState(empty);
    EXPECT_EQ(again->count, 7);
    EXPECT_TRUE(empty.empty());
}

} // namespace
