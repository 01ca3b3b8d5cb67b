// The heroine at doors, chests and in scripted walks: the walk to a spot, Up at a door with its
// lock's items, going out through a door to the run's hook, exits taken on contact, the arrival
// through the door at the other end, and the opening of a chest with its content held up.
#include "player/PlayerObject.h"

#include "audio/AudioStrut.h"
#include "core/GameRandom.h"
#include "core/ItemKinds.h"
#include "effects/LayersGesture.h"
#include "effects/SpriteBatchShader.h"
#include "effects/StarSparkle.h"
#include "objects/Container.h"
#include "player/PlayerConstants.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "ui/Interface.h"
#include "world/Camera2D.h"
#include "world/GameMap.h"
#include "world/GameRoom.h"

#include <algorithm>
#include <cmath>
#include <memory>

USING_NS_CC;

namespace {

constexpr float kDoorSideStep = 24.0f;

using LockItem = PlayerObject::LockItem;
// In the order the heroine tries them.
const LockItem kLockItems[] = {
    {KeyLock, ItemKey, 0, 1, 1},         {LavaKeyLock, ItemQuest, 7, 1, 1},   {TokenLock, ItemCollection, 4, 5, 5},
    {FireflyLock, ItemFirefly, 0, 50, 50}, {BlueOrbLock, ItemOrb, 0, 1, 0},   {GreenOrbLock, ItemOrb, 1, 1, 0},
    {RedOrbLock, ItemOrb, 2, 1, 0},       {YellowOrbLock, ItemOrb, 3, 1, 0},
};

bool holdsAllEggs() {
    for (int i = 0; i < 4; ++i)
        if (Interface::itemCount(ItemEgg, i) < 1) return false;
    return true;
}

} // namespace

void PlayerObject::doorStand(float fps) {
    playAnimationNamed("player_stand", fps, true);
}

void PlayerObject::walkTo(const std::function<void()>& onArrive, Vec2 target) {
    stop();
    controllable = false;
    if (triggerCollider) triggerCollider->setEnabled(false);
    walkTarget = target;
    inCutscene = true;
    walkingTo = true;
    onWalkArrived = onArrive;
    walkEndKnown = false;
    walkNearest = std::fabs(getPosition().x - target.x);
    walkMarkY = getPosition().y;
    walkStalled = 0;
}

void PlayerObject::stepScriptedWalk(float dt) {
    const bool onGround = grounded();
    // Where she stands, the floor tells how far the walk can take her; after a fall or a blow she
    // stands elsewhere, and it is read again.
    if (!onGround) walkEndKnown = false;
    if (onGround && !walkEndKnown) {
        walkEndX = walkReach(walkTarget.x);
        walkEndKnown = true;
        walkNearest = std::fabs(getPosition().x - walkEndX);
    }
    const float end = walkEndKnown ? walkEndX : walkTarget.x;
    // A long frame carries her farther than one at 60 a second: she arrives when this frame's
    // step would take her there, not past it and back for ever.
    const float reach = body->maxVelocity.x * std::max(1.0f, dt * 60);
    if (onGround && reach >= std::fabs(getPosition().x - end)) {
        setObjectPosition(Vec2(end, getPosition().y));
        endScriptedWalk();
        return;
    }
    // Stopped (a wall, a block, a character, held on a rope): she comes no nearer the end than she
    // has been, nor rises or falls; the walk ends where she stands a moment later, and the scene
    // goes on from there. Swinging to and fro about the end is no nearer either.
    const Vec2 at = getPosition();
    const float distance = std::fabs(at.x - end);
    if (walkNearest - distance >= kWalkGain || std::fabs(at.y - walkMarkY) >= kWalkGain) {
        walkNearest = distance;
        walkMarkY = at.y;
        walkStalled = 0;
    } else if ((walkStalled += dt) >= kWalkStopTime) {
        endScriptedWalk();
        return;
    }
    if (!onGround) {
        body->direction.x = 0;
        body->velocity.x = 0;
        return;
    }
    if (end > getPosition().x) facing = 1;
    else if (end < getPosition().x) facing = -1;
    setFlipX(facing == -1);
    body->direction.x = facing * 2.0f;
    playAnimationNamed("player_marche", 20, true);
}

void PlayerObject::endScriptedWalk() {
    body->direction.x = 0;
    body->velocity.x = 0;
    walkingTo = false;
    playAnimationNamed("player_stand", 20, true);
    // The callback may start another walk: take it out first.
    std::function<void()> arrived = onWalkArrived;
    if (arrived) arrived();
}

