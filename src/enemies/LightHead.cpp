// The light head's crawl round the blocks, its probes and its light.
#include "enemies/LightHead.h"

#include "core/AnimationBuilder.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"

#include <algorithm>
#include <cmath>

// Moves a head along the faces of blocks at a steady speed, turning a quarter at each corner. Each
// update feels for the surface beside the head, then for an obstacle in front; losing the first
// means an outer corner, meeting the second an inner one. A corner snaps the head into place,
// turns crawlDirection and wallDirection together and sets the new motion before the base update
// runs. The light is placed last, at the resulting position. Both directions count clockwise from
// Up, 0, to Left, 3, which the modulo arithmetic and the step table depend on.
USING_NS_CC;

namespace {
constexpr float kLightHeadHaloOpacity = 178.5f;
constexpr float kLightHeadLightSize = 60;
// The head's box.
constexpr float kSize = 12;
// No obstacle felt yet.
constexpr float kNoObstacle = 999999;

bool horizontal(int crawl) { return crawl == LightHead::Right || crawl == LightHead::Left; }

// The unit step of each crawl direction.
const Vec2 kStep[4] = {Vec2(0, 1), Vec2(1, 0), Vec2(0, -1), Vec2(-1, 0)};
} // namespace

LightHead* LightHead::create(ValueMap& data, LightingShader* lighting) {
    auto* head = new LightHead();
    if (!head->initWithData(data, lighting)) {
        delete head;
        return nullptr;
    }
    head->autorelease();
    return head;
}

// Balances the retains made in init(); the macro skips a probe that was never created.
LightHead::~LightHead() {
    CC_SAFE_RELEASE(supportProbe);
    CC_SAFE_RELEASE(aheadProbe);
}

int LightHead::wallDirectionOf(const ValueMap& data) {
    auto found = data.find("WallDirection");
    if (found == data.end()) return Up;
    const int wall = found->second.asInt();
    if (wall < Up || wall > Left) {
        CCLOG("LightHead: WallDirection %d is not a side (0 to 3); 0 taken", wall);
        return Up;
    }
    return wall;
}

bool LightHead::initWithData(ValueMap& data, LightingShader* lighting) {
    if (!NeoEnnemi::initWithData(data)) return false;
    auto found = data.find("Clockwise");
    clockwise = found != data.end() && found->second.asBool();
    wallDirection = wallDirectionOf(data);
    // Set up before init(), which already places the light.
    glow.light(lighting, Color3B(255, 255, 255), "FireHole", 0.4f);
    return init();
}

bool LightHead::init() {
    setSpriteSheet(true, "heads" + std::to_string(zDepth), "heads");
    setSprite(Sprite::createWithSpriteFrameName("lighthead_0000.png"));
    addAnimation(buildAnimation("lighthead", "heads"), "lighthead");
    playNamedAnimation("lighthead", 0.03f, true);

    RigidBody* b = RigidBody::create();
    b->direction = b->velocity = b->maxVelocity = Vec2::ZERO;
    b->auxVector1 = Vec2(1, 1);
    b->acceleration = b->auxVector2 = b->deceleration = b->auxVector3 = Vec2::ZERO;
    b->copyToAirParameters();
    b->gravity = false;
    b->frozen = false;
    b->wholeMove = true;
    setRigidBody(b);

    // No solid collider: nothing pushes the head out of anything, its corners are its own.
    Collider* box = Collider::create(kSize, kSize, "LightHead", "LightHead", this);
    box->ignoreList = {"Ennemi", "NPC", "Collectible", "Projectile", "Bille", "Boss"};
    setTriggerCollider(box);
    listedTypes = {"DeadZone"};

    supportProbe = Collider::create(kSize, kSize + 2, "CheckMove", "CheckMove", this);
    supportProbe->ignoreList = {"Player", "Ennemi", "NPC", "Collectible", "Boss", "Projectile"};
    supportProbe->retain();
    aheadProbe = Collider::create(2, 10, "CheckMove", "CheckMove", this);
    aheadProbe->ignoreList = {"Player", "Ennemi", "NPC", "Collectible", "CheckMove", "Boss", "Projectile"};
    aheadProbe->retain();

    life = maxLife = 50;
    attackPower = 1;
    defence = 0;
    deathEffectSize = 2;
    dropChance = kDropChance;
    aiEnabled = false;
    // A push would carry the head off its surface, and the next update would take that for an
    // outer corner.
    knockbackOnHit = false;
    startCrawling();
    placeLight();
    setName("LightHead");
    addType("LightHead");
    onEnter();
    return true;
}

void LightHead::startCrawling() {
    crawlDirection = startCrawl(wallDirection, clockwise);
    setCrawlMotion();
    const Vec2 p = getPosition();
    // The extents start as a single point, the head's own position, and probeSupport() widens them
    // from there.
    supportMin = supportMax = horizontal(crawlDirection) ? p.x : p.y;
    obstacleMin = obstacleMax = horizontal(crawlDirection) ? p.y : p.x;
    supported = false;
}

void LightHead::setCrawlMotion() {
    if (!body) return;
    const Vec2 v = kStep[crawlDirection] * crawlSpeed;
    body->direction = body->velocity = v;
    // The maximum is a size without a sign: crawling left gives a velocity of (-s, 0) and a
    // maximum of (s, 0).
    body->maxVelocity = Vec2(std::fabs(v.x), std::fabs(v.y));
}

