// What the heroine holds of a room goes with it: the two-way block she stands on, the block she
// pushes, the rope she hangs from, and the camera a boss took from her. Left through a door to
// another map, by the death menu's Continue (the map is read again), or through a door of the same
// map, she is left holding nothing of the room gone, and the view follows her again.
#include "GameRunFixture.h"

#include "bosses/Harao.h"
#include "enemies/AcidBlob.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "ui/DeathMenu.h"
#include "world/GameRoom.h"
#include "world/MapTP.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

USING_NS_CC;

namespace {

class RoomLeftRunTest : public KeyboardRunTest {
protected:
    GameRoom* room() const { return run->map ? run->map->currentRoom : nullptr; }
    std::string mapNow() const { return run->map ? run->map->getFileName() : std::string(); }

    // An object of the room she is in now (pointers compared only: a freed one is never read).
    bool ofThisRoom(const GameObject* object) const {
        GameRoom* current = room();
        if (!current) return false;
        const auto& objects = current->objects;
        return std::find(objects.begin(), objects.end(), object) != objects.end();
    }
    bool colliderOfThisRoom(const Collider* collider) const {
        GameRoom* current = room();
        if (!current) return false;
        for (GameObject* object : current->objects)
            if (object->collider == collider || object->triggerCollider == collider) return true;
        return false;
    }
    // Every pointer she keeps to an object of a room names one of the room she is in, or nothing.
    ::testing::AssertionResult holdsNothingOfAnotherRoom() const {
        PlayerObject* h = run->player;
        const struct {
            const char* name;
            const Collider* held;
        } colliders[] = {{"two-way block", h->getOneWayBlock()}, {"rope in reach", h->getRopeInReach()},
                         {"rope held", h->getRopeCollider()},   {"pushed block", h->getPushedCollider()},
                         {"wall", h->getClingWall()}};
        for (const auto& c : colliders)
            if (c.held && !colliderOfThisRoom(c.held)) return ::testing::AssertionFailure() << "the " << c.name;
        const struct {
            const char* name;
            const GameObject* held;
        } objects[] = {{"door", h->touchedDoor},
                       {"refused door", h->getRefusedDoor()},
                       {"chest", h->getTouchedContainer()},
                       {"respawn anchor", h->getRespawnAnchor()}};
        for (const auto& o : objects)
            if (o.held && !ofThisRoom(o.held)) return ::testing::AssertionFailure() << "the " << o.name;
        if (run->camera->target != h && !ofThisRoom(run->camera->target))
            return ::testing::AssertionFailure() << "the camera's target";
        return ::testing::AssertionSuccess();
    }

    // Steps until done() holds, at most `limit` frames, and checks after every frame that she holds
    // nothing of another room: the first hold found astray is kept in `stray`.
    template <class Done> bool stepWatching(Done done, int limit) {
        return stepUntil(
            [&] {
                const ::testing::AssertionResult held = holdsNothingOfAnotherRoom();
                if (!held && stray.empty()) stray = held.message();
                return done();
            },
            limit);
    }
    std::string stray;

