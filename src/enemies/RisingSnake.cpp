// The rising snakes' watch, rise and sink.
#include "enemies/RisingSnake.h"

#include "actors/EnemyCommon.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "effects/SmoothyMove.h"
#include "physics/Collider.h"

// Drives a snake that waits low, rises when the heroine enters its area and sinks when she has
// left. `kind` supplies names and attack, and think picks a sequence from her presence and
// snakeState, then turns its records into a plan. updateBehaviour may cut a sink that has not
// started moving, and keeps the head box on the snake. The other overrides keep that box and its
// registration in step with the snake's life.
USING_NS_CC;

// Balances the retain in init; the area is not among the `extras`.
RisingSnake::~RisingSnake() { CC_SAFE_RELEASE(area); }

bool RisingSnake::initWithData(ValueMap& data) {
    if (!NeoEnnemi::initWithData(data)) return false;
    return init();
}

bool RisingSnake::init() {
    setSpriteSheet(true, kind.sheet + std::to_string(zDepth), kind.sheet);
    setSprite(Sprite::createWithSpriteFrameName(kind.animation + "_0000.png"));
    addAnimation(buildAnimation(kind.animation, kind.sheet), kind.animation);
    // The body sways the whole time, whatever the snake does.
    playNamedAnimation(kind.animation, 0.07f, true);

    const std::vector<std::string> others = {"Ennemi", "NPC"};
    Collider* body = Collider::create(18, 108, kind.bodyName, kind.bodyName, this);
    body->setOffset(-10, -6);
    body->ignoreList = others;
    setTriggerCollider(body);
    Collider* head = Collider::create(46, 20, "HitTouchBox", "HitTouchBox", this);
    head->setOffset(0, 40);
    head->trigger = true;
    head->ignoreList = others;
    hitTouchBox = extras.add(head);

    auto* stand = addRecord(new ActionStand(1.0f, 1.5f));
    auto* getUp = addRecord(new ActionGetUp());
    auto* getDown = addRecord(new ActionGetDown());
    // think indexes this list by currentSequence, so its order must match Wait, Rise and Sink. The
    // two stands before the sink leave 2 to 3 s in which the heroine's return can cancel it.
    sequences = {{stand}, {getUp, stand}, {stand, stand, getDown}};

    life = maxLife = 6;
    attackPower = kind.attack;
    defence = 0;
    dropChance = 40;
    deathEffectSize = 1;
    richLoot = true;
    knockbackOnHit = false; // a blow never pushes it
    direction = flipX ? -1 : 1;

    area = Collider::create(180, 168, kind.areaName, kind.areaName, this);
    area->setOffset(0, 26);
    area->trigger = true;
    area->ignoreList = others;
    // Held by this object itself, since create's reference is not kept by anyone else here.
    area->retain();
    area->setPosition(getPosition());
    snakeState = Down;
    currentSequence = NoSequence;
    moving = false;
    setName(kind.objectName);
    addType(kind.objectName);
    onEnter();
    return true;
}

bool RisingSnake::heroNear() {
    return EnemyCommon::playerInArea(area, this);
}

void RisingSnake::think() {
    // Read once, so both tests below judge the same moment.
    const bool heroClose = heroNear();
    // Wait is the fallback: near and already up, or away and already down, nothing moves.
    currentSequence = Wait;
    if (heroClose && snakeState == Down) currentSequence = Rise;
    if (!heroClose && snakeState == Up) currentSequence = Sink;
    // Waiting, the stands are half as long at most.
    const float k = currentSequence == Wait ? 2.0f : 1.0f;
    Vector<FiniteTimeAction*> actions;
    for (ActionIA* record : sequences[currentSequence]) {
        if (auto* stand = dynamic_cast<ActionStand*>(record)) {
            const float r = static_cast<float>(GameRandom::next()) / static_cast<float>(GameRandom::kMax);
            // With limits 1.0 and 1.5, a rise or sink draws 1.0 to 1.5 s. Waiting halves only the
            // upper limit, to 0.75, so the span is -0.25 and the draw falls between 0.75 and 1.0
            // s.
            actions.pushBack(DelayTime::create((stand->maxDuration / k - stand->minDuration) * r + stand->minDuration));
        } else if (dynamic_cast<ActionGetUp*>(record) || dynamic_cast<ActionGetDown*>(record)) {
            const bool up = dynamic_cast<ActionGetUp*>(record) != nullptr;
            actions.pushBack(CallFunc::create([this] { setMoving(true); }));
            // Both ways use the same distance with opposite signs, so a full rise and a full sink
            // cancel out.
            actions.pushBack(SmoothyMove::create(kMoveTime, Vec2(0, up ? kRise : -kRise)));
            // The state changes only once the move is complete; until then it still names the side
            // the snake left.
            actions.pushBack(CallFunc::create([this, up] { setState(up ? Up : Down); }));
            actions.pushBack(CallFunc::create([this] { setMoving(false); }));
        }
    }
    runPlan(actions);
}

void RisingSnake::updateBehaviour(float dt) {
    // She came back before the sink began to move: it stays up.
    if (heroNear() && currentSequence == Sink && !moving) stopCurrentAction();
    NeoEnnemi::updateBehaviour(dt);
    // Placed after the base step, so the head box follows where that step left the snake.
    hitTouchBox->setPosition(getPosition());
}

void RisingSnake::reset() {
    NeoEnnemi::reset();
    snakeState = Down;
}

void RisingSnake::activate() {
    // Calls GameObject's activate directly, passing over NeoEnnemi's, and only for a snake that is
    // not disabled.
    if (!disabled) GameObject::activate();
    // A dead snake's head stays harmless.
    hitTouchBox->setEnabled(!disabled);
    // The extra boxes are registered only while the snake is in the world; deactivate takes them
    // out again.
    if (isInWorld()) extras.setRegistered(true);
}

void RisingSnake::deactivate() {
    NeoEnnemi::deactivate();
    hitTouchBox->setEnabled(false);
    extras.setRegistered(false);
}

void RisingSnake::destroyObject() {
    // Unregistered before the base destroys the object, while the boxes are still there to take
    // out.
    extras.setRegistered(false);
    NeoEnnemi::destroyObject();
}

void RisingSnake::die() {
    NeoEnnemi::die();
    hitTouchBox->setEnabled(false);
}
