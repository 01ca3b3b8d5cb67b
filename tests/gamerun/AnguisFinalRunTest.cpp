// The final form in a real run of the dark palace's last arena: its parts and their zones; the
// strikes on its head zone; the chooser on scripted draws; the stones of a missed slam; a reset in
// the middle of the quake; a whole fight in the narrowest arena its patterns allow; the way out of
// the inward punches behind either fist; and the death show, played to the end, handing the run
// over to Eden.
#include "GameRunFixture.h"

#include "bosses/AnguisFinal.h"
#include "bosses/AnguisHead.h"
#include "bosses/AnguisLeftHand.h"
#include "bosses/AnguisRightHand.h"
#include "bosses/BossRoomEvent.h"
#include "core/SharedSheets.h"
#include "enemies/Projectile.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "world/GameRoom.h"
#include "world/ObjectRegistry.h"

#include <gtest/gtest.h>

#include <cmath>

USING_NS_CC;

namespace {

class AnguisFinalRunTest : public KeyboardRunTest {
protected:
    void SetUp() override {
        KeyboardRunTest::SetUp();
        enterArena();
    }
    void TearDown() override {
        GameRandom::clearScript();
        KeyboardRunTest::TearDown();
    }
    void enterArena() {
        run = startZone("darkpalace");
        ASSERT_NE(run, nullptr);
        ASSERT_TRUE(stepUntil([&] { return settled(); }, 900));
        run->goToMap("", 1, 6);
        ASSERT_TRUE(stepUntil([&] { return settled() && run->map->currentRoom->roomId == 1; }, 900));
        GameRoom* room = run->map->currentRoom;
        event = dynamic_cast<BossRoomEvent*>(room->findObjectByName("BossRoomEvent"));
        boss = dynamic_cast<AnguisFinal*>(room->findObjectByName("Anguis"));
        ASSERT_NE(event, nullptr);
        ASSERT_NE(boss, nullptr);
        keepHerAlive();
    }
    void keepHerAlive() {
        Interface::heartContainers = 20;
        Interface::life = 40;
    }
    // She steps into the arena, left of the boss: the fight starts, and runs its opening scene.
    void stepIn() {
        PlayerObject* heroine = run->player;
        heroine->setObjectPosition(Vec2(event->getPositionX() - 200, heroine->getPositionY()));
        heroine->syncPosition();
        ASSERT_TRUE(stepUntil([&] { return !event->armed; }, 300));
    }
    // Through the opening scene up to the first pattern.
    void startFight() {
        stepIn();
        ASSERT_TRUE(stepUntil([&] { return boss->lastPattern != 6; }, 1200));
    }
    // The pattern under way stopped, the parts back home and still.
    void holdBoss() {
        boss->stopAllActions();
        for (AnguisPart* part : boss->parts())
            part->stopAllActions();
        boss->leftHand->setObjectPosition(boss->leftHandHome);
        boss->rightHand->setObjectPosition(boss->rightHandHome);
        boss->head->setObjectPosition(boss->headHome);
    }
    // A contact of the head zone with `other`, as the physics step reports it.
    void touchHeadZone(Collider* other) {
        ContactInfo contact(boss->triggerCollider, other);
        contact.state = Enter;
        boss->onTriggerEnter(contact);
    }
    int stones() const {
        int found = 0;
        for (GameObject* object : GameObject::allObjects)
            if (dynamic_cast<Projectile*>(object)) ++found;
        return found;
    }

