// The double spike's wandering, volleys and death.
#include "enemies/BigEarth.h"

#include "actors/EnemyCommon.h"
#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "enemies/Projectile.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"

// Runs a crystal-like walker that also fires volleys. Think chooses a sequence by whether the
// heroine's hit box overlaps the area, then turns its records into one plan of timed steps; an
// obstacle reverses the walking direction and drops the plan. In a volley the plan calls shoot at
// each beat, and shoot reads the facing at that moment. The body, trembling and shards come from
// the big crystal's static methods, and the dying flag keeps new plans from starting meanwhile.
USING_NS_CC;

namespace {
constexpr float kBigEarthFrameDelay = 0.04f;
} // namespace

BigEarth* BigEarth::create(ValueMap& data) {
    auto* earth = new BigEarth();
    if (!earth->initWithData(data)) {
        delete earth;
        return nullptr;
    }
    earth->autorelease();
    return earth;
}

BigEarth::~BigEarth() { CC_SAFE_RELEASE(area); }

bool BigEarth::initWithData(ValueMap& data) {
    if (!NeoEnnemi::initWithData(data)) return false;
    // The base must have read the data first, because init uses the depth and position.
    return init();
}

bool BigEarth::init() {
    setSpriteSheet(true, "bigcrystals" + std::to_string(zDepth), "bigcrystals");
    setSprite(Sprite::createWithSpriteFrameName(animationNames[0] + "_0000.png"));
    for (const std::string& name : animationNames)
        addAnimation(buildAnimation(name, "bigcrystals"), name);

    BigCrystal::setUpCrystalBody(this, "BigEarth");

    auto* stand = addRecord(new ActionStand(1.0f, 3.0f));
    const Vec2 at = getPosition();
    auto* walk = addRecord(new ActionWalkTo(-1, at - Vec2(60, 0), at + Vec2(60, 0)));
    auto* turn = addRecord(new ActionTurn());
    auto* attack = addRecord(new ActionAttack());
    // The chosen sequence number indexes this list, so its order must agree with the numbers think
    // uses.
    sequences = {{stand, walk}, {walk}, {turn, walk}, {turn, attack}};

    area = Collider::create(220, 48, "BigEarthArea", "BigEarthArea", this);
    area->trigger = true;
    area->retain();
    area->setPosition(getPosition());
    setName("BigEarth");
    addType("BigEarth");
    onEnter();
    return true;
}

bool BigEarth::playerInArea() {
    GameObject* player = EnemyCommon::findPlayer();
    // With no heroine, or one without a trigger collider, the area counts as empty.
    return player && player->triggerCollider && area->getRect().intersectsRect(player->triggerCollider->getRect());
}

void BigEarth::updateBehaviour(float dt) {
    if (!checkMove()) {
        walkDirection = -walkDirection;
        stopCurrentAction();
    }
    NeoEnnemi::updateBehaviour(dt);
    area->setPosition(getPosition());
}

void BigEarth::onActionFinished() {
    if (!dying) nextAction();
}

void BigEarth::think() {
    if (playerInArea()) {
        selectedSequence = TurnWalk + GameRandom::next() % 2;
    } else if (GameRandom::next() % 4 == 3) {
        selectedSequence = TurnAttack;
    } else {
        selectedSequence = GameRandom::next() % 2;
    }
    GameObject* player = EnemyCommon::findPlayer();
    Vector<FiniteTimeAction*> steps;
    for (ActionIA* record : sequences[selectedSequence]) {
        if (dynamic_cast<ActionTurn*>(record)) {
            // Without a heroine, or at equal x, it turns left.
            walkDirection = player && player->getPositionX() > getPositionX() ? 1 : -1;
            const int facing = walkDirection;
            steps.pushBack(DelayTime::create(0.1f));
            steps.pushBack(CallFunc::create([this, facing] { setDirection(facing); }));
        } else if (auto* stand = dynamic_cast<ActionStand*>(record)) {
            steps.pushBack(CallFunc::create([this] { playNamedAnimation(animationNames[0], kBigEarthFrameDelay, true); }));
            steps.pushBack(DelayTime::create(stand->drawDuration()));
        } else if (dynamic_cast<ActionWalkTo*>(record)) {
            // Draws 36 to 83 px; at 12 px per second the walk takes 3 to about 6.9 s.
            const float distance = static_cast<float>(36 + GameRandom::next() % 48);
            moveDirection = walkDirection;
            const int facing = walkDirection;
            steps.pushBack(CallFunc::create([this, facing] { setDirection(facing); }));
            steps.pushBack(CallFunc::create([this] { playNamedAnimation(animationNames[1], kBigEarthFrameDelay, true); }));
            steps.pushBack(MoveBy::create(distance / 12, Vec2(moveDirection * distance, 0)));
        } else if (dynamic_cast<ActionAttack*>(record)) {
            steps.pushBack(CallFunc::create([this] { playNamedAnimation(animationNames[0], kBigEarthFrameDelay, true); }));
            // Twelve shots 0.47 s apart, the first 0.1 s in. With the closing 0.2 s the volley
            // lasts 5.84 s, so a plan stopped midway loses the shots still to come.
            for (int i = 0; i < 12; ++i) {
                steps.pushBack(DelayTime::create(0.1f));
                steps.pushBack(CallFunc::create([this] { shoot(); }));
                steps.pushBack(DelayTime::create(0.37f));
            }
            steps.pushBack(DelayTime::create(0.2f));
        }
    }
    runPlan(steps);
}

void BigEarth::shoot() {
    const float dx = flipX ? -6.0f : 6.0f;
    // An even draw between a low shot, 10 px below the centre, and one 1 px above it.
    const float dy = GameRandom::next() % 2 == 1 ? -10.0f : 1.0f;
    // The registry keeps the shot alive; the double spike keeps no hold on it.
    Projectile* shot = Projectile::createWithSprite(getPosition() + Vec2(dx, dy), "tara_projectile", "");
    if (shot) {
        shot->setFlipX(!flipX);
        if (shot->body) {
            // The direction carries the sign and the limit the size, both 4.8; the vertical values
            // stay as the shot was created with.
            shot->body->direction.x = (flipX ? -1.0f : 1.0f) * 4.8f;
            shot->body->maxVelocity.x = 4.8f;
        }
    }
    // The sound plays even when no shot could be made.
    SoundEngine::getInstance()->playEffect(45);
}

void BigEarth::startDeath() {
    // Keeps a repeated call from starting the trembling and the burst twice.
    if (dying) return;
    dying = true;
    // The crystal's death, its shards bursting in a puff.
    BigCrystal::dieTrembling(this, "particule2_0000");
}
