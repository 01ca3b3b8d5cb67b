// Game objects: ids from the counter and from maps, the registry and who keeps an object alive,
// the per-frame update with the registry changing during a frame, pause, activation and destruction.
#include "actors/ActorFixture.h"

#include <algorithm>

// Checks GameObject through probe objects that count their updates, offer a hook inside update and
// add to a shared count when freed. The tests lean on two static pieces of state: the id counter
// and the allObjects registry, which holds a reference to each listed object. The usual path is
// create or createWithData, some frames or an endFrame, then destroyObject. An object that is
// still listed needs a release after that call, while a deactivated one goes by itself at the end
// of the frame.
USING_NS_CC;

namespace {

// Counts entries instead of looking for one, so an object listed twice gives 2 and fails the
// checks for 1.
int listedCount(GameObject* object) {
    return static_cast<int>(std::count(GameObject::allObjects.begin(), GameObject::allObjects.end(), object));
}

using GameObjectTest = ActorFixture;

TEST_F(GameObjectTest, CodeObjectsTakeCounterIdsAndMapObjectsTheirOwn) {
    // The counter is static, so ids are expected relative to its present value, not as fixed
    // numbers.
    const int first = GameObject::nextId;
    EXPECT_GE(first, GameObject::kFirstCodeId);
    EXPECT_EQ(ProbeObject::create()->id, first);
    EXPECT_EQ(ProbeObject::create()->id, first + 1);

    ValueMap door{{"ID", Value(12)}, {"ZDepth", Value(4)}, {"Position", Value("{10.5,3.49}")}};
    ProbeObject* fromMap = ProbeObject::createWithData(door);
    EXPECT_EQ(fromMap->id, 12);
    EXPECT_EQ(fromMap->zDepth, 4);
    // Loading keeps the fractions of the map's position; only syncPosition rounds them.
    EXPECT_EQ(fromMap->getObjectPosition(), Vec2(10.5f, 3.49f));
    EXPECT_EQ(fromMap->data.at("ID").asInt(), 12);
    EXPECT_EQ(door.size(), 3u);

    // A map without an ID gives id 0. The map must also stay empty, which catches a lookup that
    // inserts the missing key, as operator[] would.
    ValueMap bare;
    EXPECT_EQ(ProbeObject::createWithData(bare)->id, 0);
    EXPECT_TRUE(bare.empty());
}

TEST_F(GameObjectTest, CounterStepsOverIdsThatMapObjectsCarry) {
    const int next = GameObject::nextId;
    ValueMap big{{"ID", Value(next + 1)}};
    // Making the map object uses up one counter id of its own before it takes the map's.
    EXPECT_EQ(ProbeObject::createWithData(big)->id, next + 1);
    // The counter now stands on the very id the map object carries, so the next create has to step
    // over it. With next = 100 the map object holds 101 and the code object gets 102.
    EXPECT_EQ(GameObject::nextId, next + 1);
    EXPECT_EQ(ProbeObject::create()->id, next + 2);

    // A map id the counter has not reached yet is never handed out later.
    ValueMap ahead{{"ID", Value(next + 4)}};
    // Continuing with next = 100: this object uses up 103 and then carries 104, so the two code
    // objects after it get 105 and 106.
    ProbeObject::createWithData(ahead);
    EXPECT_EQ(ProbeObject::create()->id, next + 5);
    EXPECT_EQ(ProbeObject::create()->id, next + 6);
}

TEST_F(GameObjectTest, FlipsAndRotationAreReadOnlyWhenPresent) {
    // FlipY comes as the string "1" and must still read as true, like a real boolean.
    ValueMap turned{{"FlipX", Value(true)}, {"FlipY", Value("1")}, {"Rotation", Value(90)}};
    ProbeObject* object = ProbeObject::createWithData(turned);
    EXPECT_TRUE(object->flipX);
    EXPECT_TRUE(object->flipY);
    EXPECT_EQ(object->getRotation(), 90.0f);

    ValueMap plain{{"ID", Value(3)}};
    object = ProbeObject::createWithData(plain);
    EXPECT_FALSE(object->flipX);
    EXPECT_FALSE(object->flipY);
    EXPECT_EQ(object->rotationAngle, 0);
    // Whole degrees are kept and the fraction is cut, not rounded: 45.9 reads back as 45.
    object->setRotation(45.9f);
    EXPECT_EQ(object->getRotation(), 45.0f);
    // The qualified call reads the rotation of the cocos2d-x node itself, which stays 0 because
    // the object keeps its angle apart from it.
    EXPECT_EQ(object->Node::getRotation(), 0.0f);
}

TEST_F(GameObjectTest, RegistryKeepsListedObjectsAliveAndTheRemoverReleases) {
    ProbeObject* object = ProbeObject::create();
    EXPECT_EQ(listedCount(object), 1);
    endFrame();
    EXPECT_EQ(ProbeObject::freed, 0);
    // The reference from create has gone with the end of the frame, so the single one left belongs
    // to the registry.
    EXPECT_EQ(object->getReferenceCount(), 1u);

    // The map's deferred removal: destroy, then drop the registry's reference.
    object->markedForRemoval = true;
    object->destroyObject();
    // The object must be off the list before the release below, or the registry would hold a
    // pointer to freed memory.
    EXPECT_EQ(listedCount(object), 0);
    EXPECT_TRUE(object->destroyed);
    object->release();
    endFrame();
    EXPECT_EQ(ProbeObject::freed, 1);
}

TEST_F(GameObjectTest, DeactivatedObjectLivesUntilItsRoomDestroysIt) {
    ProbeObject* object = probeWithSprite();
    Sprite* sprite = object->getSprite();
    // This extra reference keeps the sprite readable after its object is freed, and it is the one
    // counted at the end of the test.
    sprite->retain();
    endFrame();

    object->deactivate();
    endFrame();
    EXPECT_EQ(ProbeObject::freed, 0);
    EXPECT_EQ(listedCount(object), 0);
    EXPECT_EQ(sprite->getParent(), nullptr);

    // The second call must change nothing: a repeated activation would otherwise list the object
    // twice or add a reference that nobody gives back.
    object->activate();
    object->activate();
    EXPECT_EQ(listedCount(object), 1);
    EXPECT_NE(sprite->getParent(), nullptr);
    EXPECT_EQ(object->getReferenceCount(), 1u);

    // Leaving the room again, then the map's unload destroys the room's objects.
    object->deactivate();
    // No release follows here, unlike for a listed object. The object lives on until the frame
    // ends, so the second destroyObject still meets a live object and must not give up a reference
    // again.
    object->destroyObject();
    object->destroyObject();
    EXPECT_EQ(ProbeObject::freed, 0);
    endFrame();
    EXPECT_EQ(ProbeObject::freed, 1);
    // What it held went with it.
    EXPECT_EQ(sprite->getReferenceCount(), 1u);
    sprite->release();
}

TEST_F(GameObjectTest, FreedObjectLetsGoOfItsSpriteAndAnimations) {
    ProbeObject* object = probeWithSprite();
    Animation* run = buildAnimation("hero_run", "playerSpriteSheet");
    object->addAnimation(run, "run");
    object->playAnimation("run", 10.0f, true, false);
    // Fetched now because the object cannot be asked for its sprite's parent once it is freed.
    Node* batch = object->getSprite()->getParent();
    ASSERT_NE(batch, nullptr);

    object->destroyObject();
    object->release();
    endFrame();
    EXPECT_EQ(ProbeObject::freed, 1);
    EXPECT_EQ(batch->getChildrenCount(), 0);
    // Only the animation cache still holds it.
    EXPECT_EQ(run->getReferenceCount(), 1u);
}

TEST_F(GameObjectTest, UpdatesRunEveryFrameAndTheRegistryMayChangeDuringOne) {
    ProbeObject* first = ProbeObject::create();
    ProbeObject* doomed = ProbeObject::create();
    ProbeObject* made = nullptr;
    // The hook runs inside the first object's own update, so the registry loses one entry and
    // gains another while the frame is still going through it.
    first->onUpdate = [&] {
        // A set pointer means the hook has already run. Without this check the next frame would
        // destroy and release the doomed object again after it was freed.
        if (made) return;
        // The map's way of removing an object, and a new object, both in the middle of a frame.
        doomed->destroyObject();
        doomed->release();
        made = ProbeObject::create();
    };

    director()->runFrames(1, kFrame);
    EXPECT_EQ(first->updates, 1);
    ASSERT_NE(made, nullptr);
    // An object made during a frame waits for the next one, so after two more frames it has 2
    // updates against 3 for the first object.
    EXPECT_EQ(made->updates, 0);
    EXPECT_EQ(ProbeObject::freed, 1);
    // Comparing the whole vector also checks that creation order is kept and that the removed
    // object leaves no gap.
    EXPECT_EQ(GameObject::allObjects, (std::vector<GameObject*>{first, made}));

    director()->runFrames(2, kFrame);
    EXPECT_EQ(first->updates, 3);
    EXPECT_EQ(made->updates, 2);
}

TEST_F(GameObjectTest, UpdateMovesTheSpriteWithTheObjectUnlessAutoSyncIsOff) {
    ProbeObject* object = probeWithSprite();
    object->setSpriteOffset(4, 2);
    object->setObjectPosition(Vec2(10, 20));
    director()->runFrames(1, kFrame);
    EXPECT_EQ(object->getSprite()->getPosition(), Vec2(14, 22));

    // With autoSync off the object still moves to (50, 50), but its sprite stays at the place of
    // the last synced frame.
    object->autoSync = false;
    object->setObjectPosition(Vec2(50, 50));
    director()->runFrames(1, kFrame);
    EXPECT_EQ(object->getSprite()->getPosition(), Vec2(14, 22));
}

TEST_F(GameObjectTest, SyncPositionMirrorsTheOffsetRoundsAndRemembersThePlace) {
    ValueMap placed{{"Position", Value("{10.5,3.49}")}, {"FlipX", Value(true)}};
    ProbeObject* object = ProbeObject::createWithData(placed);
    object->zDepth = 6;
    object->setSpriteSheet(true, "playerSpriteSheet6", "playerSpriteSheet");
    object->setSprite(Sprite::createWithSpriteFrameName("hero_run_0000.png"));
    object->setSpriteOffset(4, 2);

    // The sprite is placed from the unrounded position, with the x offset mirrored by the flip:
    // 10.5 - 4 = 6.5 and 3.49 + 2 = 5.49. The object's own position ends up rounded to (11, 3) and
    // is remembered as the initial one.
    object->syncPosition();
    EXPECT_EQ(object->getObjectPosition(), Vec2(11, 3));
    EXPECT_EQ(object->getInitialPosition(), Vec2(11, 3));
    EXPECT_EQ(object->getSprite()->getPosition(), Vec2(10.5f - 4, 3.49f + 2));
    EXPECT_TRUE(object->getSprite()->isFlippedX());
    EXPECT_EQ(object->objectSize, Size(SheetFixture::kFrameSide, SheetFixture::kFrameSide));

    // The per-frame update starts from the rounded position and adds the offset unmirrored: 11 + 4
    // = 15 and 3 + 2 = 5.
    director()->runFrames(1, kFrame);
    EXPECT_EQ(object->getSprite()->getPosition(), Vec2(15, 5));

    object->setObjectPosition(Vec2(100, 100));
    // The sprite is back in place right after reset, without waiting for a frame.
    object->reset();
    EXPECT_EQ(object->getObjectPosition(), Vec2(11, 3));
    EXPECT_EQ(object->getSprite()->getPosition(), Vec2(15, 5));
}

TEST_F(GameObjectTest, MoveByRoundsToTwoDecimals) {
    const struct {
        float dx;
        float expected;
    } cases[] = {{0.333f, 1.33f}, {0.25f, 1.25f}, {-0.004f, 1.0f}};
    for (const auto& c : cases) {
        // A new object for each case keeps one rounding from feeding the next. The last case gives
        // 1 - 0.004 = 0.996, which rounds back to 1.
        ProbeObject* object = ProbeObject::create();
        object->setObjectPosition(Vec2(1, 0));
        object->moveBy(Vec2(c.dx, 0));
        EXPECT_FLOAT_EQ(object->getObjectPosition().x, c.expected) << c.dx;
    }
}

TEST_F(GameObjectTest, PauseKeepsTheFirstSnapshotAndResumeNeedsAPause) {
    ProbeObject* object = probeWithSprite();
    director()->runFrames(1, kFrame);
    object->resumeObject();
    EXPECT_FALSE(object->paused);

    // The first pause remembers a visible sprite. The sprite is then hidden and paused again; if
    // the second pause took a new snapshot, resuming would leave the sprite hidden.
    object->pauseObject();
    object->getSprite()->setVisible(false);
    object->pauseObject();
    EXPECT_TRUE(object->paused);
    EXPECT_FALSE(object->getSprite()->isVisible());
    director()->runFrames(2, kFrame);
    EXPECT_EQ(object->updates, 1);

    object->resumeObject();
    EXPECT_FALSE(object->paused);
    EXPECT_TRUE(object->getSprite()->isVisible());
    director()->runFrames(1, kFrame);
    EXPECT_EQ(object->updates, 2);
}

TEST_F(GameObjectTest, DeactivatingAPausedObjectRestoresItFirst) {
    ProbeObject* object = probeWithSprite();
    object->pauseObject();
    object->getSprite()->setVisible(false);
    // Deactivation ends the pause and restores the sprite, yet the object must not start updating:
    // two frames later its count is still 0.
    object->deactivate();
    EXPECT_FALSE(object->paused);
    EXPECT_TRUE(object->getSprite()->isVisible());
    director()->runFrames(2, kFrame);
    EXPECT_EQ(object->updates, 0);

    object->activate();
    EXPECT_EQ(listedCount(object), 1);
    director()->runFrames(1, kFrame);
    EXPECT_EQ(object->updates, 1);
}

TEST_F(GameObjectTest, DisabledObjectIgnoresActivationAndPausing) {
    ProbeObject* object = ProbeObject::create();
    object->deactivate();
    object->disabled = true;
    object->activate();
    EXPECT_EQ(listedCount(object), 0);
    object->pauseObject();
    EXPECT_FALSE(object->paused);
    // The object is off the registry and cannot be activated, so the test has to let go of it
    // itself.
    object->destroyObject();
}

TEST_F(GameObjectTest, VisibilityFollowsTheParentAndReachesTheSprite) {
    // The sprite hangs under a batch node and not under the object, so hiding the object has to be
    // passed on to it explicitly.
    ProbeObject* object = probeWithSprite();
    object->setVisible(false);
    EXPECT_FALSE(object->getSprite()->isVisible());
    object->setVisible(true);

    Node* holder = Node::create();
    holder->addChild(object);
    holder->setVisible(false);
    // The object's own flag is still true; its isVisible also takes the parent into account, which
    // the plain cocos2d-x one does not.
    EXPECT_FALSE(object->isVisible());
    holder->setVisible(true);
    EXPECT_TRUE(object->isVisible());

    object->setObjectPosition(Vec2(5, 5));
    EXPECT_EQ(object->parentOffset, Vec2(5, 5));
    holder->removeChild(object, false);
}

} // namespace