// Solid colliders count, and so do triggers whose tag or owner type is listed, so the head also
// crawls round dead zones.
bool LightHead::feltAsSolid(const Collider* other) const {
    if (!other->trigger) return true;
    for (const std::string& listed : listedTypes)
        if (other->hasTag(listed) || (other->owner && other->owner->isType(listed))) return true;
    return false;
}

void LightHead::placeLight() { glow.place(getPosition(), kLightHeadLightSize, kLightHeadHaloOpacity); }

bool LightHead::probeSupport() {
    const bool across = horizontal(crawlDirection);
    // The box is 2 px longer across the crawl, 12 x 14 when moving sideways, so it reaches 1 px
    // beyond the head on both sides.
    supportProbe->setRect(Rect(0, 0, across ? kSize : kSize + 2, across ? kSize + 2 : kSize));
    supportProbe->setPosition(getPosition());
    supported = false;
    const Rect probe = supportProbe->getRect();
    for (const ContactInfo& c : PhysicEngine::getInstance()->getContacts(supportProbe, ContactFilterBoth)) {
        Collider* other = c.colliderB;
        if (!feltAsSolid(other)) continue;
        const Rect r = other->getRect();
        // A collider that reaches the side of the probe away from the wall is not taken as
        // support: with the wall below, that is one covering the probe's top.
        bool coversFarSide = false;
        switch (wallDirection) {
        case Down: coversFarSide = r.getMaxY() >= probe.getMaxY(); break;
        case Up: coversFarSide = probe.getMinY() >= r.getMinY(); break;
        case Right: coversFarSide = probe.getMinX() >= r.getMinX(); break;
        default: coversFarSide = r.getMaxX() >= probe.getMaxX(); break;
        }
        if (!coversFarSide) supported = true;
        // The extents along the crawl are kept from one update to the next, because the corner
        // needs the surface's end after contact is lost.
        if (wallDirection == Right || wallDirection == Left) {
            supportMin = std::min(supportMin, r.getMinY());
            supportMax = std::max(supportMax, r.getMaxY());
        } else {
            supportMin = std::min(supportMin, r.getMinX());
            supportMax = std::max(supportMax, r.getMaxX());
        }
    }
    return supported;
}

bool LightHead::probeAhead() {
    const bool across = horizontal(crawlDirection);
    // The strip is 10 px across against the head's 12, so it stays 1 px clear of the surface
    // alongside. Centred on the leading edge, it looks 1 px ahead.
    aheadProbe->setRect(Rect(0, 0, across ? 2 : 10, across ? 10 : 2));
    // Centred on the leading edge (placed directly: an offset would mirror with a flipped head).
    aheadProbe->setPosition(getPosition() + kStep[crawlDirection] * (kSize / 2));
    obstacleMin = obstacleMax = kNoObstacle;
    for (const ContactInfo& c : PhysicEngine::getInstance()->getContacts(aheadProbe, ContactFilterBoth)) {
        Collider* other = c.colliderB;
        if (!feltAsSolid(other)) continue;
        const Rect r = other->getRect();
        obstacleMin = across ? r.getMinX() : r.getMinY();
        obstacleMax = across ? r.getMaxX() : r.getMaxY();
        return true;
    }
    return false;
}

void LightHead::updateBehaviour(float dt) {
    supported = probeSupport();
    // Without support the probe ahead is not run, so an outer corner takes precedence.
    const bool blocked = supported && probeAhead();
    if (!supported || blocked) {
        // A corner: put the head just past the end of its surface (outer) or flush against what
        // blocks it (inner), then a quarter turn.
        const bool outer = !supported;
        const float w = kSize, h = kSize;
        Vec2 p = getPosition();
        // Crawling right off a surface that ends at x = 200 puts the centre at 206; meeting an
        // obstacle that starts at 200 puts it at 194.
        switch (crawlDirection) {
        case Right: p.x = outer ? supportMax + w / 2 : obstacleMin - w / 2; break;
        case Left: p.x = outer ? supportMin - w / 2 : obstacleMax + w / 2; break;
        case Up: p.y = outer ? supportMax + h / 2 : obstacleMin - h / 2; break;
        default: p.y = outer ? supportMin - h / 2 : obstacleMax + h / 2; break;
        }
        setObjectPosition(p);
        // crawlDirection is still the old one here, so this picks the coordinate along the next
        // crawl. The extents shrink to that point, or the old surface's ends would spoil the next
        // corner.
        const float along = horizontal(crawlDirection) ? p.y : p.x;
        supportMin = supportMax = obstacleMin = obstacleMax = along;
        // Clockwise on top of a block, crawling Right (1) with the wall Down (2): an outer corner
        // adds 1, giving Down and Left; an inner one adds 3, giving Up and Right.
        const int turn = clockwise == outer ? 1 : 3;
        crawlDirection = (crawlDirection + turn) % 4;
        wallDirection = (wallDirection + turn) % 4;
        setCrawlMotion();
    }
    NeoEnnemi::updateBehaviour(dt);
    placeLight();
}

void LightHead::activate() {
    GameObject::activate();
    // Each visit starts the crawl again from where it stands, toward its first way.
    wallDirection = wallDirectionOf(data);
    startCrawling();
}

void LightHead::reset() {
    NonPlayable::reset();
    life = maxLife;
    if (extraCollider) extraCollider->setEnabled(false);
    activate();
    placeLight();
}

void LightHead::die() {
    NeoEnnemi::die();
    // Done after the base class's death handling, since the glow is switched off separately from
    // the head.
    glow.switchOff();
}
