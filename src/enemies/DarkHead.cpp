// The dark head's drift, bounces and light.
#include "enemies/DarkHead.h"

#include "core/AnimationBuilder.h"
#include "effects/LightSource.h"
#include "effects/LightingShader.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "world/Camera2D.h"

// Moves by its rigid body alone, with the enemy AI switched off: initWithData() gives the body a
// diagonal direction, and onTriggerEnter() changes its signs when a solid collider is met.
// updateBehaviour() opens each update by allowing a new bounce and bringing the light to the head.
// The light belongs to the head but is also listed in the shared LightingShader, so it has to be
// taken off that list before it is deleted.
USING_NS_CC;

namespace {
constexpr float kDarkHeadHaloOpacity = 178.5f;

// +1 or -1 from a map flag; a missing flag counts as set.
float signOf(const ValueMap& data, const std::string& key) {
    auto found = data.find(key);
    return found == data.end() || found->second.asBool() ? 1.0f : -1.0f;
}
} // namespace

DarkHead* DarkHead::create(ValueMap& data, LightingShader* lighting) {
    auto* head = new DarkHead();
    if (!head->initWithData(data, lighting)) {
        delete head;
        return nullptr;
    }
    head->autorelease();
    return head;
}

DarkHead::~DarkHead() {
    // The shader must let go of the light before the delete, or it would be left with a dangling
    // pointer. Its own reference is released last, as it is still needed here.
    if (lighting && light) lighting->removeLight(light);
    delete light;
    CC_SAFE_RELEASE(lighting);
}

bool DarkHead::initWithData(ValueMap& data, LightingShader* shader) {
    if (!NeoEnnemi::initWithData(data)) return false;
    // Stored before init(), which adds the new light to this shader. A null shader is accepted:
    // the light is then made but not listed.
    CC_SAFE_RETAIN(shader);
    lighting = shader;
    if (!init()) return false;
    // Has to follow init(), which creates the body and sets both axes to 1. Direction and velocity
    // get the same sign, so the head starts out at 45 degrees.
    body->direction.x = body->velocity.x = signOf(data, "StartRight");
    body->direction.y = body->velocity.y = signOf(data, "StartUp");
    return true;
}

bool DarkHead::init() {
    setSpriteSheet(true, "heads" + std::to_string(zDepth), "heads");
    setSprite(Sprite::createWithSpriteFrameName("darkhead_0000.png"));
    addAnimation(buildAnimation("darkhead", "heads"), "darkhead");
    playNamedAnimation("darkhead", 0.03f, true);

    RigidBody* b = RigidBody::create();
    b->direction = b->auxVector1 = b->velocity = b->maxVelocity = Vec2(1, 1);
    b->acceleration = b->auxVector2 = b->deceleration = b->maxVelocity;
    b->auxVector3 = Vec2::ZERO;
    b->copyToAirParameters();
    b->wholeMove = true;
    b->gravity = false;
    b->frozen = false;
    setRigidBody(b);

    // No solid collider: nothing pushes the head out of anything, its bounces are its own.
    Collider* box = Collider::create(12, 12, "DarkHead", "DarkHead", this);
    box->ignoreList = {"Ennemi", "NPC", "Collectible"};
    setTriggerCollider(box);
    listedTypes = {"DeadZone", "HitZone"};

    life = maxLife = 50;
    attackPower = 1;
    defence = 0;
    deathEffectSize = 2;
    // The loot draw at its death reads the base's drop chance, 0: no marble, only the life-orb bonus.
    dropChance = 0;
    richLoot = false;
    knockbackOnHit = false;
    aiEnabled = false;
    speed = 1.0f;
    bounced = false;

    light = new LightSource();
    light->color = Color3B(255, 94, 77);
    // 178.5 / 255 gives an intensity of 0.7; placeLight() uses the same constant for the halo.
    light->intensity = kDarkHeadHaloOpacity / 255.0f;
    light->sheetName = "FireHole";
    light->falloff[0] = 0.4f;
    light->falloff[1] = light->falloff[2] = 0.0f;
    light->enabled = true;
    if (lighting && !lighting->hasLight(light)) lighting->addLight(light);
    placeLight();

    setName("DarkHead");
    addType("DarkHead");
    onEnter();
    return true;
}

void DarkHead::placeLight() {
    if (!light) return;
    const float zoom = Camera2D::current ? Camera2D::current->zoom : 1.0f;
    light->follow(getObjectPosition(), zoom);
    // The light's size follows the camera: 60 px at zoom 1, 120 at zoom 2. Without a camera the
    // zoom counts as 1.
    light->size = Size(60 * zoom, 60 * zoom);
    light->placeHalo(kDarkHeadHaloOpacity);
}

void DarkHead::updateBehaviour(float dt) {
    NeoEnnemi::updateBehaviour(dt);
    // Ends the one-bounce limit of the previous update.
    bounced = false;
    placeLight();
}

void DarkHead::onTriggerEnter(ContactInfo& contact) {
    Collider* other = contact.colliderB;
    // After a bounce, further contacts are ignored until updateBehaviour() clears the flag, so a
    // second collider cannot turn the head back at once.
    if (bounced || !other || other->trigger || !body || !contact.colliderA) return;
    if (other->owner && other->owner->isType("Player")) return;
    const Vec2 p = contact.positionA;
    const Vec2 size = contact.colliderA->getSize();
    const Rect b = other->getRect();
    // An axis changes only if the solid lies wholly beyond the head on it. For a head 12 px wide
    // at x 100 the right edge is 106: a wall starting at 107 sends it left, while one overlapping
    // it in x leaves x alone.
    if (b.getMinX() > p.x + size.x / 2) {
        // The sign is set, not flipped, so the head leads away from the solid whatever its
        // direction was.
        body->direction.x = body->velocity.x = -speed;
        bounced = true;
    } else if (p.x - size.x / 2 > b.getMaxX()) {
        body->direction.x = body->velocity.x = speed;
        bounced = true;
    }
    // Tested even if x has just changed, so a corner can turn both axes in one contact.
    if (b.getMinY() > p.y + size.y / 2) {
        body->direction.y = body->velocity.y = -speed;
        bounced = true;
    } else if (p.y - size.y / 2 > b.getMaxY()) {
        body->direction.y = body->velocity.y = speed;
        bounced = true;
    }
}

void DarkHead::die() {
    NeoEnnemi::die();
    if (light) light->enabled = false;
}

void DarkHead::reset() {
    NonPlayable::reset();
    life = maxLife;
    if (extraCollider) extraCollider->setEnabled(false);
    placeLight();
}
