// The bolt line's alignment, floor search and strike.
#include "bosses/BoltLine.h"

#include "audio/SoundEngine.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "world/ObjectRegistry.h"

// Places a lightning bolt on the floor and plays its warning and strike. initBolt picks the point,
// uses the trigger collider as a probe to find the floor, then moves the node and starts one
// action sequence on the sprite. That sequence switches the pictures and the hit zone on and off,
// and ends in finish, which removes the bolt.
USING_NS_CC;

namespace {
constexpr int kBoltSound = 80; // "vivazed_bolt"
}

bool BoltLine::initBolt(const Style& style, Vec2 position, int& spawnCount) {
    if (!initWithPower(style.basePower)) return false;
    // A count of 0 keeps the given point and a count of 1 takes her x. The count rises even when
    // no heroine is found, so the alternation goes on.
    if (spawnCount % 2 == 1)
        if (GameObject* hero = ObjectRegistry::findObjectByName("Player")) position.x = hero->getPositionX();
    ++spawnCount;

    zDepth = 7;
    setSpriteSheet(true, style.sheet + std::to_string(zDepth), style.sheet);
    setObjectPosition(position);
    lineSprite = Sprite::createWithSpriteFrameName(style.lineFrame);
    activeSprite = Sprite::createWithSpriteFrameName(style.strikeFrame);
    Sprite* body = Sprite::create();
    // The sequence fades this parent, and without cascading the two child pictures would stay at
    // full opacity.
    body->setCascadeOpacityEnabled(true);
    for (Sprite* piece : {lineSprite, activeSprite})
        if (piece) {
            body->addChild(piece);
            piece->setVisible(false);
        }
    setSprite(body);
    setSpriteOffset(style.spriteOffset.x, style.spriteOffset.y);

    Collider* zone = Collider::create(style.probeSize.width, style.probeSize.height, "HitZone", "HitZone", this);
    if (style.ignoresOneWay) {
        zone->ignoreList.push_back("OneWayBloc");
        zone->setEnabled(false);
    }
    zone->setPosition(position);
    setTriggerCollider(zone);

    const float floor = findFloor(style.floorReach);
    // The node is the zone's centre: a floor at 100 puts it at 100 + 123 = 223, and the zone's
    // foot on the floor.
    setObjectPosition(Vec2(position.x, floor + kZoneHeight / 2));
    if (!style.ignoresOneWay) {
        // Resized only after findFloor, which needs the probe's own size. A style that ignores
        // one-way blocks keeps the probe size for the strike.
        zone->setRect(Rect(0, 0, kZoneWidth, kZoneHeight));
        zone->setEnabled(false);
    }
    addType("BossElement");
    syncPosition();
    startStrike(style);
    return true;
}

float BoltLine::findFloor(float reach) const {
    const float y = getPositionY();
    // The lowest answer, used when nothing is found: y 500 with a reach of 300 gives 200.
    float floor = y - reach;
    for (const ContactInfo& contact : PhysicEngine::getInstance()->getContacts(triggerCollider, ContactFilterSolids)) {
        Collider* other = contact.colliderB;
        if (!other) continue;
        auto* owner = other->owner;
        // Solids positioned level with the bolt or higher are no floor for it, and neither is the
        // heroine.
        if (!(y > other->getPosition().y) || (owner && owner->isType("Player"))) continue;
        floor = std::max(floor, other->getRect().getMaxY());
    }
    return floor;
}

void BoltLine::startStrike(const Style& style) {
    if (!sprite) return;
    // The style is read only while the sequence is built; the callbacks capture this alone, so the
    // style need not outlive the call.
    sprite->runAction(Sequence::create(
        DelayTime::create(style.firstWait), CallFunc::create([this] {
            if (lineSprite) lineSprite->setVisible(true);
        }),
        FadeOut::create(style.warningFade), CallFunc::create([this] {
            if (lineSprite) lineSprite->setVisible(false);
            // The warning's fade left the shared parent at opacity 0, which would hide the strike
            // picture too.
            sprite->setOpacity(255);
            if (activeSprite) activeSprite->setVisible(true);
            if (triggerCollider) triggerCollider->setEnabled(true);
            if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffect(kBoltSound);
        }),
        DelayTime::create(0.1f), CallFunc::create([this] {
            if (triggerCollider) triggerCollider->setEnabled(false);
        }),
        FadeOut::create(0.3f), CallFunc::create([this] {
            if (activeSprite) activeSprite->setVisible(false);
            finish();
        }),
        nullptr));
}

void BoltLine::finish() {
    // The spent bolt leaves the world at once; the pool frees it once the current frame is done.
    leaveForGood();
}
