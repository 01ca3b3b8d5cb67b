// The red mouth's cycle: wait, open, ten lobbed shots, close.
#include "enemies/RedMouth.h"

#include "core/AnimationBuilder.h"
#include "enemies/DeathFlower.h"
#include "enemies/SkullShell.h"
#include "physics/Collider.h"

// Runs a rooted mouth through a repeating plan. think expands the stored stand and shoot records
// into timed steps: face the heroine, wait, open, fire the volley, pause and close. Opening and
// closing share one animation, found by name in `animations`, and its frame count sets how long
// the plan waits for each. When the plan ends, the next action is asked for.
USING_NS_CC;

const std::string RedMouth::animationNames[1] = {"redmouth"};
// The gaps add up to 2.2 s, four of 0.25 and six of 0.2, and the first passes before the first
// shot.
const float RedMouth::kShotGaps[10] = {0.25f, 0.2f, 0.2f, 0.25f, 0.2f, 0.2f, 0.25f, 0.2f, 0.2f, 0.25f};

RedMouth* RedMouth::create(ValueMap& data) {
    auto* mouth = new RedMouth();
    if (!mouth->initWithData(data)) {
        delete mouth;
        return nullptr;
    }
    mouth->autorelease();
    return mouth;
}

bool RedMouth::initWithData(ValueMap& data) {
    if (!NeoEnnemi::initWithData(data)) return false;
    return init();
}

bool RedMouth::init() {
    const std::string& name = animationNames[0];
    setSpriteSheet(true, "redmouths" + std::to_string(zDepth), "redmouths");
    // Closed until the first opening.
    setSprite(Sprite::createWithSpriteFrameName(name + "_0000.png"));
    // Stored under the name that frameCount and closeMouth look up.
    addAnimation(buildAnimation(name, "redmouths"), name);

    setTriggerCollider(Collider::create(34, 12, "RedMouth", "RedMouth", this));
    listedTypes = {"DeadZone", "HitZone"};

    auto* stand = addRecord(new ActionStand(2.5f, 5.5f));
    auto* shoots = addRecord(new ActionShoots());
    sequences = {{stand, shoots}};

    life = maxLife = 10;
    attackPower = 1;
    defence = 0;
    dropChance = 40;
    deathEffectSize = 2;
    knockbackOnHit = knockbackOnGuard = false;

    setName("RedMouth");
    addType("RedMouth");
    onEnter();
    return true;
}

// Gives 0 when the animation is absent, which makes the plan's waits for opening and closing zero.
int RedMouth::frameCount() const {
    auto found = animations.find(animationNames[0]);
    return found != animations.end() && found->second ? static_cast<int>(found->second->getFrames().size()) : 0;
}

void RedMouth::think() {
    // Ten frames would give 10 x 0.07 = 0.7 s. The plan waits by this time, not on the animation's
    // own end, so both must use kFrameDelay.
    const float motion = static_cast<float>(frameCount()) * kFrameDelay;
    Vector<FiniteTimeAction*> steps;
    for (ActionIA* record : sequences[0]) {
        if (auto* stand = dynamic_cast<ActionStand*>(record)) {
            // Runs as a step, not now, so the mouth turns by the heroine's place when the wait
            // begins; the shooting part turns it once more.
            steps.pushBack(CallFunc::create([this] { DeathFlower::faceHero(this); }));
            steps.pushBack(DelayTime::create(stand->drawDuration()));
        } else if (dynamic_cast<ActionShoots*>(record)) {
            steps.pushBack(CallFunc::create([this] { DeathFlower::faceHero(this); }));
            steps.pushBack(CallFunc::create([this] { playNamedAnimation(animationNames[0], kFrameDelay, false); }));
            steps.pushBack(DelayTime::create(motion));
            // The sprite keeps the open frame, and the opening can be played again next time.
            steps.pushBack(CallFunc::create([this] { stopAnimation(); }));
            // With a ten-frame animation the whole part lasts 0.7 to open, 2.2 of shots, 0.45 of
            // pause and 0.7 to close: 4.05 s.
            for (float gap : kShotGaps) {
                steps.pushBack(DelayTime::create(gap));
                steps.pushBack(CallFunc::create([this] { shoot(); }));
            }
            steps.pushBack(DelayTime::create(kCloseDelay));
            steps.pushBack(CallFunc::create([this] { closeMouth(); }));
            steps.pushBack(DelayTime::create(motion));
            // Clears the closing animation after its last frame, as was done for the opening,
            // before the next round plays it.
            steps.pushBack(CallFunc::create([this] { stopAnimation(); }));
        }
    }
    runPlan(steps);
}

void RedMouth::shoot() { SkullShellSup::lobShot(this, 12); }

// Returns early when the animation is absent or has no frames, leaving the sprite as it is.
void RedMouth::closeMouth() {
    auto found = animations.find(animationNames[0]);
    if (found == animations.end() || !found->second || found->second->getFrames().empty()) return;
    stopAnimation();
    // This call takes frames per second where playNamedAnimation takes seconds per frame, hence
    // the inverse: 1 / 0.07 is about 14.3. The last flag plays it backward.
    runAnimation(found->second, 1.0f / kFrameDelay, false, true);
}

void RedMouth::stopCurrentAction() { DeathFlower::stopPlanAndEffect(this); }