float PlayerObject::walkReach(float x) const {
    GameRoom* room = GameRoom::currentRoom();
    const float from = getPosition().x;
    if (!room || !collider || x == from) return x;
    // Measured a little above her feet: the floor she stands on holds her, and a block that rises
    // from it is in her way.
    constexpr float kLift = 2;
    constexpr float kStanding = 2;
    const Rect box = collider->getRect();
    Rect probe = box;
    probe.origin.y += kLift;
    probe.size.height -= kLift;
    const GameRoom::Footing under = room->footing(probe);
    // On what the room's pieces do not hold (a block, a platform), the physics alone stops her.
    if (under.kind != GameRoom::Footing::Floor || std::fabs(under.top - box.getMinY()) > kStanding) return x;
    const float direction = x > from ? 1.0f : -1.0f;
    const float span = std::fabs(x - from);
    float feet = under.top;
    float walked = 0;
    while (walked < span) {
        const float next = std::min(walked + 1.0f, span);
        probe.origin.x = box.origin.x + direction * next;
        probe.origin.y = feet + kLift;
        // Her whole body past the edge of her floor, over a pit, an exit or a drop she would land
        // hard from: she stops at the edge.
        const GameRoom::Footing ahead = room->footing(probe);
        if (ahead.kind != GameRoom::Footing::Floor || feet - ahead.top >= hardLandingHeight) break;
        // Her front inside a block: the face of a wall or of a step too high to walk up.
        const float front = direction > 0 ? probe.getMaxX() : probe.getMinX();
        if (room->footing(Rect(front - 0.5f, probe.getMinY(), 1, probe.size.height)).kind ==
            GameRoom::Footing::InsideBlock)
            break;
        feet = ahead.top;
        walked = next;
    }
    return from + direction * walked;
}

void PlayerObject::useTouchedDoor() {
    MapTP* door = touchedDoor;
    if (!doorTouched || !door) return;
    // Where she touches another place that answers Up as well, her Up may be that one's.
    if (upTarget() != door) return;
    if (!door->locked || takeLockItems(door->lockKind)) enterDoor();
}

const PlayerObject::LockItem* PlayerObject::lockItemFor(int lockKind) {
    for (const LockItem& lock : kLockItems)
        if (lock.lockKind == lockKind) return &lock;
    return nullptr;
}

bool PlayerObject::holdsLockItems(int lockKind) {
    const LockItem* lock = lockItemFor(lockKind);
    // Runes, seals and eggs open by other means.
    return lock && Interface::itemCount(lock->category, lock->index) >= lock->needed;
}

bool PlayerObject::takeLockItems(int lockKind) {
    if (!holdsLockItems(lockKind)) return false;
    const LockItem* lock = lockItemFor(lockKind);
    if (lock->spent > 0) Interface::removeItem(lock->category, lock->index, lock->spent);
    return true;
}

// --- what her Up answers ------------------------------------------------------------------------------

