// The hopping blobs' shared senses and motions.
#include "enemies/BlobSenses.h"

#include "actors/EnemyCommon.h"
#include "actors/Ennemi.h"
#include "audio/SoundEngine.h"
#include "core/GameRandom.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"

#include <algorithm>
#include <cmath>

// Feels out where a hopping blob may go, then carries its walks and hops forward one frame at a
// time. The probing functions clear the blob's ground and hazard flags, let the physics engine
// process one sensor at a time and read the flags back. The stepping functions keep their progress
// in flags owned by the caller, which must pass the same ones on each frame. The remaining
// functions draw weighted choices, work out hop speeds and launch the shots of a death burst.
USING_NS_CC;

namespace BlobSenses {

namespace {

// Must run before a round of probes: the sensors do not follow the blob by themselves here, and
// flags left from an earlier round would count as fresh findings.
void gather(Ennemi* blob) {
    for (Collider* sensor : blob->sensors)
        if (sensor) sensor->setPosition(blob->getPosition());
    blob->sensorGround.fill(false);
    blob->sensorHazard.fill(false);
}

// probeIndex names the sensor under test while its contacts are processed. Callers put it back to
// -1 once their round of probes is over.
void probe(Ennemi* blob, int index) {
    blob->probeIndex = index;
    if (blob->sensors[index]) PhysicEngine::getInstance()->processContacts(blob->sensors[index], ContactFilterBoth);
}

// The first surface met ahead (at body height, one step down, two steps down) must be safe.
bool safeAhead(Ennemi* blob) {
    // The hazard test comes before the ground test, so a surface that is both is refused. Ground
    // at sensor 2 ends the search at once, which is why a wall ahead still counts as walkable.
    for (int i = 2; i <= 3; ++i) {
        probe(blob, i);
        if (blob->sensorHazard[i]) return false;
        if (blob->sensorGround[i]) return true;
    }
    // The last sensor has to find ground: when all three find nothing, the drop is too deep and
    // the answer is no.
    probe(blob, 4);
    return blob->sensorGround[4] && !blob->sensorHazard[4];
}

} // namespace

Moves canWalkAhead(Ennemi* blob) {
    gather(blob);
    Moves moves;
    moves.walk = safeAhead(blob);
    blob->probeIndex = -1;
    return moves;
}

Moves canHop(Ennemi* blob, bool forward) {
    gather(blob);
    Moves moves;
    probe(blob, 0);
    if (!blob->sensorGround[0] && !blob->sensorHazard[0]) {
        moves.hopUp = true;
        if (forward) {
            probe(blob, 1);
            // A forward hop is considered only after the straight one has passed, so hopForward is
            // never true without hopUp.
            if (!blob->sensorGround[1] && !blob->sensorHazard[1]) moves.hopForward = safeAhead(blob);
        }
    }
    blob->probeIndex = -1;
    return moves;
}

bool wallAhead(const Ennemi* blob, const ContactInfo& contact, int moveDirection) {
    Collider* main = blob->collider;
    if (!main || contact.colliderA != main || !contact.colliderB || contact.colliderB->trigger) return false;
    const Rect a = main->getRect();
    const Rect b = contact.colliderB->getRect();
    // The contact's own x is used rather than the current one, so the wall must have lain wholly
    // ahead at that point. With a box 20 px wide and p = 100, a blob moving right needs a wall
    // starting at 110 or beyond, which its box now reaches.
    const float p = contact.positionA.x;
    const float w = a.size.width;
    const bool ahead = (moveDirection == 1 && b.getMinX() >= p + w / 2 && a.getMaxX() >= b.getMinX()) ||
                       (moveDirection == -1 && p - w / 2 >= b.getMaxX() && b.getMaxX() >= a.getMinX());
    // A solid whose top is within 0.1 px of the blob's underside is the floor and not a wall.
    return ahead && p != main->getPosition().x && std::fabs(a.getMinY() - b.getMaxY()) > 0.1f;
}

void forgetSensors(Ennemi* blob) {
    for (Collider* sensor : blob->sensors)
        if (sensor) PhysicEngine::getInstance()->forgetContacts(sensor);
}

// With bases 60 and 40, a roll of 0 to 60 picks the first kind and 61 to 99 the second. A kind
// whose tiredness has reached its base is rolled again, so at least one kind the roll can reach
// must have a base above its tiredness, or the loop does not end. The fallback must be a valid
// index too, as its base is read.
int drawTired(const float* base, float* tiredness, int count, int fallback) {
    int chosen = fallback;
    for (;;) {
        const int r = GameRandom::next() % 100;
        float sum = 0;
        chosen = fallback;
        for (int i = 0; i < count; ++i) {
            sum = std::trunc(sum + base[i]);
            if (sum >= r) {
                chosen = i;
                break;
            }
        }
        if (base[chosen] > tiredness[chosen]) break;
    }
    for (int i = 0; i < count; ++i)
        tiredness[i] = i == chosen ? std::min(tiredness[i] + 10, 100.0f) : std::max(tiredness[i] - 5, 0.0f);
    return chosen;
}

float gravityPull(const RigidBody* body) {
    return body ? body->direction.y * body->acceleration.y * 0.015f : 0.03f;
}

// The first term is the usual speed for rising to a height against a constant pull, and s / height
// adds a little to it. For a pull of 0.03 and a height of 54, s is 1.8 and the result about 1.83.
// The height must be above zero.
float hopSpeed(float pull, float height) {
    const float s = std::sqrt(2 * height * pull);
    return s + s / height;
}

void turn(Ennemi* blob) {
    if (GameRandom::next() % 3 == 0) {
        GameObject* hero = EnemyCommon::findPlayer();
        // Without a heroine, or with her at the same x, this turn goes left.
        blob->direction = hero && hero->getPositionX() > blob->getPositionX() ? 1 : -1;
    } else {
        blob->direction = -blob->direction;
    }
    blob->moveDirection = 0;
}

void steer(Ennemi* blob, bool hopping, bool flying, float drift) {
    RigidBody* body = blob->body;
    if (!body) return;
    body->direction.x = blob->moveDirection * body->auxVector1.x;
    if (blob->knockedBack) return;
    if (hopping && flying) {
        const float pull = gravityPull(body);
        // Take-off speed divided by pull is the rise time in frames, so this is the drift divided
        // by that time. With a drift of 54 and a pull of 0.03 the rise takes about 61 frames,
        // giving some 0.88 px a frame.
        const float speed = drift * pull / hopSpeed(pull, drift);
        body->maxVelocity.x = speed;
        body->velocity.x = blob->moveDirection * speed;
    } else if (hopping) {
        body->maxVelocity.x = 0;
        body->velocity.x = 0;
    } else {
        body->maxVelocity.x = 1;
    }
}

bool stepWalk(Ennemi* blob, float elapsed, float duration, float targetX, float noTarget, bool& walking) {
    RigidBody* body = blob->body;
    if (!body) return false;
    // A duration of zero or less means no time limit. When time runs out in the air, the walk goes
    // on until the blob is grounded.
    if (duration > 0 && elapsed >= duration && body->grounded) {
        walking = false;
        return true;
    }
    // Being less than one frame's step from the target counts as arrival, and moving below full
    // speed counts as being held up.
    if (targetX != noTarget && (std::fabs(blob->getPositionX() - targetX) < body->maxVelocity.x ||
                                std::fabs(body->velocity.x) < body->maxVelocity.x)) {
        blob->moveDirection = 0;
        walking = false;
        return body->grounded;
    }
    return false;
}

// The flags pass from requested to airborne to landing, and each stage needs a later call than the
// one before. Without a current animation the hop waits in its stage.
bool stepHop(Ennemi* blob, float height, float targetX, float noTarget, bool& requested, bool& airborne,
             bool& landing) {
    RigidBody* body = blob->body;
    const bool animationOver = blob->currentAnimate && blob->currentAnimate->isDone();
    bool over = false;
    if (requested) {
        if (animationOver) {
            SoundEngine::getInstance()->playEffect(44);
            if (body) {
                body->velocity.y = hopSpeed(gravityPull(body), height);
                body->setPlatform(nullptr);
                // Grounded is cleared by hand so that the next call does not take the floor just
                // left for the landing.
                body->grounded = false;
            }
            requested = false;
            airborne = true;
        }
    } else if (body && body->grounded) {
        if (airborne) {
            if (!landing) SoundEngine::getInstance()->playEffect(46);
            landing = true;
            airborne = false;
            body->velocity.x = 0;
        } else if (landing && animationOver) {
            landing = false;
            blob->moveDirection = 0;
            over = true;
        }
    }
    if (airborne && body && !body->grounded && targetX != noTarget) {
        const float x = blob->getPositionX();
        // Stopping within one step of the target keeps the blob from swinging back and forth
        // across it.
        if (std::fabs(x - targetX) < body->maxVelocity.x)
            blob->moveDirection = 0;
        else
            blob->moveDirection = x <= targetX ? 1 : -1;
    }
    return over;
}

void tremble(GameObject* blob) {
    if (!blob->sprite) return;
    Vector<FiniteTimeAction*> steps;
    for (int i = 0; i < 25; ++i) {
        steps.pushBack(DelayTime::create(0.04f));
        steps.pushBack(CallFunc::create([blob] {
            const int dx = GameRandom::next() % 5 - 2;
            const int dy = GameRandom::next() % 5 - 2;
            blob->setSpriteOffset(static_cast<float>(dx), static_cast<float>(dy));
        }));
    }
    blob->sprite->runAction(Sequence::create(steps));
}

void aim(RigidBody* b, int d, float vx, float vy, float maxY) {
    if (!b) return;
    b->gravity = true;
    b->direction = Vec2(2.0f * d, 2.1f);
    b->auxVector1 = Vec2(2, 2.1f);
    b->velocity = Vec2(vx, vy);
    // The limits take the size of vx without its sign, while velocity and direction carry the
    // side.
    b->maxVelocity = b->acceleration = b->auxVector2 = Vec2(std::fabs(vx), maxY);
    b->deceleration = b->auxVector3 = Vec2::ZERO;
    // Comes last so that the air parameters are copied from the values just set.
    b->copyToAirParameters();
}

// The counters record the sides drawn, not the sides thrown. The sixth left draw makes left 6, so
// that shot already goes right, and later ones do too because left is tested first. Odd shots
// leave at 4.85 to 5.83 upward and even ones at 3.75 to 4.57, both under the limit of 6.
void Spray::throwShot(RigidBody* body, int i, int side) {
    (side < 0 ? left : right) += 1;
    int d = side;
    if (left > 5)
        d = 1;
    else if (right > 5)
        d = -1;
    float vx, vy;
    if (i % 2 == 1) {
        vy = static_cast<float>(GameRandom::next() % 60) / 60 + 4.85f;
        vx = (static_cast<float>(GameRandom::next() % 90) / 100 + 1.5f) * d;
    } else {
        vy = static_cast<float>(GameRandom::next() % 50) / 60 + 3.75f;
        vx = (static_cast<float>(GameRandom::next() % 80) / 100 + 0.4f) * d;
    }
    aim(body, d, vx, vy, 6);
}

} // namespace BlobSenses
