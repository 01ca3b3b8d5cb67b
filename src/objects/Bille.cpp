// Bille: the marble's throw, bounces, settling, water, glow and taking.
#include "objects/Bille.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "core/GameGlobals.h"
#include "core/GameRandom.h"
#include "core/ItemKinds.h"
#include "core/SteamManager.h"
#include "effects/LayersGesture.h"
#include "effects/LightSource.h"
#include "effects/LightingShader.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "ui/Interface.h"
#include "world/Camera2D.h"
#include "world/GameRoom.h"

#include "SteamApi.h"

#include <algorithm>
#include <array>
#include <cmath>

// Runs a marble from its throw to its removal. Each way of making one passes through init, which
// rolls the size, throws the body and adds two colliders: a solid one that bounces and a trigger
// that starts switched off. update turns the trigger on once the marble rests, floats or is old
// enough; pickUp then fills the purse, puts out the light and marks the marble for removal two
// seconds later. The sparkle count and its clock are static, so the marbles draw on one budget.
USING_NS_CC;

int Bille::marbleSparkleCount = 0;
float Bille::marbleSparkleClock = 0.0f;

namespace {

const char* const kBilleSheet = "materialsSpriteSheet";
const float kBilleFps = 12.0f;
const float kBilleGlowIntensity = 165.75f;
// A marble can be taken once it lies still, or after this long even while it still moves.
const float kCatchableAfter = 1.3f;
// Before this, a marble still bouncing cannot be taken at all.
const float kTooFresh = 1.0f;
const float kGroundedLongEnough = 0.2f;
const float kRemoveAfterTaken = 2.0f;
const int kSparkleBudget = 6;
const float kSparkleRelease = 0.2f;
// With no sparkle begun for this long, the budget is whole again whatever was counted.
const float kSparkleAmnesty = 5.0f;

float billeRandomBelow(int range) {
    return static_cast<float>(GameRandom::next() % range);
}

} // namespace

Bille* Bille::createAt(int chance, int depth, Vec2 position) {
    auto* marble = new Bille();
    if (!marble->initAt(position, chance, depth)) {
        delete marble;
        return nullptr;
    }
    marble->autorelease();
    return marble;
}

Bille* Bille::createFlying(bool bigFlag, int depth, Vec2 start, Vec2 second, Vec2 third) {
    auto* marble = new Bille();
    if (!marble->initFlying(start, second, third, bigFlag, depth)) {
        delete marble;
        return nullptr;
    }
    marble->autorelease();
    return marble;
}

// putOutGlow needs both the light and the shader, so it runs first; otherwise the shader would
// keep a pointer to a deleted light.
Bille::~Bille() {
    putOutGlow();
    delete light;
    CC_SAFE_RELEASE(lighting);
}

bool Bille::initWithData(ValueMap& data) {
    if (!Collectible::initWithData(data)) return false;
    return init();
}

bool Bille::initAt(Vec2 position, int chance, int depth) {
    const float dx = billeRandomBelow(12) - 6;
    if (!Collectible::initAt(position + Vec2(dx, 0))) return false;
    // Both fields are set after Collectible::initAt, which puts zDepth at 7, and before init,
    // which rolls the size from bigChance and names the sprite sheet by zDepth.
    bigChance = static_cast<float>(chance);
    zDepth = depth;
    if (!init()) return false;
    syncPosition();
    return true;
}

bool Bille::initFlying(Vec2 start, Vec2, Vec2, bool bigFlag, int depth) {
    const float dx = billeRandomBelow(12) - 6;
    if (!Collectible::initAt(start + Vec2(dx, 0))) return false;
    bigChance = bigFlag ? 101.0f : 0.0f;
    zDepth = depth;
    if (!init()) return false;
    Vec2 velocity = body->velocity;
    // Reworks the throw that makeBody has just rolled: a vertical speed of 1.5 drops to 0.5,
    // triples to 1.5 and gains a lift of up to 1.49, while the sideways speed simply triples.
    velocity.y -= 1;
    body->velocity = velocity * 3 + Vec2(0, billeRandomBelow(270) / 180);
    syncPosition();
    return true;
}