namespace {

// Two rectangles share more than an edge: what the physics counts as a contact.
bool shareArea(const Rect& a, const Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

} // namespace

bool PlayerObject::upAnswers(const UpPlace* place) const {
    Collider* area = place ? place->upArea() : nullptr;
    if (!area || !area->enabled || !place->answersUpNow() || !collider) return false;
    // Standing in the door or at the chest, not on a floor below their foot.
    const bool feetIn = collider->getRect().getMinY() + 4 > area->getRect().getMinY();
    if (auto* door = dynamic_cast<const MapTP*>(place))
        return doorTouched && touchedDoor == door && feetIn && (!door->locked || holdsLockItems(door->lockKind));
    if (auto* chest = dynamic_cast<const Container*>(place))
        return containerTouched && touchedContainer == chest && feetIn;
    const Collider* mine = place->measuresHerBody() ? collider : triggerCollider;
    return mine && mine->enabled && shareArea(mine->getRect(), area->getRect());
}

UpPlace* PlayerObject::upTarget() const {
    if (!triggerCollider) return nullptr;
    const float middle = triggerCollider->getRect().getMidX();
    UpPlace* target = nullptr;
    float nearest = 0;
    bool targetIsDoor = false;
    for (GameObject* object : allObjects) {
        auto* place = dynamic_cast<UpPlace*>(object);
        if (!place || !upAnswers(place)) continue;
        const float distance = std::fabs(place->upArea()->getRect().getMidX() - middle);
        const bool door = dynamic_cast<MapTP*>(place) != nullptr;
        if (target && (distance > nearest || (distance == nearest && (targetIsDoor || !door)))) continue;
        target = place;
        nearest = distance;
        targetIsDoor = door;
    }
    return target;
}

bool PlayerObject::upGoesTo(const UpPlace* place) const {
    return upAnswers(place) && upTarget() == place;
}

void PlayerObject::withdrawOffersElsewhere() {
    // Where her Up goes nowhere, a prompt may fade out as she leaves its place: Up takes nothing else.
    const UpPlace* target = upTarget();
    if (!target) return;
    for (GameObject* object : allObjects) {
        auto* place = dynamic_cast<UpPlace*>(object);
        if (place && place != target) place->upGoesElsewhere();
    }
}

void PlayerObject::enterDoor() {
    MapTP* door = touchedDoor;
    if (!door) return;
    passingDoor = true;
    Vec2 target = door->getPosition();
    if (door->outDirection == OutRight) target.x += kDoorSideStep;
    if (door->outDirection == OutLeft) target.x -= kDoorSideStep;
    if (door->needsAction == 1) {
        if (!door->locked && door->opened) {
            walkTo([this] { continueDoorEntry(); }, target);
        } else {
            // She goes in once the door has answered and she stands at it, whichever comes last:
            // a door that answers at once must not start her going-in before her walk, whose
            // arrival would cancel it.
            auto waiting = std::make_shared<int>(2);
            auto joined = [this, waiting] {
                if (--*waiting == 0) continueDoorEntry();
            };
            door->enter(joined);
            walkTo(joined, target);
        }
        return;
    }
    walkTo([this] { enterTouchedDoor(); }, target);
}

void PlayerObject::continueDoorEntry() {
    MapTP* door = touchedDoor;
    if (!door) return;
    if (!door->opened) {
        door->open([this] { continueDoorEntry(); });
        return;
    }
    if (currentAnimationIs("player_in")) {
        enterTouchedDoor();
        return;
    }
    auto found = animations.find("player_in");
    if (found == animations.end() || !found->second || !sprite) {
        enterTouchedDoor();
        return;
    }
    setAnimation(found->second, 25, false);
    const float duration = found->second->getDuration();
    Action* entering = Sequence::create(currentAnimate, CallFunc::create([this] { continueDoorEntry(); }), nullptr);
    entering->setTag(kAnimationActionTag);
    sprite->runAction(entering);
    sprite->runAction(Sequence::create(DelayTime::create(duration / 2), FadeOut::create(duration / 2), nullptr));
}

void PlayerObject::roomLeft() {
    touchedDoor = nullptr;
    doorTouched = false;
    refusedDoor = nullptr;
    touchedContainer = nullptr;
    containerTouched = false;
    // Her respawn point stays where it was, now read on its own.
    if (respawnAnchor) respawnPoint += respawnAnchor->getPosition();
    respawnAnchor = nullptr;
    // The blocks, ropes and walls she touched stay behind, and no contact with them will ever end:
    // she lets go of them now, while they still stand. A rope let go of here drops her at her next
    // step.
    if (pushing) setPushing(false, nullptr);
    pushedCollider = nullptr;
    oneWayBlock = nullptr;
    ropeInReach = ropeCollider = nullptr;
    endWallCling();
    // A scripted walk ends with its room: its arrival would call on the room's objects.
    walkingTo = false;
    onWalkArrived = nullptr;
    // The view follows her again, within the next room's own limits: whatever else held it (a boss,
    // a cut-scene's focus) and the area it framed were the room's.
    if (camera && camera->target && camera->target != this) camera->setTarget(this);
    if (camera) camera->setSecondaryBoundsMode(false);
}

void PlayerObject::enterTouchedDoor() {
    MapTP* door = touchedDoor;
    doorTouched = false;
    touchedDoor = nullptr;
    // The run binds the hook when it makes her; a heroine without one stays in her room.
    if (onDoorTouched) onDoorTouched(door);
    else log("heroine: no door hook bound, the door leads nowhere");
    Interface::hide();
    if (Interface::instance) Interface::instance->hideItemBox(ItemPurse, 0);
}

void PlayerObject::checkAutomaticDoors() {
    MapTP* door = touchedDoor;
    if (!doorTouched || !door) return;
    if (grounded() && door->needsAction == 0) {
        if (!door->locked && !inCutscene) enterDoor();
        return;
    }
    if (door->needsAction == 0 && door->outDirection == OutDown && !grounded()) {
        enterDoor();
        inCutscene = true;
        door->enter([this] { enterTouchedDoor(); });
        return;
    }
    if (!inCutscene && controllable && grounded() && door->lockKind == EggLock && door->locked && holdsAllEggs())
        walkTo([door] { door->enter(nullptr); }, Vec2(door->getPosition().x, getPosition().y));
}

void PlayerObject::arriveThroughDoor(MapTP* door) {
    if (!door) return;
    stop();
    controllable = false;
    passingDoor = true;
    // Held in the scene until the arrival ends, also when the run sent her without a walk to a door.
    inCutscene = true;
    // On the door as every way measures her on it; a door made without map data leaves her where
    // the way set her.
    Vec2 onDoor;
    if (GameMap::landingOn(door->data, &onDoor, objectSize.height)) setObjectPosition(onDoor);
    if (camera) camera->position = getPosition();
    touchedDoor = door;
    if (LayersGesture::current) LayersGesture::current->setPosition(LayersGesture::current->getPosition() + Vec2(0, 1));
    if (door->needsAction == 0) {
        if (sprite) sprite->setOpacity(255);
    }
    if (door->needsAction == 1) {
        body->setActive(false);
        auto found = animations.find("player_out");
        if (found == animations.end() || !found->second || !sprite) {
            continueDoorArrival(door);
            return;
        }
        found->second->setDelayPerUnit(0.04f);
        if (!currentAnimationIs("player_out")) setAnimation(found->second, 25, false);
        const float duration = found->second->getDuration();
        Action* leaving = Sequence::create(currentAnimate, CallFunc::create([this, door] { continueDoorArrival(door); }), nullptr);
        leaving->setTag(kAnimationActionTag);
        sprite->runAction(leaving);
        sprite->setOpacity(0);
        sprite->runAction(FadeIn::create(duration / 2));
        return;
    }
    body->setActive(true);
    switch (door->outDirection) {
    case OutDown:
        finishDoorArrival();
        break;
    case OutRight:
        walkTo([this] { finishDoorArrival(); }, getPosition() + Vec2(-kDoorSideStep, 0));
        break;
    case OutLeft:
        walkTo([this] { finishDoorArrival(); }, getPosition() + Vec2(kDoorSideStep, 0));
        break;
    default:
        walkTo([this] { finishDoorArrival(); }, getPosition());
        break;
    }
}

void PlayerObject::continueDoorArrival(MapTP* door) {
    if (door->isType("DoorOpened")) {
        finishDoorArrival();
        return;
    }
    if (!door->opened) {
        body->setActive(true);
        runAction(Sequence::create(DelayTime::create(0.02f), CallFunc::create([this] { finishDoorArrival(); }), nullptr));
        return;
    }
    playAnimationNamed("player_stand", 20, true);
    door->close([this, door] { continueDoorArrival(door); });
}

void PlayerObject::stayAtRefusedDoor(MapTP* door) {
    refusedDoor = door;
    touchedDoor = nullptr;
    doorTouched = false;
    letGoOfScene();
}

void PlayerObject::letGoOfScene() {
    walkingTo = false;
    onWalkArrived = nullptr;
    // Her going-in faded her out; the teleporter's lift or a carried fall took her weight and her
    // solid box.
    if (sprite) {
        sprite->stopAllActions();
        sprite->setOpacity(255);
        sprite->setVisible(true);
    }
    if (collider) collider->setEnabled(true);
    body->gravity = true;
    body->setMaxVelocityY(maxFallSpeed);
    stop();
    finishDoorArrival();
}

void PlayerObject::finishDoorArrival() {
    body->setActive(true);
    passingDoor = false;
    inCutscene = false;
    controllable = true;
    if (triggerCollider) triggerCollider->setEnabled(true);
    stopAnimation();
    playAnimationNamed("player_stand", 20, true);
}

// --- chests -----------------------------------------------------------------------------------------------

namespace {

Container* chestOf(GameObject* object) {
    return dynamic_cast<Container*>(object);
}

// The item shows' batch of a sheet, drawn in full light.
SpriteBatchShader* itemShowBatch(const std::string& key, const std::string& texture) {
    SpriteBatchShader* batch = LayersGesture::getBatchNode(20, key + std::to_string(20), texture);
    if (!batch) return nullptr;
    batch->lightFactor = 1.0f;
    batch->lightBoost = 1.0f;
    batch->lightingOff = false;
    batch->receivesLight = true;
    return batch;
}

} // namespace

void PlayerObject::useTouchedChest() {
    Container* chest = chestOf(touchedContainer);
    // Shut, free of ice, no rune chest, and no other place nearer her that answers Up.
    if (!containerTouched || !chest || upTarget() != chest) return;
    chestStep = -1;
    openingChest = true;
    advanceChestOpening();
}

void PlayerObject::advanceChestOpening() {
    Container* chest = chestOf(touchedContainer);
    if (!chest) return;
    ++chestStep;
    chestWatchedFrame = -1;
    switch (chestStep) {
    case 0:
        walkTo([this] { advanceChestOpening(); }, touchedContainer->getPosition());
        break;
    case 1:
        playAnimationNamed("player_openchest", 12.5f, false);
        break;
    case 2:
        if (!chest->marbleContent) chest->open();
        break;
    case 3: {
        if (chest->marbleContent) {
            advanceChestOpening();
            break;
        }
        // The icon first: it shows the level of gear this give hands out.
        Node* icon = CollectibleFunctions::createContentIcon(chest->content);
        chest->giveContent();
        playSound(AudioStrut::player_getitem);
        showItemObtained(icon, chest->content);
        break;
    }
    default:
        controllable = true;
        if (triggerCollider) triggerCollider->setEnabled(true);
        inCutscene = false;
        containerTouched = false;
        touchedContainer = nullptr;
        openingChest = false;
        break;
    }
}

void PlayerObject::watchChestOpening() {
    Container* chest = chestOf(touchedContainer);
    if (!chest) return;
    const int frame = getCurrentFrameIndex();
    if (frame == chestWatchedFrame) return;
    if (chestStep == 1) {
        if (frame == 10) {
            chestWatchedFrame = frame;
            if (chest->marbleContent) chest->open();
            else advanceChestOpening();
        } else if (frame == 16 && chest->marbleContent) {
            playAnimationNamed("player_stand", 20, true);
            advanceChestOpening();
        }
    } else if (chestStep == 2 && (frame == 31 || chest->marbleContent)) {
        advanceChestOpening();
    }
}

void PlayerObject::holdUpContent(Node* icon, int content) {
    stopAnimation();
    auto found = animations.find("player_openchest");
    if (sprite && found != animations.end() && found->second && !found->second->getFrames().empty())
        sprite->setSpriteFrame(found->second->getFrames().back()->getSpriteFrame());
    showItemObtained(icon, content);
}

void PlayerObject::showItemObtained(Node* icon, int contentId) {
    SpriteBatchShader* materials = itemShowBatch("materialsSpriteSheetNoShader", "materialsSpriteSheet");
    const bool rune = contentId >= 36 && contentId <= 47;
    Node* iconPlace = rune ? itemShowBatch("uiMusicomNoShader", "ui_musicom") : materials;
    if (icon && iconPlace) iconPlace->addChild(icon, 1);

    Sprite* light = nullptr;
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("get_item_lights2.png")) {
        light = Sprite::createWithSpriteFrame(frame);
        light->setOpacity(0);
        if (materials) materials->addChild(light, -1);
        const float fadeIn = 0.6f + (GameRandom::next() % 4) / 10.0f;
        const int opacity = 125 + GameRandom::next() % 125;
        const int sign = GameRandom::next() % 2 == 0 ? 1 : -1;
        const float turn = float(sign * (380 + GameRandom::next() % 60));
        const float turnTime = 8.0f + GameRandom::next() % 5;
        light->runAction(FadeTo::create(fadeIn, GLubyte(opacity)));
        light->runAction(RotateBy::create(turnTime, turn));
        light->runAction(Sequence::create(DelayTime::create(2.5f), FadeOut::create(0.5f), RemoveSelf::create(), nullptr));
    }
    runAction(Sequence::create(DelayTime::create(2.5f), CallFunc::create([this] { advanceChestOpening(); }), nullptr));

    const Vec2 head = sprite ? sprite->getPosition() : getPosition();
    for (Node* shown : {icon, static_cast<Node*>(light)})
        if (shown) shown->setPosition(head + Vec2(0, shown->getContentSize().height + 6));
    if (!icon) return;
    icon->runAction(Sequence::create(DelayTime::create(2.5f), FadeOut::create(0.6f), RemoveSelf::create(), nullptr));
    const Size area = icon->getContentSize() * 1.6f;
    for (int i = 0; i < 12; ++i)
        icon->runAction(Sequence::create(DelayTime::create(i * 0.2f), CallFunc::create([icon, area] {
                                             spawnStarSparkle(icon->getPosition(), area);
                                         }),
                                         nullptr));
}
