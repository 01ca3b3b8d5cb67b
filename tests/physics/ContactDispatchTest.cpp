// Contacts over frames: enter, stay and exit for solid and trigger pairs, the record's ignore and
// suppress flags, switched-off partners, the registry's bookkeeping, and objects that go away while
// their contacts are being told.
#include "physics/PhysicsFixture.h"

#include <algorithm>

USING_NS_CC;

namespace {

using ContactDispatchTest = PhysicsFixture;

TEST_F(ContactDispatchTest, LandingRestingAndWalkingOff) {
    ContactObject* floor = block("floor", 100, 20, 40, 20); // x 80..120, top 30
    ContactObject* hero = mover("hero", 100, 45, 16, 16);
    hero->body->velocity.y = -5;

    frame(); // bottom 37 -> 32: not yet
    EXPECT_TRUE(log.empty());
    frame(); // bottom 27: lands on the floor
    EXPECT_EQ(log, (CallLog{"hero CollisionEnter floor"}));
    EXPECT_EQ(hero->getObjectPosition(), Vec2(100, 38));
    EXPECT_EQ(hero->body->platform, floor);
    EXPECT_EQ(hero->body->velocity.y, 0.0f);
    EXPECT_TRUE(engine()->isInContact(hero->collider, floor->collider));
    EXPECT_FALSE(engine()->isInContact(floor->collider, hero->collider));

    log.clear();
    frame(); // resting: touching edges count, once per moved axis
    EXPECT_EQ(log, (CallLog{"hero CollisionStay floor", "hero CollisionStay floor"}));

    log.clear();
    hero->body->velocity.x = 20;
    frame(); // x 120: left edge 112 still over the floor
    frame(); // x 140: off
    EXPECT_EQ(log,
              (CallLog{"hero CollisionStay floor", "hero CollisionStay floor", "hero CollisionExit floor"}));
    EXPECT_EQ(hero->body->platform, nullptr);
    EXPECT_FALSE(hero->body->grounded);
    EXPECT_FALSE(engine()->isInContact(hero->collider, floor->collider));
}

TEST_F(ContactDispatchTest, IgnoreLetsThePairPassThisMoveAndCutsThePlatform) {
    ContactObject* oneWay = block("oneway", 100, 20, 200, 20);
    oneWay->collider->addTag("OneWayBloc");
    ContactObject* hero = mover("hero", 100, 38, 16, 16);
    hero->body->setPlatform(oneWay);
    bool pass = true;
    hero->reaction = [&](ContactInfo& c) {
        if (c.colliderB->hasTag("OneWayBloc")) c.ignore = pass;
    };

    engine()->moveObject(hero, Vec2(0, -2)); // sinks into the block and is let through
    EXPECT_EQ(hero->getObjectPosition(), Vec2(100, 36));
    EXPECT_EQ(hero->body->platform, nullptr);
    EXPECT_TRUE(engine()->isInContact(hero->collider, oneWay->collider));

    pass = false; // the callback decides again on the next move
    engine()->moveObject(hero, Vec2(0, 0));
    engine()->moveObject(hero, Vec2(0, -1));
    EXPECT_EQ(log, (CallLog{"hero CollisionEnter oneway", "hero CollisionStay oneway",
                            "hero CollisionStay oneway"}));
    // Not from above any more (it was already inside): no push, and it stays in the block.
    EXPECT_EQ(hero->getObjectPosition(), Vec2(100, 35));
}

TEST_F(ContactDispatchTest, SuppressSilencesThePairUntilItSeparates) {
    ContactObject* wall = block("wall", 100, 100, 20, 20);
    ContactObject* hero = mover("hero", 60, 100, 16, 16);
    hero->reaction = [](ContactInfo& c) {
        if (c.state == Enter) c.suppress = true;
    };
    engine()->moveObject(hero, Vec2(25, 0)); // right edge 93: touches the wall (left 90)
    EXPECT_TRUE(engine()->isSuppressed(hero->collider, wall->collider));
    // Suppressed means ignored for the push-out.
    EXPECT_EQ(hero->getObjectPosition(), Vec2(85, 100));
    engine()->moveObject(hero, Vec2(1, 0));
    engine()->moveObject(hero, Vec2(-30, 0));
    EXPECT_FALSE(engine()->isSuppressed(hero->collider, wall->collider));
    EXPECT_FALSE(engine()->isInContact(hero->collider, wall->collider));
    engine()->moveObject(hero, Vec2(30, 0));
    EXPECT_EQ(log, (CallLog{"hero CollisionEnter wall", "hero CollisionEnter wall"}));
}

TEST_F(ContactDispatchTest, ASwitchedOffPartnerEndsOnlyTheMostRecentContact) {
    ContactObject* first = block("first", 100, 100, 20, 20);
    ContactObject* second = block("second", 110, 100, 20, 20);
    ContactObject* probe = ContactObject::create("probe", &log);
    Collider* sensor = Collider::create(30, 10, "sensor", "Probe", probe);
    sensor->setPosition(Vec2(105, 100));

    // Last registered is heard first, so "first" is the most recent entry.
    engine()->processContacts(sensor, ContactFilterSolids);
    EXPECT_EQ(log, (CallLog{"probe CollisionEnter second", "probe CollisionEnter first"}));

    log.clear();
    second->collider->setEnabled(false);
    engine()->processContacts(sensor, ContactFilterSolids);
    EXPECT_EQ(log, (CallLog{"probe CollisionStay first"}));
    EXPECT_TRUE(engine()->isInContact(sensor, second->collider));

    log.clear();
    first->collider->setEnabled(false);
    engine()->processContacts(sensor, ContactFilterSolids);
    EXPECT_EQ(log, (CallLog{"probe CollisionExit first"}));

    // A partner whose body is switched off counts as switched off too.
    log.clear();
    second->collider->setEnabled(true);
    RigidBody* sleeping = RigidBody::create();
    second->setRigidBody(sleeping);
    sleeping->setActive(false);
    engine()->processContacts(sensor, ContactFilterSolids);
    EXPECT_EQ(log, (CallLog{"probe CollisionExit second"}));

    // Without its body it counts again.
    log.clear();
    second->removeRigidBody();
    engine()->processContacts(sensor, ContactFilterSolids);
    EXPECT_EQ(log, (CallLog{"probe CollisionEnter second"}));
    engine()->forgetContacts(sensor);
}

// A collider that knows many partners takes the same paths as one that knows a few: partners still
// touching stay, ones moved away exit, new ones enter, in the scan's order; a switched-off partner ends
// only the most recent contact, and an ignored one is passed over or dropped without a word.
TEST_F(ContactDispatchTest, ACrowdOfPartnersKeepsEveryRule) {
    for (const bool grid : {true, false}) {
        SCOPED_TRACE(grid ? "grid" : "scan");
        engine()->setBroadPhase(grid);
        const float x = grid ? 100 : 1100;
        std::vector<ContactObject*> crowd;
        auto add = [&] {
            crowd.push_back(block("b" + std::to_string(crowd.size()), x, 100, 20, 20));
        };
        for (int i = 0; i < 12; ++i)
            add();
        ContactObject* probe = ContactObject::create("probe", &log);
        Collider* sensor = Collider::create(30, 10, "sensor", "Probe", probe);
        sensor->setPosition(Vec2(x + 5, 100));
        sensor->ignoreList = {"Gone"};

        log.clear();
        engine()->processContacts(sensor, ContactFilterSolids);
        ASSERT_EQ(log.size(), 12u);
        EXPECT_EQ(log.front(), "probe CollisionEnter b11");
        EXPECT_EQ(log.back(), "probe CollisionEnter b0");

        auto moveAway = [&](ContactObject* o) {
            o->setObjectPosition(Vec2(x + 500, 500));
            o->syncPosition();
        };
        moveAway(crowd[3]);
        moveAway(crowd[7]);
        crowd[9]->collider->addTag("Gone");
        moveAway(crowd[9]);
        crowd[10]->collider->addTag("Gone");
        crowd[0]->collider->setEnabled(false); // the most recent entry
        crowd[5]->collider->setEnabled(false);
        add();

        log.clear();
        engine()->processContacts(sensor, ContactFilterSolids);
        EXPECT_EQ(log, (CallLog{"probe CollisionEnter b12", "probe CollisionStay b11", "probe CollisionStay b8",
                                "probe CollisionExit b7", "probe CollisionStay b6", "probe CollisionStay b4",
                                "probe CollisionExit b3", "probe CollisionStay b2", "probe CollisionStay b1",
                                "probe CollisionExit b0"}));
        EXPECT_TRUE(engine()->isInContact(sensor, crowd[5]->collider));
        EXPECT_TRUE(engine()->isInContact(sensor, crowd[10]->collider));
        EXPECT_FALSE(engine()->isInContact(sensor, crowd[9]->collider));
        EXPECT_FALSE(engine()->isInContact(sensor, crowd[3]->collider));
        engine()->forgetContacts(sensor);
    }
}

TEST_F(ContactDispatchTest, TriggersAndFilters) {
    ContactObject* wall = block("wall", 100, 100, 20, 20);
    ContactObject* zone = ContactObject::create("zone", &log);
    zone->setObjectPosition(Vec2(100, 100));
    zone->setTriggerCollider(Collider::create(60, 60, "zoneArea", "Event", zone));
    zone->syncPosition();
    ContactObject* hero = mover("hero", 100, 125, 16, 16);
    hero->setTriggerCollider(Collider::create(20, 20, "heroSensor", "TouchBox", hero));
    hero->syncPosition();
    EXPECT_TRUE(hero->triggerCollider->trigger);

    frame();
    // Moves hear solids only; the contact pass gives each object its trigger collider's partners
    // (both kinds) and its main collider's trigger partners. Registration order: wall, zone, hero.
    EXPECT_EQ(log,
              (CallLog{"wall TriggerEnter zoneArea", "zone TriggerEnter heroSensor", "zone TriggerEnter hero",
                       "zone TriggerEnter wall", "hero TriggerEnter hero", "hero TriggerEnter zoneArea",
                       "hero TriggerEnter heroSensor", "hero TriggerEnter zoneArea"}));

    // An ignore list drops partners by tag or by owner type, without a word.
    log.clear();
    hero->triggerCollider->ignoreList = {"Body"};
    zone->addType("Event");
    hero->collider->ignoreList = {"Event"};
    frame();
    EXPECT_EQ(log,
              (CallLog{"wall TriggerStay zoneArea", "zone TriggerStay heroSensor", "zone TriggerStay hero",
                       "zone TriggerStay wall", "hero TriggerStay zoneArea", "hero TriggerStay heroSensor"}));
    // Ignored while touching: still counted as in contact.
    EXPECT_TRUE(engine()->isInContact(hero->triggerCollider, hero->collider));
    (void)wall;
}

TEST_F(ContactDispatchTest, RegistrationBookkeeping) {
    ContactObject* a = ContactObject::create("a", &log);
    Collider* main = Collider::create(4, 4, "main", "Wall", a);
    Collider* extra = Collider::create(4, 4, "extra", "Wall", a);
    a->setCollider(main);
    engine()->addCollider(main);
    engine()->addCollider(extra);
    EXPECT_EQ(engine()->getColliders(), (std::vector<Collider*>{main, extra}));
    EXPECT_EQ(engine()->getObjects(), (std::vector<PhysicsOwner*>{a}));
    extra->retain();
    cocos2d::AutoreleasePool::getInstance()->clear();

    // Registration holds one reference, and removal gives it back.
    const unsigned int held = extra->getReferenceCount();
    engine()->removeCollider(extra);
    engine()->removeCollider(extra);
    cocos2d::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(extra->getReferenceCount(), held - 1);
    EXPECT_EQ(engine()->getObjects(), (std::vector<PhysicsOwner*>{a}));

    // forgetContacts takes the id out of every list, wherever it stands.
    ContactObject* b = ContactObject::create("b", &log);
    b->setCollider(Collider::create(4, 4, "b", "Wall", b));
    ContactObject* c = ContactObject::create("c", &log);
    c->setCollider(Collider::create(4, 4, "c", "Wall", c));
    engine()->addContact(b->collider, main);
    engine()->addContact(c->collider, main);
    engine()->addContact(c->collider, b->collider);
    engine()->addContact(main, c->collider);
    engine()->suppressContact(b->collider, main);
    engine()->forgetContacts(main);
    EXPECT_FALSE(engine()->isInContact(b->collider, main));
    EXPECT_FALSE(engine()->isInContact(c->collider, main));
    EXPECT_TRUE(engine()->isInContact(c->collider, b->collider));
    EXPECT_FALSE(engine()->isInContact(main, c->collider));
    EXPECT_FALSE(engine()->isSuppressed(b->collider, main));
    extra->release();
}

TEST_F(ContactDispatchTest, RemoveAllExceptKeepsTheHeroine) {
    ContactObject* hero = mover("hero", 0, 0, 16, 16);
    hero->addType("Player");
    ContactObject* sword = ContactObject::create("sword", &log);
    sword->setCollider(Collider::create(4, 4, "sword", "Player", sword));
    ContactObject* wall = block("wall", 0, 0, 20, 20);
    engine()->addContact(hero->collider, wall->collider);

    engine()->removeAllExcept("Player");
    EXPECT_EQ(engine()->getColliders(), (std::vector<Collider*>{hero->collider, sword->collider}));
    EXPECT_EQ(engine()->getObjects(), (std::vector<PhysicsOwner*>{hero}));
    EXPECT_TRUE(engine()->isInContact(hero->collider, wall->collider));
    PhysicEngine::clearContacts();
    EXPECT_FALSE(engine()->isInContact(hero->collider, wall->collider));
    // The wall leaves the engine for good: taking it apart later must not unregister anything twice.
    wall->destroyObject();
    wall->release();
    EXPECT_EQ(engine()->getColliders().size(), 2u);
}

TEST_F(ContactDispatchTest, ObjectsThatGoDuringTheirContactsLeaveNothingDangling) {
    ContactObject* floor = block("floor", 100, 20, 200, 20);
    ContactObject* coin = ContactObject::create("coin", &log);
    coin->setObjectPosition(Vec2(100, 38));
    coin->setTriggerCollider(Collider::create(8, 8, "coin", "Collectible", coin));
    coin->syncPosition();
    ContactObject* hero = mover("hero", 100, 40, 16, 16);
    hero->setTriggerCollider(Collider::create(16, 16, "heroSensor", "TouchBox", hero));
    hero->syncPosition();

    auto takeApart = [](GameObject* o) {
        o->destroyObject();
        o->release(); // the registry's reference, as the map's removal does
    };
    // The hero picks the coin up and, in the same list, hears it again; the floor goes under her
    // while she lands; the coin goes while its own contacts are told.
    hero->reaction = [&](ContactInfo& c) {
        if (c.colliderB->getName() == "coin" && !coin->destroyed) takeApart(coin);
        if (c.colliderB->getName() == "floor" && !floor->destroyed) takeApart(floor);
    };
    hero->body->velocity.y = -5;
    frame();
    cocos2d::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(engine()->getObjects(), (std::vector<PhysicsOwner*>{hero}));
    EXPECT_EQ(log.front(), "hero CollisionEnter floor");
    // Stopped by the floor that went, but not left standing on it.
    EXPECT_EQ(hero->getObjectPosition(), Vec2(100, 38));
    EXPECT_EQ(hero->body->platform, nullptr);

    // An object that takes itself apart in its own callback, in the middle of a move.
    ContactObject* wall = block("wall", 300, 100, 20, 20);
    ContactObject* ghost = mover("ghost", 270, 100, 16, 16);
    ghost->body->velocity.x = 15;
    ghost->reaction = [&](ContactInfo&) {
        if (!ghost->destroyed) takeApart(ghost);
    };
    frame();
    cocos2d::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(engine()->getObjects(), (std::vector<PhysicsOwner*>{hero, wall}));
}

// A callback that empties the engine in the middle of a move made by game code: the engine's
// references on the partners are given back only once the move is over, so the rest of the list is
// told and pushed against live colliders; nothing is held after that.
TEST_F(ContactDispatchTest, EmptyingTheEngineInACallbackKeepsThePartnersUntilTheMoveReturns) {
    ContactObject* left = block("left", 100, 100, 20, 20);
    block("right", 120, 100, 20, 20);
    ContactObject* hero = mover("hero", 110, 130, 16, 16);
    // Last registered first: the right block's record comes first, the left one's after it.
    Collider* partner = left->collider;
    partner->retain();
    const int held = partner->getReferenceCount();
    int duringCallback = 0;
    hero->reaction = [&](ContactInfo& c) {
        if (c.colliderB->getName() != "right") return;
        PhysicEngine::removeAll();
        duringCallback = partner->getReferenceCount();
    };
    engine()->moveObject(hero, Vec2(0, -20));
    EXPECT_EQ(duringCallback, held);
    EXPECT_EQ(partner->getReferenceCount(), held - 1);
    EXPECT_EQ(log, (CallLog{"hero CollisionEnter right", "hero CollisionEnter left"}));
    // Pushed out of both all the same.
    EXPECT_EQ(hero->getObjectPosition(), Vec2(110, 118));
    EXPECT_TRUE(engine()->getColliders().empty());
    partner->release();
}

// The step keeps to the objects that had a body or a trigger collider when it began, until a callback
// gives one to another object: that one is still moved, or heard, in the same step.
TEST_F(ContactDispatchTest, AnObjectEquippedByACallbackTakesPartInTheSameStep) {
    block("floor", 100, 0, 200, 20);
    ContactObject* hero = mover("hero", 100, 18, 16, 16);
    ContactObject* crate = block("crate", 150, 60, 10, 10);
    ContactObject* sensor = block("sensor", 20, 5, 10, 10);
    const float dt = 1.0f / 60.0f;
    bool equipped = false;
    hero->reaction = [&](ContactInfo&) {
        if (equipped) return;
        equipped = true;
        RigidBody* b = RigidBody::create();
        b->setMaxVelocity(100, 100);
        b->velocity = Vec2(3, 0);
        crate->setRigidBody(b);
        // A trigger collider the engine does not list: the sensor's own query still runs.
        sensor->setTriggerCollider(Collider::create(12, 12, "sensorArea", "Event", sensor));
        engine()->removeCollider(sensor->triggerCollider);
    };
    hero->body->velocity.y = -1;
    engine()->step(dt);
    EXPECT_TRUE(equipped);
    EXPECT_EQ(crate->getObjectPosition(), Vec2(153, 60));
    EXPECT_NE(std::find(log.begin(), log.end(), "sensor TriggerEnter floor"), log.end());
}

} // namespace