bool Bille::init() {
    // The roll is 0 to 99. With bigChance 30, rolls 0 to 29 make a big marble; 0 always gives a
    // small one and the 101 of initFlying always a big one.
    big = bigChance > billeRandomBelow(100);
    groundTime = 0.0f;
    inWater = false;
    lifetime = 0.0f;

    makeBody();
    const float side = big ? 12.0f : 6.0f;
    Collider* solid = Collider::create(side, side, "Bille", "Bille", this);
    // The solid collider lists "Player" and the trigger does not, so she passes through the solid
    // one and meets the marble by its trigger. Both list "Bille", which keeps the marbles of a
    // heap from pushing one another.
    solid->ignoreList = {"Ennemi", "Player", "NPC", "Bille"};
    setCollider(solid);
    Collider* trigger = Collider::create(side, side, "Bille", "Bille", this);
    trigger->ignoreList = {"Ennemi", "NPC", "Bille", "Collectible"};
    setTriggerCollider(trigger);
    trigger->setEnabled(false);

    // The batch is made on demand when the room has none at this depth yet.
    setSpriteSheet(true, kBilleSheet + std::to_string(zDepth), kBilleSheet);
    const std::string name = (big ? "calo" : "bille") + std::to_string(GameRandom::next() % 8 + 1);
    if (Sprite* sprite = Sprite::createWithSpriteFrameName(name + "_0001.png")) setSprite(sprite);
    addAnimation(AnimationCache::getInstance()->getAnimation(name), name);
    playAnimation(name, kBilleFps, true, false);

    bounceCount = 0;
    setName("Bille");
    addType("Bille");
    playBounceSound();
    makeGlow();
    return true;
}

void Bille::makeBody() {
    if (!body) {
        RigidBody* b = RigidBody::create();
        setRigidBody(b);
    }
    body->gravity = true;
    body->enabled = true;
    body->direction = Vec2(0, 2);
    const float sign = GameRandom::next() % 2 == 1 ? 1.0f : -1.0f;
    const float vx = sign * (billeRandomBelow(100) / 130 + 0.2f);
    const float vy = billeRandomBelow(60) / 100 + 1.2f;
    body->velocity = Vec2(vx, vy);
    body->maxVelocity = Vec2(2, 3);
    body->acceleration = Vec2(2, 3);
    body->deceleration = Vec2(2.0f / 210, 3.0f / 120);
    body->copyToAirParameters();
}

Color3B Bille::glowColor() {
    std::array<int, 3> c{};
    for (int& v : c) v = GameRandom::next() % 256;
    // Too dark to glow: lift the darkest most.
    while (c[0] + c[1] + c[2] < 150) {
        // Each round adds 20 in all. 10, 20, 30 takes five rounds and ends at 55, 50, 55, a sum of
        // 160; the darkest is looked up anew each time, so the three draw closer together.
        const int low = static_cast<int>(std::min_element(c.begin(), c.end()) - c.begin());
        for (int i = 0; i < 3; ++i) c[i] += i == low ? 10 : 5;
    }
    // Greyish: push the darkest down and the brightest up, unless two share the darkest value.
    const bool grey = std::abs(c[0] - c[1]) < 30 && std::abs(c[1] - c[2]) < 30 && std::abs(c[0] - c[2]) < 30;
    if (grey) {
        const int lowest = *std::min_element(c.begin(), c.end());
        const int atLowest = static_cast<int>(std::count(c.begin(), c.end(), lowest));
        if (atLowest == 1) {
            const int low = static_cast<int>(std::min_element(c.begin(), c.end()) - c.begin());
            int high = 2; // of equal brightest, blue first, then red, then green
            for (int i : {0, 1})
                if (c[i] > c[high]) high = i;
            // Continuing with 55, 50, 55: green is the single lowest and blue the chosen
            // brightest, which gives 55, 30, 75.
            c[low] -= 20;
            c[high] += 20;
        }
    }
    // Needed after the push above: a brightest value of 250 becomes 270 and is cut to 255 here,
    // where the cast to a byte would wrap it to 14.
    for (int& v : c) v = std::max(0, std::min(255, v));
    return Color3B(static_cast<GLubyte>(c[0]), static_cast<GLubyte>(c[1]), static_cast<GLubyte>(c[2]));
}

