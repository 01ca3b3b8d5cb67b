// Lookups over the object registry and a room's list by name, type and id, the clearing of the
// registry, and the respawn marker.
#include "physics/PhysicsFixture.h"

#include "world/ObjectRegistry.h"
#include "world/RepopArea.h"

USING_NS_CC;

namespace {

using RegistryQueriesTest = PhysicsFixture;

TEST_F(RegistryQueriesTest, FirstMatchInRegistryOrder) {
    EXPECT_TRUE(ObjectRegistry::findObjectsByType("Door").empty());
    EXPECT_EQ(ObjectRegistry::findObjectByName("StartingGame"), nullptr);

    ContactObject* first = ContactObject::create("StartingGame", &log);
    ContactObject* second = ContactObject::create("StartingGame", &log);
    ContactObject* door = ContactObject::create("door", &log);
    first->id = 7;
    second->id = 7;
    door->id = 8;
    door->addType("DoorOpened");
    second->addType("DoorOpened");

    EXPECT_EQ(ObjectRegistry::findObjectByName("StartingGame"), first);
    EXPECT_EQ(ObjectRegistry::findObjectByName("startinggame"), nullptr);
    EXPECT_EQ(ObjectRegistry::findObjectByName("Starting"), nullptr);
    EXPECT_EQ(ObjectRegistry::findObjectById(7), first);
    EXPECT_EQ(ObjectRegistry::findObjectById(9), nullptr);
    EXPECT_EQ(ObjectRegistry::findObjectsByType("DoorOpened"), (std::vector<GameObject*>{second, door}));

    // A deactivated object leaves the registry but is still found in its room's own list.
    const std::vector<GameObject*> room{first, second, door};
    first->deactivate();
    EXPECT_EQ(ObjectRegistry::findObjectByName("StartingGame"), second);
    EXPECT_EQ(ObjectRegistry::findObjectByName("StartingGame", room), first);
    EXPECT_EQ(ObjectRegistry::findObjectsByType("DoorOpened", room),
              (std::vector<GameObject*>{second, door}));
    first->activate();
}

TEST_F(RegistryQueriesTest, DestroyAllObjectsDropsTheRegistrysReferences) {
    ContactObject* wall = block("wall", 0, 0, 10, 10);
    ContactObject* hero = mover("hero", 0, 20, 10, 10);
    hero->setTriggerCollider(Collider::create(4, 4, "sensor", "TouchBox", hero));
    wall->retain();
    hero->retain();
    AutoreleasePool::getInstance()->clear();
    const unsigned int wallRefs = wall->getReferenceCount();
    const unsigned int heroRefs = hero->getReferenceCount();

    ObjectRegistry::destroyAllObjects();
    AutoreleasePool::getInstance()->clear();
    EXPECT_TRUE(GameObject::allObjects.empty());
    EXPECT_EQ(wall->collider, nullptr);
    EXPECT_EQ(hero->body, nullptr);
    EXPECT_FALSE(Director::getInstance()->getScheduler()->hasUpdate(hero));
    // The registry's reference and the engine's for the wall, whose only collider left.
    EXPECT_EQ(wall->getReferenceCount(), wallRefs - 2);
    // The heroine's trigger stays with the engine until its own clearing.
    EXPECT_EQ(hero->getReferenceCount(), heroRefs - 1);
    EXPECT_EQ(engine()->getObjects(), (std::vector<PhysicsOwner*>{hero}));
    PhysicEngine::removeAll();
    EXPECT_EQ(hero->getReferenceCount(), heroRefs - 2);
    wall->release();
    hero->release();
}

TEST_F(RegistryQueriesTest, RespawnMarker) {
    ValueMap data{{"ID", Value(31)},
                  {"Position", Value("{120,100}")},
                  {"SpriteSize", Value("{16,16}")},
                  {"LinkedRoom", Value(2)}};
    RepopArea* area = RepopArea::create(data);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->getName(), "RepopArea");
    EXPECT_EQ(area->type, "RepopArea");
    // Every door-like object carries the door base's type first.
    EXPECT_EQ(area->getTypes(), (std::vector<std::string>{"MapTP", "RepopArea"}));
    EXPECT_EQ(area->objectSize, Size(48, 48));
    EXPECT_EQ(area->getObjectPosition(), Vec2(120, 100));
    EXPECT_EQ(area->linkedRoom, 2);
    // A missing link reads 0, like any missing number of a map.
    EXPECT_EQ(area->linkedDoor, 0);
    EXPECT_EQ(area->collider, nullptr);
    EXPECT_EQ(ObjectRegistry::findObjectById(31), area);
    bool called = false;
    area->enter([&] { called = true; });
    EXPECT_TRUE(called);
}

} // namespace