    void freezeBlobs() {
        for (GameObject* o : ObjectRegistry::findObjectsByType("AcidBlob"))
            if (auto* blob = dynamic_cast<AcidBlob*>(o)) {
                blob->aiFrozen = true;
                blob->setObjectPosition(Vec2(-5000, -5000));
            }
    }
    // Dropped onto the widest two-way block of the room; whether she stands on it holding it.
    bool standOnWidestTwoWayBlock() {
        GameObject* widest = nullptr;
        for (GameObject* block : room()->findObjectsByType("TwoWayUpDownBloc"))
            if (!widest || block->collider->getSize().x > widest->collider->getSize().x) widest = block;
        if (!widest) return false;
        PlayerObject* h = run->player;
        const Rect top = widest->collider->getRect();
        h->setObjectPosition(Vec2(top.getMidX(), top.getMaxY() + h->objectSize.height / 2 + 10));
        h->syncPosition();
        h->body->velocity = Vec2::ZERO;
        return stepUntil([&] { return h->body->grounded && h->body->platform == widest; }, 120) &&
               h->getOneWayBlock() == widest->collider;
    }
    // Arrived through a door standing on a two-way block, she presses Up at that door.
    bool upAtTheDoorOnTheBlock(int doorId) {
        PlayerObject* h = run->player;
        auto* door = dynamic_cast<MapTP*>(ObjectRegistry::findObjectById(doorId));
        if (!door || h->touchedDoor != door || !h->getOneWayBlock()) return false;
        press(Key::UpArrow, 2);
        return true;
    }
    // Fallen, then the death menu's Continue; true once she stands in control again.
    bool dieAndContinue() {
        if (Interface::life > 0) run->player->takeDamage(Interface::life, true);
        if (!stepUntil([&] { return run->getChildByTag(DeathMenu::kTag) != nullptr; }, 20 * 60)) return false;
        auto* menu = dynamic_cast<DeathMenu*>(run->getChildByTag(DeathMenu::kTag));
        if (!menu || !stepUntil([&] { return menu->isInputEnabled(); }, 20 * 60)) return false;
        if (menu->getSelectedIndex() != DeathMenu::EntryContinue) return false;
        press(Key::L);
        return stepWatching([&] { return !run->getChildByTag(DeathMenu::kTag) && settled(); }, 20 * 60);
    }
    bool arrivedIn(const std::string& map) {
        return stepWatching([&] { return settled() && mapNow() == map + ".plist"; }, 20 * 60);
    }
};

// The block she stands on or pushes and the rope she hangs from, each let go of as the map goes.
TEST_F(RoomLeftRunTest, WhatSheStandsOnPushesOrHangsFromGoesWithItsMap) {
    struct Case {
        const char* name;
        const char* zone;
        std::function<bool()> takeHold; // true when she holds it
        std::function<bool()> leave;    // true when she stands in control in the next room
    };
    const Case cases[] = {
        {"the glade's two-way platform, then the death menu's Continue", "forest",
         [&] { return standOnWidestTwoWayBlock(); }, [&] { return dieAndContinue(); }},
        {"the snowfield's platform at the door down to the ice burrow", "snow",
         [&] {
             run->goToMap("", 2, 324);
             return stepUntil([&] { return settled(); }, 20 * 60) && upAtTheDoorOnTheBlock(324);
         },
         [&] { return arrivedIn("snowcave"); }},
        {"the ice burrow's platform at the door up to the snowfield", "snowcave",
         [&] {
             run->goToMap("", 3, 41);
             return stepUntil([&] { return settled(); }, 20 * 60) && upAtTheDoorOnTheBlock(41);
         },
         [&] { return arrivedIn("snow"); }},
        {"the cave's pushable block, pushed as the map changes", "forestcave",
         [&] {
             GameObject* block = ObjectRegistry::findObjectById(42);
             if (!block) return false;
             PlayerObject* h = run->player;
             h->setObjectPosition(Vec2(block->getPositionX() - 40, h->getPositionY()));
             h->syncPosition();
             step(10);
             hold(Key::RightArrow);
             return stepUntil([&] { return h->pushing; }, 120) && h->getPushedCollider() == block->collider;
         },
         [&] {
             run->goToMap("forest", 1, 21);
             const bool arrived = arrivedIn("forest");
             releaseAll();
             return arrived;
         }},
        {"the glade's rope, hung from as the map changes", "forest",
         [&] {
             GameObject* rope = room()->findObjectsByType("Rope").at(0);
             PlayerObject* h = run->player;
             h->setObjectPosition(Vec2(rope->getPositionX(), h->getPositionY()));
             h->syncPosition();
             step(10);
             hold(Key::UpArrow);
             const bool climbing = stepUntil([&] { return h->onRope; }, 120);
             step(10);
             release(Key::UpArrow);
             return climbing && h->onRope && h->getRopeCollider() == rope->triggerCollider;
         },
         [&] {
             run->goToMap("forestcave", 0, 3);
             return arrivedIn("forestcave");
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (run) forgetTheRun();
        releaseAll();
        if (std::string(k.zone) == "forestcave") {
            ASSERT_NE(heroineInControl("forest"), nullptr);
            run->goToMap("forestcave", 0, 3);
            ASSERT_TRUE(arrivedIn("forestcave"));
        } else {
            ASSERT_NE(heroineInControl(k.zone), nullptr);
        }
        freezeBlobs();
        ASSERT_TRUE(k.takeHold());
        stray.clear();
        ASSERT_TRUE(k.leave());
        // She goes on in the new room: it steers her every frame.
        stepWatching([] { return false; }, 60);
        EXPECT_EQ(stray, "");
        EXPECT_FALSE(run->player->onRope);
        EXPECT_FALSE(run->player->pushing);
    }
}

// Harao takes the camera as its fight begins; she leaves the arena while it holds it.
TEST_F(RoomLeftRunTest, TheCameraFollowsHerAgainWhenSheLeavesTheRoomWhileHaraoHoldsIt) {
    // Out through the arena's door to the hall, or on to another map (the arena goes with it).
    struct Case {
        const char* name;
        const char* map;
        int room, door;
        const char* arrival;
    };
    for (const Case& k : {Case{"to the hall", "", 0, 2, "earthpalace.plist"},
                          Case{"to another map", "starroad", 2, 31, "starroad.plist"}}) {
        SCOPED_TRACE(k.name);
        if (run) forgetTheRun();
        run = startZone("earthpalace");
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(stepUntil([&] { return settled(); }, 900));
        run->goToMap("", 1, 3);
        ASSERT_TRUE(stepUntil([&] { return settled() && room()->roomId == 1; }, 900));
        auto* boss = dynamic_cast<Harao*>(room()->findObjectByName("Harao"));
        ASSERT_NE(boss, nullptr);
        PlayerObject* h = run->player;
        // She steps into the arena's area.
        const Vec2 p = boss->cellPosition({5, 2});
        h->setObjectPosition(Vec2(p.x, p.y - 24 + h->objectSize.height / 2 + 1));
        h->syncPosition();
        ASSERT_TRUE(stepUntil([&] { return run->camera->target == boss; }, 600));

        stray.clear();
        run->goToMap(k.map, k.room, k.door);
        ASSERT_TRUE(stepWatching(
            [&] { return !run->mapTransition && mapNow() == k.arrival && room()->roomId == k.room; }, 900));
        EXPECT_EQ(run->camera->target, h);
        EXPECT_FALSE(run->camera->useSecondaryBounds); // the arena's area went with its room
        stepWatching([] { return false; }, 300);
        EXPECT_EQ(stray, "");
        // The view has come to her, as near as the room's limits let it.
        Camera2D* camera = run->camera;
        const Camera2D::Region region =
            Camera2D::allowedRegion(camera->useSecondaryBounds ? camera->secondaryBounds : camera->bounds,
                                    Director::getInstance()->getVisibleSize(), camera->zoom);
        EXPECT_NEAR(camera->position.x, region.clampX(h->getPositionX()), 1);
        EXPECT_NEAR(camera->position.y, region.clampY(h->getPositionY()), 1);
    }
}

} // namespace