void Bille::makeGlow() {
    if (!light) light = new LightSource();
    light->intensity = kBilleGlowIntensity;
    light->spareFactor = 0.0f;
    light->sheetName = "SmallBlob";
    light->falloff[0] = 0.4f;
    light->falloff[1] = 0.0f;
    light->falloff[2] = 0.0f;
    light->color = glowColor();
    placeGlow();
    auto* room = dynamic_cast<GameRoom*>(LayersGesture::current);
    LightingShader* shader = room ? room->lighting : nullptr;
    // Retain before release: if the room's shader is the one already held, releasing first could
    // free it.
    CC_SAFE_RETAIN(shader);
    CC_SAFE_RELEASE(lighting);
    lighting = shader;
    if (lighting) lighting->addLight(light);
}

void Bille::placeGlow() {
    if (!light) return;
    const float zoom = Camera2D::current ? Camera2D::current->zoom : 1.0f;
    const float side = big ? 32.0f : 20.0f;
    light->follow(getObjectPosition(), zoom);
    light->size = Size(side * zoom, side * zoom);
    light->placeHalo(light->intensity);
}

// Called on taking, on deactivation and again from the destructor, so removeLight has to cope with
// a light that has already left the list.
void Bille::putOutGlow() {
    if (!light) return;
    light->enabled = false;
    if (lighting) lighting->removeLight(light);
}

void Bille::playBounceSound() {
    playSound(AudioStrut::marble1 + GameRandom::next() % 4);
}

void Bille::settle() {
    removeRigidBody();
    removeCollider();
    if (triggerCollider) triggerCollider->setEnabled(true);
}

void Bille::syncPosition() {
    // The trigger stays off until the marble settles, floats or has flown 1.3 s (see update): one
    // touched while still refused in flight would not be taken until it stopped.
    GameObject::syncPosition();
    if (triggerCollider) triggerCollider->setEnabled(false);
}

void Bille::update(float dt) {
    marbleSparkleClock += dt;
    lifetime += dt;
    Collectible::update(dt);
    if (pickedUp) return;

    if (body && body->grounded)
        groundTime += dt;
    else
        groundTime = 0.0f;

    // Being grounded is not enough: the marble must also have bounced or lain for 0.2 s, and its
    // sideways speed must be under 0.1, or it would freeze in mid-roll.
    if (collider && body && (bounceCount > 0 || groundTime > kGroundedLongEnough) && body->grounded &&
        std::fabs(body->velocity.x) < 0.1f) {
        settle();
    } else if (inWater) {
        // inWater stays true once set, so settle is repeated on later frames until the marble is
        // taken. With the body gone, the bob in Collectible::update moves the sprite.
        settle();
    } else if (lifetime > kCatchableAfter && triggerCollider) {
        triggerCollider->setEnabled(true);
    }
    placeGlow();
}

void Bille::onCollisionEnter(ContactInfo& contact) {
    if (!body || !contact.colliderA || !contact.colliderB) return;
    const Rect mine = contact.colliderA->getRect();
    const Rect other = contact.colliderB->getRect();
    const float half = big ? 6.0f : 3.0f;
    const float bottomBefore = contact.positionA.y - half;
    // A floor hit: the marble's bottom was above the other's top before the move and has now
    // reached it. A big marble centred at 110 had its bottom at 104; with a floor at 100 and its
    // lower edge now at 99 it bounces, and a fall of -2 becomes a rise of 1.
    if (body->velocity.y != 0 && bottomBefore > other.getMaxY() && other.getMaxY() >= mine.getMinY()) {
        playBounceSound();
        body->velocity.y *= -0.5f;
        ++bounceCount;
        return;
    }
    const float leftBefore = contact.positionA.x - objectSize.width / 2;
    const float rightBefore = contact.positionA.x + objectSize.width / 2;
    // A floor that reaches past the marble on both sides passes neither test, so touching it does
    // not turn the sideways speed; a wall whose near edge the marble has just reached passes one.
    const bool fromLeft = other.getMinX() >= leftBefore && mine.getMaxX() >= other.getMinX();
    const bool fromRight = rightBefore >= other.getMaxX() && other.getMaxX() >= mine.getMinX();
    if (fromLeft || fromRight) {
        playBounceSound();
        body->velocity.x *= -0.5f;
    }
}

