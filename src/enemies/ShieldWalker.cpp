// The shield walkers' shared pieces.
#include "enemies/ShieldWalker.h"

#include "actors/ActionIA.h"
#include "actors/EnemyCommon.h"
#include "actors/NeoEnnemi.h"
#include "audio/SoundEngine.h"
#include "core/AnimationBuilder.h"
#include "core/GameRandom.h"
#include "physics/Collider.h"
#include "physics/PhysicEngine.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"

#include <algorithm>
#include <cmath>

// Stateless helpers that work on whichever walker is passed in. A walker's list of records is
// turned step by step into cocos actions: the random lengths and sides are drawn while the plan is
// built, but turns and animations happen only when the running plan reaches them. The weapon box,
// the held crouch and the overhead guard are instead meant to be driven repeatedly, and act only
// when something has changed since the last call.
USING_NS_CC;

namespace ShieldWalker {

void addAnimations(GameObject* self, const std::vector<std::string>& names, const std::string& sheet) {
    for (const std::string& name : names) {
        Animation* animation = buildAnimation(name, sheet);
        // A name left out here later counts 0 frames in frames(), so lengths worked out from it
        // can go below zero, which wait() absorbs.
        if (!animation || animation->getFrames().empty()) {
            log("data error: sheet \"%s\" has no frames for animation \"%s\"", sheet.c_str(), name.c_str());
            continue;
        }
        self->addAnimation(animation, name);
    }
}

int frames(const GameObject* self, const std::string& name) {
    auto found = self->animations.find(name);
    return found == self->animations.end() ? 0 : static_cast<int>(found->second->getFrames().size());
}

DelayTime* wait(float seconds) { return DelayTime::create(std::max(seconds, 0.0f)); }

// The cast to float comes before the division, which would otherwise be cut to a whole number.
// With 1 and 2 as ends, a raw draw of 8192 gives about 1.25. Equal ends give that value but still
// use up one random number.
float draw(float shortest, float longest) {
    return shortest + (longest - shortest) * static_cast<float>(GameRandom::next()) / GameRandom::kMax;
}

Collider* makeWeaponBox(GameObject* owner, float width, float height, Vec2 offset) {
    Collider* box = Collider::create(width, height, "Weapon", "Weapon", owner);
    box->trigger = true;
    box->setOffset(offset.x, offset.y);
    box->addTag("Ennemi");
    box->ignoreList = {"Ennemi", "NPC", "Collectible"};
    box->setEnabled(false);
    return box;
}

// Works on changes only: with `firstLive` 5, frames 0 to 4 keep the box off, frame 5 switches it
// on with the sound, and later frames do nothing more. If the animation loops back to frame 0 the
// box goes off again, so the next pass sounds anew.
void driveWeapon(NeoEnnemi* self, Collider* box, bool attacking, int firstLive, Vec2 offset) {
    if (!box) return;
    if (attacking) {
        box->setOffset(offset.x, offset.y);
        box->setPosition(self->getPosition());
        // With no running animation there is no frame to read, so the box keeps the state it had.
        if (!self->currentAnimate) return;
        const bool live = self->getCurrentFrameIndex() >= firstLive;
        if (live && !box->enabled) {
            box->setEnabled(true);
            SoundEngine::getInstance()->playEffect(51);
        } else if (!live && box->enabled) {
            PhysicEngine::getInstance()->forgetContacts(box);
            box->setEnabled(false);
        }
    } else if (box->enabled) {
        PhysicEngine::getInstance()->forgetContacts(box);
        box->setEnabled(false);
    }
}

PlayerObject* hero() {
    GameObject* found = EnemyCommon::findPlayer();
    return found ? found->toPlayerObject() : nullptr;
}

// The height test is lopsided. For a walker at y 200 with a 60 px body she must be at 122 or
// higher (122 + 48 = 170, the body's bottom), though up to 300 is allowed above. At exactly the
// same x neither side matches and the answer is false.
bool heroInReach(const NeoEnnemi* self, const PlayerObject* hero) {
    if (!hero) return false;
    const Vec2 h = hero->getPosition();
    const float x = self->getPositionX(), y = self->getPositionY();
    const float height = self->collider ? self->collider->getRect().size.height : 0;
    if (!(std::fabs(h.x - x) < 120 && std::fabs(h.y - y) <= 100 && h.y + 48 >= y - height / 2)) return false;
    return (x > h.x && self->direction == -1 && hero->facing == 1) ||
           (x < h.x && self->direction == 1 && hero->facing == -1);
}

// Tests only place and heading, not whether she is really falling; guardOverhead() adds that. A
// true result also guarantees that she has a body, which guardOverhead() relies on.
bool heroComingDown(const NeoEnnemi* self, const PlayerObject* hero) {
    if (!hero || !hero->body || !hero->collider || !self->collider) return false;
    const Vec2 h = hero->getPosition();
    const float x = self->getPositionX();
    const float input = hero->body->direction.x;
    const bool toward = (input > 0 && x > h.x) || (input < 0 && x < h.x);
    const bool above = hero->collider->getRect().getMinY() - 10 > self->collider->getRect().getMaxY();
    return h.distance(self->getPosition()) < 90 && above && (std::fabs(h.x - x) < 24 || toward);
}

bool heroBehind(const NeoEnnemi* self, const Vec2& p) {
    const float x = self->getPositionX();
    return p.distance(self->getPosition()) < 240 &&
           ((p.x > x && self->direction == -1) || (p.x < x && self->direction == 1));
}

// Draws a target between the record's points and returns the signed way to it. `firstPoint` must
// be the left one, or the final clamp breaks. With home 500, points 440 and 560 and the walker at
// 530, a target of 535 gives 5, widened to 24; as that leads away from home, it becomes -24 half
// the time.
float walkDistance(NeoEnnemi* self, const PointsActionIA* walk) {
    const float x = self->getPositionX();
    float dx = draw(walk->firstPoint.x, walk->secondPoint.x) - x;
    if (dx >= 0 && dx < 24)
        dx = 24;
    else if (dx > -24 && dx < 0)
        dx = -24;
    const float home = self->getInitialPosition().x;
    if (x > home && dx > 0) {
        if (GameRandom::next() % 2 == 0) dx = -std::fabs(dx);
    } else if (x < home && dx < 0) {
        if (GameRandom::next() % 2 == 0) dx = std::fabs(dx);
    }
    // The clamp comes last so that the record's ends win over the 24 px minimum: at x 550 with the
    // right end at 560, a step of 24 shrinks to 10.
    dx = std::min(std::max(dx, walk->firstPoint.x - x), walk->secondPoint.x - x);
    const int side = dx > 0 ? 1 : -1;
    self->moveDirection = self->walkDirection = side;
    return dx;
}

// The walk's ends are fixed from the position at this moment, so call it while the walker still
// stands on its starting spot. The order of the calls sets the indices.
void addPacingRecords(NeoEnnemi* self, float band) {
    const Vec2 p = self->getPosition();
    self->addRecord(new ActionStand(1.0f, 2.0f));
    self->addRecord(new ActionShortStand(0.5f, 0.5f));
    self->addRecord(new ActionShortWait(0.5f, 0.5f));
    self->addRecord(new ActionLongWait(1.0f, 2.0f));
    self->addRecord(new ActionWalkTo(-1, p + Vec2(-band, 0), p + Vec2(band, 0)));
}

bool pushPacingStep(NeoEnnemi* self, ActionIA* record, float heroX, const Pacing& pacing,
                    Vector<FiniteTimeAction*>& steps) {
    if (dynamic_cast<ActionTurn*>(record)) {
        // The side is settled while planning and copied into the call, so she may have moved past
        // by the time the walker turns. Level with her, it turns left.
        const int side = heroX > self->getPositionX() ? 1 : -1;
        steps.pushBack(wait(0.1f));
        steps.pushBack(CallFunc::create([self, side] { self->setDirection(side); }));
    } else if (dynamic_cast<ActionStand*>(record) || dynamic_cast<ActionShortStand*>(record)) {
        auto* timed = static_cast<TimedActionIA*>(record);
        steps.pushBack(pacing.upright());
        steps.pushBack(pacing.stand());
        steps.pushBack(wait(draw(timed->minDuration, timed->maxDuration)));
    } else if (dynamic_cast<ActionShortWait*>(record) || dynamic_cast<ActionLongWait*>(record)) {
        auto* timed = static_cast<TimedActionIA*>(record);
        // A wait adds no posture or animation step, so whatever the step before it left showing
        // stays on.
        steps.pushBack(wait(draw(timed->minDuration, timed->maxDuration)));
    } else if (auto* walk = dynamic_cast<ActionWalkTo*>(record)) {
        // This sets the moving side at once, while the visible turn waits for its step in the
        // plan.
        const float dx = walkDistance(self, walk);
        const int side = dx > 0 ? 1 : -1;
        steps.pushBack(pacing.upright());
        steps.pushBack(CallFunc::create([self, side] { self->setDirection(side); }));
        steps.pushBack(pacing.walk());
        // Dividing by 24 keeps the speed constant whatever the length: 48 px takes 2 s.
        steps.pushBack(MoveBy::create(std::fabs(dx) / 24, Vec2(dx, 0)));
    } else {
        return false;
    }
    return true;
}

// May be called every frame, since the animation is started only if it is not already showing. The
// second test keeps a failed start from asking for a frame: 8 frames give index 7, but a missing
// animation would give -1.
void holdLastFrame(NeoEnnemi* self, const std::string& name, float frameDelay) {
    if (!self->isShowingAnimation(name)) self->playNamedAnimation(name, frameDelay, false);
    if (self->isShowingAnimation(name) && self->currentAnimate) self->currentAnimate->gotoFrame(frames(self, name) - 1);
}

// The guard starts on the change from not falling to falling, so one drop does not restart the
// plan on each call. On the early return the flag keeps its last value, and the caller must store
// it between calls.
void guardOverhead(NeoEnnemi* self, bool& heroFalling, const std::function<FiniteTimeAction*()>& defence) {
    PlayerObject* h = hero();
    if (!heroComingDown(self, h)) return;
    const bool falling = !h->body->grounded && h->body->velocity.y < 0;
    if (falling && !heroFalling) {
        self->stopCurrentAction();
        Vector<FiniteTimeAction*> steps;
        steps.pushBack(defence());
        steps.pushBack(wait(0.5f));
        self->runPlan(steps);
    }
    heroFalling = falling;
}

} // namespace ShieldWalker
