// IcedObject and IcedBloc: the frozen reward, its release and its taking; the block and its melt.
#include "objects/IcedObject.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "core/GameRandom.h"
#include "effects/LayersGesture.h"
#include "effects/OneShotEffects.h"
#include "effects/SmoothMove.h"
#include "objects/CollectibleFunctions.h"
#include "objects/Container.h"
#include "objects/DoorIced.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"
#include "world/MapTP.h"
#include "world/ObjectRegistry.h"

// Runs a reward held in ice and the block that holds it. The reward is built inert, with both
// colliders and its body off; free turns them on, and pickUp or hidePickedUp turns them off again
// and sets pickedUp. The block holds a reference to its reward, carries it along each frame until
// the melt begins, and passes its own activate, deactivate and destroyObject on to it. Saving
// keeps two flags, which loadState replays through showMelted and then hidePickedUp.
USING_NS_CC;

namespace {
const char* const kIcedSheet = "materialsSpriteSheet";

GameObject* heroineObject() { return ObjectRegistry::findObjectByName("Player"); }
} // namespace

// --- the reward --------------------------------------------------------------------------------------------

IcedObject* IcedObject::create(int content) {
    auto* reward = new IcedObject();
    if (!reward->initWithObject(content)) {
        delete reward;
        return nullptr;
    }
    reward->autorelease();
    return reward;
}

bool IcedObject::isBig(int content) {
    // Both ranges include their ends: 17 and 20 are big, while 18, 19 and anything above 47 are
    // small.
    return (content >= 2 && content <= 17) || (content >= 20 && content <= 47);
}

bool IcedObject::initWithObject(int kind) {
    if (!GameObject::init()) return false;
    zDepth = 4;
    setSpriteSheet(true, kIcedSheet + std::to_string(zDepth), kIcedSheet);
    content = kind;
    const CollectibleFunctions::ItemRef item = CollectibleFunctions::objectToItem(kind);
    setSprite(CollectibleFunctions::createItemSprite(item.category, item.index));
    const Size size = sprite->getContentSize();

    Collider* solid = Collider::create(size.width, size.height, "IcedObject", "IcedObject", this);
    // The solid collider ignores the heroine and so does not block her; the trigger, of the same
    // size, is there to sense her.
    solid->ignoreList = {"Player", "Ennemi", "NPC", "Collectible", "Bille"};
    setCollider(solid);
    solid->setEnabled(false);
    Collider* trigger = Collider::create(size.width, size.height, "IcedObject", "IcedObject", this);
    setTriggerCollider(trigger);
    trigger->setEnabled(false);

    RigidBody* b = RigidBody::create();
    setRigidBody(b);
    body->gravity = true;
    body->direction = Vec2(0, 2);
    body->auxVector1 = Vec2(0, 2);
    body->velocity = Vec2::ZERO;
    body->maxVelocity = Vec2(0, 5);
    // All three take the value of maxVelocity, (0, 5).
    body->acceleration = body->auxVector2 = body->deceleration = body->maxVelocity;
    // Comes after the values above, since the copy takes what they hold at this moment.
    body->copyToAirParameters();
    // The body stays off until free, so gravity cannot pull the reward out of the ice.
    body->setActive(false);

    pickedUp = false;
    big = isBig(kind);
    setName("IcedObject");
    addType("Collectible");
    addType("IcedObject");
    onEnter();
    scheduleUpdate();
    return true;
}

void IcedObject::free() {
    if (triggerCollider) triggerCollider->setEnabled(true);
    // A body already moving is left alone, so a second call does not disturb a fall. Clearing the
    // platform and the grounded flag makes a newly woken body start in the air.
    if (body && !body->active) {
        body->setActive(true);
        body->platform = nullptr;
        body->grounded = false;
    }
    if (collider) collider->setEnabled(true);
}

// Reaches the taken state without the sound, the animation or the give, so a reload does not grant
// the content twice.
void IcedObject::hidePickedUp() {
    pickedUp = true;
    if (collider) collider->setEnabled(false);
    if (triggerCollider) triggerCollider->setEnabled(false);
    if (sprite) sprite->setVisible(false);
    if (body) body->setActive(false);
}