    BossRoomEvent* event = nullptr;
    AnguisFinal* boss = nullptr;
};

// The hall's door leads into the arena and the arena's door back: Up at each, on foot.
TEST_F(AnguisFinalRunTest, TheHallsDoorLeadsToTheArena) {
    auto doorOf = [&](int id) -> GameObject* {
        for (GameObject* object : GameObject::allObjects)
            if (object->id == id && object->roomId == run->map->currentRoom->roomId) return object;
        return nullptr;
    };
    GameObject* back = doorOf(6);
    ASSERT_NE(back, nullptr);
    run->player->setObjectPosition(Vec2(back->getPositionX(), run->player->getPositionY()));
    run->player->syncPosition();
    step(10);
    press(Key::UpArrow, 3);
    ASSERT_TRUE(stepUntil([&] { return settled() && run->map->currentRoom->roomId == 0; }, 900));
    GameObject* door = doorOf(5);
    ASSERT_NE(door, nullptr);
    run->player->setObjectPosition(Vec2(door->getPositionX(), run->player->getPositionY()));
    run->player->syncPosition();
    step(10);
    press(Key::UpArrow, 3);
    ASSERT_TRUE(stepUntil([&] { return settled() && run->map->currentRoom->roomId == 1; }, 900));
}

// Before the fight only the small figure shows; the parts idle about their homes, invisible, with
// every zone off; the head zone rides 56 px above the head wherever it goes.
TEST_F(AnguisFinalRunTest, ThePartsWaitHiddenAndTheHeadZoneFollowsTheHead) {
    const Vec2 home = boss->getPosition();
    EXPECT_EQ(boss->leftHandHome, home + Vec2(-288, -48));
    EXPECT_EQ(boss->rightHandHome, home + Vec2(288, -48));
    EXPECT_EQ(boss->headHome, home + Vec2(0, 60));
    ASSERT_NE(boss->firstFormSprite, nullptr);
    EXPECT_FALSE(boss->sprite->isVisible());
    for (AnguisPart* part : boss->parts()) {
        ASSERT_NE(part->sprite, nullptr);
        EXPECT_FALSE(part->sprite->isVisible());
        EXPECT_EQ(part->power, 5);
    }
    for (AnguisHand* hand : {static_cast<AnguisHand*>(boss->leftHand), static_cast<AnguisHand*>(boss->rightHand)}) {
        EXPECT_FALSE(hand->collider->enabled);
        EXPECT_FALSE(hand->triggerCollider->enabled);
        EXPECT_TRUE(hand->isType("Wall"));
    }
    EXPECT_TRUE(boss->rightHand->flipX);
    // Idling: each part moves about its home, never farther than its motions reach.
    float lowest = 0, leftmost = 0, rightmost = 0;
    for (int i = 0; i < 150; ++i) {
        step();
        lowest = std::min(lowest, boss->head->getPositionY() - boss->headHome.y);
        leftmost = std::min(leftmost, boss->leftHand->getPositionX() - boss->leftHandHome.x);
        rightmost = std::max(rightmost, boss->rightHand->getPositionX() - boss->rightHandHome.x);
    }
    EXPECT_NEAR(lowest, -12, 1);
    EXPECT_NEAR(leftmost, -8, 1);
    EXPECT_NEAR(rightmost, 8, 1);

    boss->head->stopAllActions();
    boss->head->setObjectPosition(boss->headHome + Vec2(30, -226));
    step();
    const Rect zone = boss->triggerCollider->getRect();
    EXPECT_FLOAT_EQ(zone.getMidX(), boss->headHome.x + 30);
    EXPECT_FLOAT_EQ(zone.getMidY(), boss->headHome.y - 226 + 56);
    EXPECT_FLOAT_EQ(zone.size.width, 36);
    EXPECT_FLOAT_EQ(zone.size.height, 64);
}

// Each switch of a hand sets one collider: its size, whether it is on and its offset.
TEST_F(AnguisFinalRunTest, TheHandSwitchesSetTheirColliders) {
    AnguisHand* hand = boss->leftHand;
    struct Case {
        const char* name;
        std::function<void()> flip;
        bool trigger;
        Size size;
        bool enabled;
        Vec2 offset;
    };
    for (const Case& k : {Case{"open zone on", [&] { hand->setOpenHandZone(true); }, true, Size(188, 216), true, Vec2(0, 0)},
                          Case{"open zone off", [&] { hand->setOpenHandZone(false); }, true, Size(188, 216), false, Vec2(0, 0)},
                          Case{"flat zone on", [&] { hand->setFlatHandZone(true); }, true, Size(310, 50), true, Vec2(0, -4)},
                          Case{"wall on", [&] { hand->setWallSolid(true); }, false, Size(50, 310), true, Vec2(4, 0)},
                          Case{"no wall", [&] { hand->disableSolid(); }, false, Size(188, 216), false, Vec2(0, 0)}}) {
        SCOPED_TRACE(k.name);
        k.flip();
        Collider* box = k.trigger ? hand->triggerCollider : hand->collider;
        EXPECT_FLOAT_EQ(box->getSize().x, k.size.width);
        EXPECT_FLOAT_EQ(box->getSize().y, k.size.height);
        EXPECT_EQ(box->enabled, k.enabled);
        EXPECT_EQ(box->getOffset(), k.offset);
    }
}

// The opening scene: she is held for 14 s, the final form shows at 7.8 s, and the first pattern
// comes at 14.8 s; the transformation's light is gone again.
TEST_F(AnguisFinalRunTest, TheOpeningSceneHoldsHerThenTheFirstPatternComes) {
    stepIn();
    // The event walks her in and hands over; the scene's time runs from the camera turning to him.
    ASSERT_TRUE(stepUntil([&] { return Camera2D::current->target == boss; }, 300));
    EXPECT_FALSE(run->player->controllable);
    int frame = 0;
    int shownAt = -1, freedAt = -1, firstAt = -1;
    while (frame < 1200 && firstAt < 0) {
        step();
        ++frame;
        if (shownAt < 0 && boss->sprite->isVisible()) shownAt = frame;
        if (freedAt < 0 && run->player->controllable) freedAt = frame;
        if (boss->lastPattern != 6) firstAt = frame;
    }
    EXPECT_NEAR(shownAt, 60 * 7.8, 3);
    EXPECT_NEAR(freedAt, 60 * 14.0, 3);
    EXPECT_NEAR(firstAt, 60 * 14.8, 3);
    EXPECT_EQ(boss->firstFormSprite->getOpacity(), 0);
    for (AnguisPart* part : boss->parts())
        EXPECT_TRUE(part->sprite->isVisible());
    EXPECT_FLOAT_EQ(boss->arena.size.width, 864);
}

// The chooser never repeats the last pattern, redraws a repeat, and takes any of the six first;
// while she is dead it waits and asks again every 4 s.
TEST_F(AnguisFinalRunTest, TheChooserNeverRepeatsAndWaitsWhileSheIsDead) {
    startFight();
    struct Case {
        int last;
        std::vector<int> draws;
        int chosen;
    };
    for (const Case& k : {Case{6, {3}, 3}, Case{6, {0}, 0}, Case{2, {2, 2, 5}, 5}, Case{5, {5, 1}, 1},
                          Case{0, {6, 12, 3}, 3}, Case{4, {4, 4, 4, 4, 0}, 0}}) {
        SCOPED_TRACE(k.last);
        holdBoss();
        boss->lastPattern = k.last;
        GameRandom::script(k.draws);
        boss->chooseNextPattern();
        GameRandom::clearScript();
        EXPECT_EQ(boss->lastPattern, k.chosen);
    }
    // A source that keeps repeating: past the redraw bound, the next pattern of the table.
    holdBoss();
    boss->lastPattern = 2;
    GameRandom::script(std::vector<int>(AnguisFinal::kMaxRedraws + 5, 2));
    boss->chooseNextPattern();
    GameRandom::clearScript();
    EXPECT_EQ(boss->lastPattern, 3);

    holdBoss();
    boss->lastPattern = 1;
    Interface::life = 0;
    boss->chooseNextPattern();
    EXPECT_EQ(boss->lastPattern, 1);
    step(60 * 8 + 10);
    EXPECT_EQ(boss->lastPattern, 1);
    // Alive again: the next try, 12 s after the first, chooses.
    Interface::life = 40;
    step(60 * 4 - 20);
    EXPECT_EQ(boss->lastPattern, 1);
    step(20);
    EXPECT_NE(boss->lastPattern, 1);
}

// Only her sword counts, once a second; six strikes kill whatever her sword, and the sixth leaves
// the boss open to nothing more. A reset within that second arms the head zone again.
TEST_F(AnguisFinalRunTest, StrikesCountOnlyFromHerSwordOncePerSecond) {
    startFight();
    PlayerObject* heroine = run->player;
    Collider* sword = heroine->getSwordCollider();
    ASSERT_NE(sword, nullptr);
    Collider* stranger = Collider::create(10, 10, "Sword", "Sword", boss->head);
    stranger->retain();
    touchHeadZone(stranger);
    touchHeadZone(heroine->triggerCollider);
    EXPECT_EQ(boss->life, 6);
    touchHeadZone(sword);
    EXPECT_EQ(boss->life, 5);
    EXPECT_FALSE(boss->vulnerable);
    step(30);
    touchHeadZone(sword);
    EXPECT_EQ(boss->life, 5);
    step(35);
    EXPECT_TRUE(boss->vulnerable);
    for (int life = 4; life >= 1; --life) {
        touchHeadZone(sword);
        EXPECT_EQ(boss->life, life);
        step(65);
    }
    touchHeadZone(sword);
    EXPECT_EQ(boss->life, 0);
    step(120);
    EXPECT_FALSE(boss->vulnerable);
    stranger->release();

    // The reset of the room in the second after a strike: the boss whole and open to strikes.
    boss->reset();
    EXPECT_EQ(boss->life, 6);
    touchHeadZone(sword);
    boss->reset();
    EXPECT_TRUE(boss->vulnerable);
}

// A reset in the middle of the quake: the white screen goes, the walls fall, the hands turn back,
// and nothing the pattern left on the parts calls for a next pattern.
TEST_F(AnguisFinalRunTest, AResetMidQuakeLeavesNoOverlayNoWallAndNoPattern) {
    startFight();
    holdBoss();
    boss->lastPattern = 0;
    GameRandom::script({5});
    boss->chooseNextPattern();
    GameRandom::clearScript();
    ASSERT_EQ(boss->lastPattern, 5);
    step(60 * 2);
    EXPECT_TRUE(boss->leftHand->collider->enabled);
    ASSERT_TRUE(stepUntil([&] { return boss->whiteScreenShown(); }, 60 * 12));
    step(60 * 2);
    // What the room's reset does to its boss (the arena, armed again, waits for her to come back).
    boss->reset();
    step(70);
    EXPECT_FALSE(boss->whiteScreenShown());
    EXPECT_EQ(LayersGesture::getLayer("WhiteBackground16", 16)->getChildrenCount(), 0);
    EXPECT_FALSE(boss->leftHand->collider->enabled);
    EXPECT_FALSE(boss->rightHand->collider->enabled);
    EXPECT_FLOAT_EQ(boss->leftHand->sprite->getRotation(), 0);
    EXPECT_FLOAT_EQ(boss->rightHand->sprite->getRotation(), 0);
    EXPECT_FALSE(Camera2D::current->shaking);
    EXPECT_TRUE(boss->vulnerable);
    boss->lastPattern = 5;
    step(60 * 25);
    EXPECT_EQ(boss->lastPattern, 5);
}

// A strike in the middle of the quake takes its white screen away with the pattern.
TEST_F(AnguisFinalRunTest, AStrikeMidQuakeTakesTheWhiteScreenAway) {
    startFight();
    holdBoss();
    boss->lastPattern = 0;
    GameRandom::script({5});
    boss->chooseNextPattern();
    GameRandom::clearScript();
    ASSERT_TRUE(stepUntil([&] { return boss->whiteScreenShown(); }, 60 * 12));
    touchHeadZone(run->player->getSwordCollider());
    EXPECT_EQ(boss->life, 5);
    step(70);
    EXPECT_EQ(LayersGesture::getLayer("WhiteBackground16", 16)->getChildrenCount(), 0);
    // The next pattern follows the hurt face.
    ASSERT_TRUE(stepUntil([&] { return boss->lastPattern != 5; }, 60 * 5));
}

// A missed slam throws 22 stones from the fist's bottom edge; the side rule counts draws, and the
// speeds keep their fractions.
TEST_F(AnguisFinalRunTest, AMissedSlamThrowsStonesWithRealSpeeds) {
    startFight();
    holdBoss();
    const int before = stones();
    // Six draws of the left side: from the sixth on every stone goes right, whatever is drawn.
    std::vector<int> draws;
    for (int k = 0; k < 22; ++k) {
        draws.push_back(k < 6 ? 0 : (k % 2));
        draws.push_back(3); // y in the strip
        draws.push_back(5); // x in the strip
        draws.push_back(60); // vertical speed
        draws.push_back(60); // horizontal speed
    }
    GameRandom::script(draws);
    boss->spawnSlamDebris(boss->leftHand);
    GameRandom::clearScript();
    std::vector<Projectile*> thrown;
    for (GameObject* object : GameObject::allObjects)
        if (auto* stone = dynamic_cast<Projectile*>(object)) thrown.push_back(stone);
    ASSERT_EQ(static_cast<int>(thrown.size()) - before, 22);
    thrown.erase(thrown.begin(), thrown.begin() + before);
    const float expectedX[3] = {60 / 100.0f + 0.4f, 60 / 100.0f + 1.4f, 60 / 100.0f + 0.4f};
    const float expectedY[3] = {60 / 60.0f + 3.5f, 60 / 60.0f + 6.0f, 60 / 60.0f + 2.0f};
    for (int k = 0; k < 22; ++k) {
        SCOPED_TRACE(k);
        const float d = k < 5 ? -1.0f : 1.0f;
        EXPECT_NEAR(thrown[k]->body->velocity.x, d * expectedX[k % 3], 1e-4f);
        EXPECT_NEAR(thrown[k]->body->velocity.y, expectedY[k % 3], 1e-4f);
    }
}

// The inward punches of both fists sweep the whole floor between the spots where they dropped: the
// way out is behind a fist. Running from 250 px off the body to the wall on her side as the fists
// rise, she is past the drop before it falls and out of reach of the punch that follows, on either
// side of the arena.
TEST_F(AnguisFinalRunTest, BehindEitherFistTheInwardPunchesMissHer) {
    startFight();
    PlayerObject* heroine = run->player;
    for (int side : {-1, 1}) {
        SCOPED_TRACE(side);
        holdBoss();
        heroine->setObjectPosition(Vec2(boss->getPositionX() + side * 250.0f, heroine->getPositionY()));
        heroine->body->velocity = Vec2::ZERO;
        heroine->syncPosition();
        step(20);
        ASSERT_TRUE(heroine->controllable);
        const int life = Interface::life;
        boss->lastPattern = 0;
        GameRandom::script({2, 0}); // the punches, both fists
        boss->chooseNextPattern();
        GameRandom::clearScript();
        ASSERT_EQ(boss->lastPattern, 2);
        const int key = side < 0 ? Key::LeftArrow : Key::RightArrow;
        press(key); // the first tap of the run; the hold is the second
        hold(key);
        step(60 * 5); // both drops, the punches to the middle and the slams there, by 4.8 s
        release(key);
        EXPECT_EQ(Interface::life, life);
        // The fists met in the middle, overlapping by 20 px.
        const float width = boss->leftHand->sprite->getContentSize().width;
        EXPECT_NEAR(boss->rightHand->getPositionX() - boss->leftHand->getPositionX(), width - 20, 1.0f);
    }
}

// The patrol's redraw ends in any arena: in one too narrow for a spot 150 px away it takes the end
// of its zone farther from the hand.
TEST_F(AnguisFinalRunTest, ThePatrolRedrawEndsInANarrowArena) {
    startFight();
    holdBoss();
    boss->arena = Rect(100, 24, 300, 360);
    GameRandom::script(std::vector<int>(AnguisFinal::kMaxRedraws + 2, 0));
    const float spot = boss->patrolCandidate(140, 112, false);
    GameRandom::clearScript();
    EXPECT_FLOAT_EQ(spot, 100 + 28 + 91);
    boss->arena = Rect(100, 24, 100, 360);
    EXPECT_FLOAT_EQ(boss->patrolCandidate(128, 112, true), 200 - 28);
    // Every other draw over the arena keeps to a range of at least one, even in a tiny one: the
    // explosions fall on its corner and the patrol keeps to its zone's start.
    boss->arena = Rect(100, 24, 40, 40);
    boss->spawnRandomExplosion();
    boss->attackQuake();
    boss->attackHandPatrol();
    step(60 * 2);
}

// In the narrowest arena the patterns allow, each of the six patterns, started by the chooser, comes
// to its next choice within a bounded number of frames.
TEST_F(AnguisFinalRunTest, EveryPatternEndsInTheNarrowestArena) {
    startFight();
    boss->arena = Rect(boss->getPositionX() - 358, 24, 716, 360);
    for (int pattern = 0; pattern < 6; ++pattern) {
        SCOPED_TRACE(pattern);
        holdBoss();
        boss->lastPattern = (pattern + 1) % 6;
        GameRandom::script({pattern});
        boss->chooseNextPattern();
        GameRandom::clearScript();
        ASSERT_EQ(boss->lastPattern, pattern);
        EXPECT_TRUE(stepUntil(
            [&] {
                keepHerAlive();
                return boss->lastPattern != pattern;
            },
            60 * 40));
    }
}

// The sixth strike: the death show runs, she is held in the cut-scene and then lifted into the
// light, and the run goes on to Eden 22.7 s after the show began, whatever she does.
TEST_F(AnguisFinalRunTest, TheDeathShowEndsInEden) {
    startFight();
    holdBoss();
    boss->life = 1;
    touchHeadZone(run->player->getSwordCollider());
    EXPECT_EQ(boss->life, 0);
    const float hurt = boss->duration(AnguisFaceHurt);
    EXPECT_NEAR(hurt, 10 * 0.04f, 1e-4f);
    const int showStart = static_cast<int>(std::lround((hurt + hurt / 2) * 60));
    step(showStart + 2);
    EXPECT_TRUE(run->player->inCutscene);
    EXPECT_FALSE(boss->triggerCollider->enabled);
    // Dead at the end of the blast, 11.7 s in; the lights at 12.7 s and the lift at 15.2 s.
    ASSERT_TRUE(stepUntil([&] { return boss->bossDead; }, 60 * 12));
    EXPECT_FALSE(run->player->controllable);
    step(60 * 3 + 40);
    EXPECT_FALSE(run->player->collider->enabled);
    const float y = run->player->getPositionY();
    step(60);
    EXPECT_GT(run->player->getPositionY(), y + 10);
    ASSERT_TRUE(stepUntil([&] { return run->currentMapName() == "eden.plist" || run->currentMapName() == "eden"; },
                          60 * 12));
}

// The first form's sheets are shared with the capture scene: the boss going out of play gives its
// hold back and leaves another user's frames in place.
TEST_F(AnguisFinalRunTest, TheFirstFormSheetsAreGivenBackNotFreed) {
    EXPECT_EQ(SharedSheets::users("anguis_1"), 1);
    SharedSheets::take("anguis.dat", {"anguis_1", "anguis_2", "anguis_5"});
    boss->deactivate();
    EXPECT_EQ(SharedSheets::users("anguis_1"), 1);
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("anguis_stand_0000.png"), nullptr);
    boss->activate();
    EXPECT_EQ(SharedSheets::users("anguis_1"), 2);
    EXPECT_NE(boss->firstFormSprite, nullptr);
    for (AnguisPart* part : boss->parts())
        EXPECT_NE(part->sprite, nullptr);
    SharedSheets::giveBack({"anguis_1", "anguis_2", "anguis_5"});
}

} // namespace
