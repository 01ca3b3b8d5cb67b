// Anguis's geyser: its script, its bob and its throw.
#include "bosses/WaterBlast.h"

#include "effects/SmoothyMove.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "ui/Interface.h"
#include "world/ObjectRegistry.h"

// Drives the geyser with two actions running side by side: a script that peeks, rises, sinks and
// finishes, and an endless bob. Their moves are relative, so they add up. timingFor picks the
// script's times, and onTriggerEnter handles the heroine's touch, with a separate ending when it
// leaves her no life.
USING_NS_CC;

namespace {
const WaterColumn::Style kWaterBlastStyle = {4, "materialsSpriteSheet", "waterhead", "waterhead_0000.png", "waterbase",
                                   "waterbase_0000.png", true};
} // namespace

WaterBlast* WaterBlast::create(Vec2 groundPoint, bool quick, float holdTime) {
    auto* geyser = new WaterBlast();
    if (!geyser->initWithTiming(groundPoint, quick, holdTime)) {
        delete geyser;
        return nullptr;
    }
    geyser->autorelease();
    return geyser;
}

WaterBlast::Timing WaterBlast::timingFor(bool quick, float holdTime) {
    // A positive holdTime wins over quick and lengthens the peek: 2 gives a secondWait of 2.7 s
    // and 5.7 s in all. Each wait starts together with its move, so it must be at least as long;
    // lastWait equals sink in each row, so finish comes as the sinking ends.
    if (holdTime > 0) return {0.7f, 0.45f, holdTime + 0.7f, 0.6f, 1.5f, 0.8f, 0.8f, 0.4f};
    if (quick) return {1.0f, 0.45f, holdTime + 1.0f, 0.65f, 1.8f, 1.0f, 1.0f, 0.4f};
    return {1.0f, 0.55f, 1.5f, 0.75f, 2.6f, 1.4f, 1.4f, 0.6f};
}

bool WaterBlast::initWithTiming(Vec2 groundPoint, bool quick, float holdTime) {
    if (!initWithPower(kWaterBlastStyle.basePower)) return false;
    hero = dynamic_cast<PlayerObject*>(ObjectRegistry::findObjectByName("Player"));
    // The column's top starts 10 px under the ground point.
    const Vec2 start = groundPoint - Vec2(0, kHeight / 2 + 10);
    if (!initColumn(kWaterBlastStyle, Size(36, kHeight), false, &start)) return false;
    startScript(timingFor(quick, holdTime));
    return true;
}

void WaterBlast::moveVertically(float duration, float distance) {
    runAction(SmoothyMove::create(duration, Vec2(0, distance)));
}

// Leaving the bob aside, the top goes from 10 px under the ground point to 23 above it after kPeek
// and 193 after kRise, then to 9 under it after kSink.
void WaterBlast::startScript(const Timing& t) {
    runAction(Sequence::create(DelayTime::create(t.firstWait), CallFunc::create([this, t] { moveVertically(t.peek, kPeek); }),
                               DelayTime::create(t.secondWait),
                               CallFunc::create([this, t] { moveVertically(t.rise, kRise); }),
                               DelayTime::create(t.thirdWait),
                               CallFunc::create([this, t] { moveVertically(t.sink, -kSink); }),
                               DelayTime::create(t.lastWait), CallFunc::create([this] { finish(); }), nullptr));
    runAction(RepeatForever::create(Sequence::create(SmoothyMove::create(t.bobHalf, Vec2(0, -12)),
                                                     SmoothyMove::create(t.bobHalf, Vec2(0, 12)), nullptr)));
}

void WaterBlast::finish() {
    leaveForGood();
}

void WaterBlast::onTriggerEnter(ContactInfo& contact) {
    if (!hero || !contact.colliderB || contact.colliderB->owner != hero) return;
    hero->takeHit(4);
    if (Interface::life > 0) return;
    hero->runAction(SmoothyMove::create(0.5f, Vec2(getPositionX() - hero->getPositionX(), 0)));
    hero->stop();
    hero->lockControls();
    hero->playAnimationNamed("player_damage", 1, true);
    hero->setUnlockOnLanding(true);
    // cocos2d keeps the actions of a node that is not running paused, so without this the pull and
    // the throw would not play.
    if (!hero->isRunning()) hero->onEnter();
    // The delayed step captures the heroine and not this, so it does not need the geyser to be
    // alive.
    PlayerObject* thrown = hero;
    hero->runAction(Sequence::create(DelayTime::create(0.02f), CallFunc::create([thrown] {
                                         if (thrown->body) thrown->body->velocity.y = 10;
                                     }),
                                     nullptr));
}