void Bille::onTriggerEnter(ContactInfo& contact) {
    auto* owner = contact.colliderB ? static_cast<GameObject*>(contact.colliderB->owner) : nullptr;
    if (!body || !owner || !owner->isType("Water")) return;
    bobAmplitude = 3.0f;
    bobTime = billeRandomBelow(100) / 100;
    // Forces a downward speed between 7 and 9: a marble entering at -2 goes on at -7.
    body->velocity.y = std::max(-9.0f, std::min(-7.0f, body->velocity.y));
}

void Bille::onTriggerStay(ContactInfo& contact) {
    auto* owner = contact.colliderB ? static_cast<GameObject*>(contact.colliderB->owner) : nullptr;
    if (!owner || !owner->isType("Water")) return;
    inWater = true;
    bobbing = true;
}

void Bille::pickUp() {
    if (pickedUp) return;
    if (collider) {
        // A solid collider still present means the marble has not settled, and then it must be
        // more than a second old; a settled one can be taken at any age.
        if (lifetime <= kTooFresh) return;
        removeCollider();
    }
    removeRigidBody();
    if (triggerCollider) triggerCollider->setEnabled(false);
    playSound(AudioStrut::player_getmarble1 + GameRandom::next() % 4);
    playPickupEffect();
    // Must come before the Steam stat below, which is the purse's count with this marble in it.
    Interface::addItem(ItemPurse, 0, big ? 5 : 1);
    putOutGlow();

    // Gone two seconds later, once the taking has played; the node runs although it is not in
    // the scene.
    onEnter();
    runAction(Sequence::create(DelayTime::create(kRemoveAfterTaken), CallFunc::create([this] {
                                   removeSprite();
                                   markedForRemoval = true;
                               }),
                               nullptr));

    SteamManager* steam = SteamManager::getInstance();
    if (steamAvailable && steam->achievements && steam->achievements->statsReceived && SteamUserStats())
        SteamUserStats()->SetStat("Marbles", Interface::itemCount(ItemPurse, 0));
}

void Bille::spawnSparkle() {
    // A count of 6 still passes, so up to seven sparkles can be counted at once; further ones are
    // dropped, not queued.
    if (marbleSparkleCount > kSparkleBudget) return;
    ++marbleSparkleCount;
    marbleSparkleClock = 0.0f;
    if (sprite)
        sprite->runAction(Sequence::create(DelayTime::create(kSparkleRelease), CallFunc::create([] {
                                               marbleSparkleCount = marbleSparkleClock > kSparkleAmnesty
                                                                        ? 0
                                                                        : std::max(0, marbleSparkleCount - 1);
                                           }),
                                           nullptr));
    Collectible::spawnSparkle();
}

void Bille::deactivate() {
    // Nothing brings a marble back. It stays listed, inert and unseen, so that the map's next
    // update destroys it; out of the registry nothing would ever free it.
    putOutGlow();
    unscheduleUpdate();
    pause();
    if (sprite) {
        sprite->pause();
        // The pending sparkle callbacks hold a pointer to this marble, so they have to go before
        // it is destroyed.
        sprite->stopAllActions();
        sprite->setVisible(false);
        sprite->removeFromParentAndCleanup(false);
    }
    if (triggerCollider) triggerCollider->setEnabled(false);
    disableBodies();
    markedForRemoval = true;
}