void IcedObject::activate() {
    // Asked before the base call, which puts the reward back in the world and would change the
    // answer.
    const bool returning = !isInWorld();
    GameObject::activate();
    // Back in the registry every body moves again; a reward still frozen, or taken, does not.
    if (returning && body && !movedWhenLeft) body->setActive(false);
}

void IcedObject::deactivate() {
    // Recorded only while still in the world: a second call once out must not overwrite what was
    // noted on leaving.
    if (isInWorld()) movedWhenLeft = body && body->active;
    GameObject::deactivate();
}

void IcedObject::leaveWithHolder() {
    if (!destroyed && !isInWorld()) destroyObject();
}

void IcedObject::pickUp() {
    const LayersGesture* room = LayersGesture::current;
    // The pickedUp test makes repeated contacts harmless. The room test is why the block copies
    // its own roomId to the reward: with another id the reward could not be taken.
    if (pickedUp || !room || roomId != room->roomId) return;
    pickedUp = true;
    if (collider) collider->setEnabled(false);
    if (triggerCollider) triggerCollider->setEnabled(false);
    if (body) body->setActive(false);

    GameObject* player = heroineObject();
    if (big) {
        sprite->setVisible(false);
        DoorHeroine* door = DoorHeroine::of(player);
        if (door) door->doorLockControls();
        // Made before the give: the levelled gear shows the level owned until now.
        if (ChestHeroine* held = ChestHeroine::of(player))
            held->holdUpContent(CollectibleFunctions::createContentIcon(content), content);
        // Gives the controls back after 2.5 s. The wait runs on the reward itself, so the reward
        // has to stay in the scene that long for the unlock to happen.
        runAction(Sequence::create(DelayTime::create(2.5f), CallFunc::create([door] {
                                       if (door) door->doorUnlockControls();
                                   }),
                                   nullptr));
    } else {
        // The picture holds for 0.5 s, fades for 0.4 s and is hidden at 0.9 s; the rise of 36
        // takes the first 0.6 s.
        sprite->runAction(Sequence::create(DelayTime::create(0.5f), FadeOut::create(0.4f), Hide::create(), nullptr));
        runAction(SmoothMove::create(0.6f, getPosition() + Vec2(0, 36)));
        // Five bursts of stars, at 0.1 s to 0.5 s, each at a random point within the picture's
        // bounds.
        for (int i = 1; i <= 5; ++i)
            runAction(Sequence::create(DelayTime::create(0.1f * float(i)), CallFunc::create([this] {
                                           const Size size = sprite->getContentSize();
                                           // At least 1, because a sprite without a size would
                                           // make the remainder below divide by zero.
                                           const int w = std::max(1, int(size.width));
                                           const int h = std::max(1, int(size.height));
                                           const Vec2 at = sprite->getPosition() - Vec2(size.width / 2, size.height / 2) +
                                                           Vec2(float(GameRandom::next() % w), float(GameRandom::next() % h));
                                           playSheetFx("ame_stars", at, kIcedSheet, 12, false, 0.1f);
                                       }),
                                       nullptr));
    }
    int sound = AudioStrut::player_getitem;
    if (content == CollectibleFunctions::LifeOrb || content == CollectibleFunctions::LifeOrbBig)
        sound = AudioStrut::player_getlife;
    else if (content == CollectibleFunctions::SmallKey)
        sound = AudioStrut::player_getsoul;
    if (SoundEngine* engine = SoundEngine::getInstance()) engine->playEffect(sound);
    CollectibleFunctions::giveObject(content);
    // Refreshed after the give, so that she is drawn with the gear she has just received.
    if (content == CollectibleFunctions::Tunique || content == CollectibleFunctions::Sword)
        if (ChestHeroine* held = ChestHeroine::of(player)) held->refreshEquipment();
}

// --- the block ---------------------------------------------------------------------------------------------

IcedBloc* IcedBloc::create(ValueMap& data) {
    auto* block = new IcedBloc();
    if (!block->initWithData(data)) {
        delete block;
        return nullptr;
    }
    block->autorelease();
    return block;
}

IcedBloc::~IcedBloc() {
    // Pairs with the retain in init.
    if (frozen) frozen->release();
}

bool IcedBloc::initWithData(ValueMap& data) {
    if (!GameObject::initWithData(data)) return false;
    auto found = data.find("Contain");
    // A block with no "Contain" entry holds a life orb. Set before init, which builds the reward
    // from it.
    content = found == data.end() ? CollectibleFunctions::LifeOrb
                                  : CollectibleFunctions::objectFromName(found->second.asString());
    return init();
}

bool IcedBloc::init() {
    setSpriteSheet(true, kIcedSheet + std::to_string(zDepth), kIcedSheet);
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("bloc_ice.png");
    setSprite(frame ? Sprite::createWithSpriteFrame(frame) : Sprite::create());
    setCollider(Collider::create(24, 24, "IcedBloc", "IcedBloc", this));
    setName("IcedBloc");
    addType("IcedBloc");
    melted = false;
    // A content of -1 means an empty block; frozen then stays null, which is why its later uses
    // test it.
    if (content != -1) {
        frozen = IcedObject::create(content);
        if (frozen) {
            // The reward comes back autoreleased, so without this reference it could be gone by
            // the next frame.
            frozen->retain();
            frozen->setObjectPosition(getPosition());
            frozen->syncPosition();
        }
    }
    onEnter();
    return true;
}

void IcedBloc::update(float dt) {
    GameObject::update(dt);
    if (melted) return;
    // Carried along each frame in case the block moves. This stops once melted is set, or the
    // freed reward would be pulled back to the block instead of falling.
    if (frozen) {
        frozen->roomId = roomId;
        frozen->setObjectPosition(getPosition());
        frozen->syncPosition();
    }
    if (!collider) return;
    if (IceMelter::fireTouches(collider->getRect())) melt();
}

void IcedBloc::melt() {
    // Set at the start of the fade, so update cannot begin a second melt. A save made during the
    // fade already records the block as melted.
    melted = true;
    DoorHeroine* door = DoorHeroine::of(heroineObject());
    if (door) door->doorLockControls();
    Collider* solid = collider;
    // The ice stays solid for the whole 1 s fade while her controls are locked; then the controls
    // return, the collider goes off and the sprite is hidden.
    sprite->runAction(Sequence::create(FadeOut::create(1.0f), CallFunc::create([door, solid] {
                                           if (door) door->doorUnlockControls();
                                           if (solid) solid->setEnabled(false);
                                       }),
                                       Hide::create(), nullptr));
    // A second sequence with the same 1 s wait, so the reward drops as the ice stops being solid.
    // The pointer stays valid through the block's reference.
    if (IcedObject* reward = frozen)
        sprite->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([reward] { reward->free(); }),
                                           nullptr));
}

// Goes straight to the end of a melt, with no fade and no lock on the controls.
void IcedBloc::showMelted() {
    melted = true;
    if (collider) collider->setEnabled(false);
    if (sprite) sprite->setVisible(false);
    if (frozen) {
        // Copied here because update returns early on a melted block and would not do it, and
        // pickUp checks this id.
        frozen->roomId = roomId;
        frozen->free();
    }
}

void IcedBloc::activate() {
    GameObject::activate();
    if (frozen) frozen->activate();
}

void IcedBloc::deactivate() {
    GameObject::deactivate();
    if (frozen) frozen->deactivate();
}

void IcedBloc::destroyObject() {
    if (frozen) frozen->leaveWithHolder();
    GameObject::destroyObject();
}

void IcedBloc::loadState(ValueMap& roomState) {
    const ValueMap* entry = loadedStateEntry(roomState);
    // Without a saved entry the block stays as init made it, frozen and full.
    if (!entry) return;
    // A missing key counts as false.
    auto flag = [entry](const char* key) {
        auto found = entry->find(key);
        return found != entry->end() && found->second.asBool();
    };
    melted = flag("Melted");
    if (melted) showMelted();
    // Has to come after showMelted: free turns the colliders and the body on without looking at
    // pickedUp, so the other order would wake a reward already taken.
    if (flag("PickedUp") && frozen) frozen->hidePickedUp();
}

void IcedBloc::saveState(ValueMap& roomState) {
    ValueMap& entry = savedStateEntry(roomState);
    // An empty block is saved as picked up; loading it does nothing more, as there is no reward to
    // hide.
    entry["PickedUp"] = Value(!frozen || frozen->pickedUp);
    entry["Melted"] = Value(melted);
}
