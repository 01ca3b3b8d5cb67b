// Abyssiar's four attack patterns and the moves they are made of. Every draw of a pattern is made
// when it starts; the pattern is then one action sequence on the boss that ends in the next choice.
#include "bosses/Abyssiar.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "bosses/AbyBall.h"
#include "bosses/AbyBolt.h"
#include "bosses/AbyWater.h"
#include "core/GameRandom.h"
#include "effects/SmoothyMoveTo.h"
#include "physics/Collider.h"
#include "player/PlayerObject.h"

#include <array>

// Builds each attack as a list of waits and callbacks that the boss's node plays in order. The
// callbacks use small moves: launching a ball, a bolt or a wave, and sinking away to come up
// elsewhere. sinkOut and popOut start actions of their own beside the pattern, so the pattern must
// wait as long as their animations last. Balls and bolts are created for each shot, while the two
// waves are lasting objects that are woken, sent across and put to sleep again.
USING_NS_CC;

void Abyssiar::launchBall(Vec2 start, Vec2 target) {
    // kNoPoint means aiming at the moment of the throw: the player's position is read here, not
    // when the pattern was planned. With no player the ball goes straight down.
    if (target == kNoPoint) target = player ? player->getPosition() : start + Vec2(0, -1);
    Vec2 heading = target - start;
    // Normalising first gives every ball a heading of length 2 however far its target is: an
    // offset of (-13.5, -10) becomes about (-1.61, -1.19). A target equal to the start leaves a
    // zero heading.
    heading.normalize();
    AbyBall::create(start, heading * 2);
}

void Abyssiar::spawnBolt(Vec2 point) {
    AbyBolt::create(point);
}

void Abyssiar::launchWave(Vec2 start, Vec2 end) {
    playSound(AudioStrut::vivazed_wave);
    // The direction picks the object, so a second launch the same way would take over the wave
    // already under way. An end straight above or below the start counts as leftward.
    AbyWater* wave = end.x > start.x ? rightWave : leftWave;
    if (!wave) return;
    wave->setObjectPosition(start);
    if (wave->sprite) wave->sprite->setOpacity(255);
    wave->resumeObject();
    if (wave->triggerCollider) wave->triggerCollider->setEnabled(true);
    wave->runAction(SmoothyMoveTo::create(1.5f, end));
}

void Abyssiar::withdrawWaves() {
    for (AbyWater* wave : {rightWave, leftWave}) {
        if (!wave || !wave->sprite) continue;
        wave->sprite->runAction(ScaleTo::create(0.75f, 1, 0));
        // The wave stops touching at once, while its picture still needs 0.75 s to flatten and
        // fade. It is paused only after that.
        if (wave->triggerCollider) wave->triggerCollider->setEnabled(false);
        wave->sprite->runAction(
            Sequence::create(FadeOut::create(0.75f), CallFunc::create([wave] { wave->pauseObject(); }), nullptr));
    }
}

void Abyssiar::sinkOut() {
    // Both colliders go off before the animation starts, so the boss can neither touch nor be
    // struck while it sinks, moves and waits hidden.
    if (touchBox) touchBox->setEnabled(false);
    if (triggerCollider) triggerCollider->setEnabled(false);
    playSound(AudioStrut::vivazed_inout);
    playAnimation(kAnimationNames[AbyGetIn], 1.0f / kAnimationDelays[AbyGetIn], false, false);
    runAction(Sequence::create(wait(duration(AbyGetIn)), call([this] { setLightEnabled(false); }), nullptr));
}

void Abyssiar::popOut() {
    playSound(AudioStrut::vivazed_inout);
    playAnimation(kAnimationNames[AbyGetOut], 1.0f / kAnimationDelays[AbyGetOut], false, false);
    setLightEnabled(true);
    // The light returns at once but the colliders only when the boss is fully out, so a half-risen
    // body does not count as contact.
    runAction(Sequence::create(wait(duration(AbyGetOut)), call([this] {
                                   if (touchBox) touchBox->setEnabled(true);
                                   if (triggerCollider) triggerCollider->setEnabled(true);
                               }),
                               nullptr));
}

// Adds the five stages in an order that matters: the position changes only after the sink
// animation has had its full time, so the jump is not seen. The two duration waits mirror the ones
// inside sinkOut and popOut. The pause is spent hidden at the new spot.
void Abyssiar::appendTeleport(Vector<FiniteTimeAction*>& steps, Vec2 spot, float pause) {
    steps.pushBack(call([this] { sinkOut(); }));
    steps.pushBack(wait(duration(AbyGetIn)));
    steps.pushBack(call([this, spot] { setObjectPosition(spot); }));
    steps.pushBack(wait(pause));
    steps.pushBack(call([this] { popOut(); }));
    steps.pushBack(wait(duration(AbyGetOut)));
}

void Abyssiar::throwBallFan() {
    const Vec2 middle = standingSpot("PopWaterfallMiddle");
    const bool teleports = getPosition().distance(middle) > 5;
    const Vec2 p = (teleports ? middle : getPosition()) + Vec2(0, 32);
    const std::array<Vec2, 3> targets = {p + Vec2(0, -10), p + Vec2(-13.5f, -10), p + Vec2(13.5f, -10)};
    // Draws a random order for the three targets. The term added to a is 2 or 4, which modulo 3 is
    // never 0, so c differs from a, and b is the index left over, as the three sum to 3. With a =
    // 1 and an even second draw, c = (1 + 2) % 3 = 0 and b = 2.
    const int a = GameRandom::next() % 3;
    const int c = (a + 2 * (1 + GameRandom::next() % 2)) % 3;
    const int b = 3 - a - c;

    Vector<FiniteTimeAction*> steps;
    if (teleports) appendTeleport(steps, middle, 1.0f);
    steps.pushBack(call([this] { animate(AbyCharge, false); }));
    steps.pushBack(wait(duration(AbyCharge)));
    steps.pushBack(call([this, p, t = targets[a]] {
        animate(AbyMagic, true);
        launchBall(p, t);
    }));
    steps.pushBack(wait(1.0f));
    steps.pushBack(call([this, p, t = targets[c]] { launchBall(p, t); }));
    steps.pushBack(wait(1.0f));
    steps.pushBack(call([this, p, t = targets[b]] {
        launchBall(p, t);
        animate(AbyStand, true);
    }));
    steps.pushBack(wait(2.5f));
    steps.pushBack(call([this] { chooseNextPattern(); }));
    runAction(Sequence::create(steps));
}

void Abyssiar::rideWaves() {
    // Gives +1 or -1: with +1 the boss crosses the top from left to right and the bottom from
    // right to left, with -1 the mirror image. The two crossings go opposite ways, so each wave is
    // used once.
    const int s = 2 * (GameRandom::next() % 2) - 1;
    const float w = objectSize.width, h = objectSize.height;
    const float ww = rightWave ? rightWave->objectSize.width : 0;
    const Vec2 tl = getPoint("PopWaterBlastTopLeft") + Vec2(-w / 2, h / 2 - 12);
    const Vec2 tr = getPoint("PopWaterBlastTopRight") + Vec2(w / 2, h / 2 - 12);
    const Vec2 bl = getPoint("PopWaterBlastBottomLeft") + Vec2(-w / 2, h / 2 - 12);
    const Vec2 br = getPoint("PopWaterBlastBottomRight") + Vec2(w / 2, h / 2 - 12);
    const Vec2 A = s > 0 ? tl : tr, B = s > 0 ? tr : tl, C = s > 0 ? br : bl, E = s > 0 ? bl : br;
    playAnimation(kAnimationNames[AbyFly], 20, true, false);
    // withdrawWaves leaves the sprites flattened to zero height and launchWave does not undo that,
    // so the scale is restored here.
    for (AbyWater* wave : {rightWave, leftWave})
        if (wave && wave->sprite) wave->sprite->setScale(1);
    const float M = getPoint("PopWaterfallMiddle").x;
    // Each flag is true when the coming leg runs leftward, worked out beforehand from the planned
    // corners.
    const bool flipToA = getPositionX() > A.x, flipToB = A.x > B.x, flipToE = C.x > E.x, flipToM = E.x > M;
    // Both offsets start the wave half its width behind the boss as it travels, 24 lower; the sign
    // turns because the second crossing goes the other way.
    const Vec2 back(-s * ww / 2, -24), ahead(s * ww / 2, -24);

    runAction(Sequence::create(
        call([this, flipToA] { setFlipX(flipToA); }), SmoothyMoveTo::create(1.2f, A), wait(1.0f),
        call([this, A, B, back, flipToB] {
            launchWave(A + back, B + back);
            setFlipX(flipToB);
        }),
        SmoothyMoveTo::create(1.4f, B), SmoothyMoveTo::create(0.4f, C), call([this, C, E, ahead, flipToE] {
            launchWave(C + ahead, E + ahead);
            setFlipX(flipToE);
        }),
        SmoothyMoveTo::create(1.4f, E), wait(1.5f), call([this] { withdrawWaves(); }), wait(0.5f),
        call([this, flipToM] { setFlipX(flipToM); }), SmoothyMoveTo::create(1.0f, standingSpot("PopWaterfallMiddle")),
        call([this] { animate(AbyStand, true); }), wait(2.0f), call([this] { chooseNextPattern(); }), nullptr));
}

void Abyssiar::throwAimedBalls() {
    const std::array<Vec2, 3> falls = {standingSpot("PopWaterfallLeft"), standingSpot("PopWaterfallMiddle"),
                                       standingSpot("PopWaterfallRight")};
    std::array<Vec2, 5> spots;
    // Spots are drawn independently, so the same one may come up twice running; the boss then
    // sinks and rises in place.
    for (Vec2& spot : spots)
        spot = falls[static_cast<size_t>(GameRandom::next() % 3)];
    Vector<FiniteTimeAction*> steps;
    for (size_t i = 0; i < spots.size(); ++i) {
        appendTeleport(steps, spots[i], 1.0f);
        steps.pushBack(call([this] { animate(AbyCharge, false); }));
        steps.pushBack(wait(duration(AbyCharge)));
        steps.pushBack(call([this, from = spots[i] + Vec2(0, 32)] {
            animate(AbyMagic, true);
            launchBall(from, kNoPoint);
        }));
        if (i < 4) steps.pushBack(wait(1.0f));
    }
    steps.pushBack(wait(0.5f));
    steps.pushBack(call([this] { animate(AbyStand, true); }));
    steps.pushBack(wait(3.0f));
    steps.pushBack(call([this] { chooseNextPattern(); }));
    runAction(Sequence::create(steps));
}

void Abyssiar::callBoltStorm() {
    const std::array<Vec2, 3> falls = {standingSpot("PopWaterfallLeft"), standingSpot("PopWaterfallMiddle"),
                                       standingSpot("PopWaterfallRight")};
    // Only the x of the right point is used: the left point sets the height of the bolts.
    const Vec2 L = getPoint("PopBoltLineLeft") + Vec2(0, -111);
    const Vec2 R = getPoint("PopBoltLineRight") + Vec2(0, -111);
    const int span = static_cast<int>(R.x - L.x);
    // A bolt line less than a pixel wide is a map mistake: its bolts all fall at its left end.
    if (span <= 0) log("Abyssiar %d: the bolt line is %d px wide; its bolts fall at its left end", id, span);
    Vector<FiniteTimeAction*> steps;
    for (int cycle = 0; cycle < 3; ++cycle) {
        const Vec2 spot = falls[static_cast<size_t>(GameRandom::next() % 3)];
        std::array<Vec2, 4> bolts;
        for (Vec2& bolt : bolts)
            bolt = Vec2(L.x + static_cast<float>(GameRandom::drawBelow(span)), L.y);
        appendTeleport(steps, spot, 0.7f);
        steps.pushBack(call([this] { animate(AbyCharge, false); }));
        steps.pushBack(wait(duration(AbyCharge)));
        // Captured by value, since the local arrays are gone when the step runs. The bolts of a
        // cycle fall at 0, 0.3, 2.0 and 2.3 s after the charge, two pairs, so three cycles drop
        // twelve.
        steps.pushBack(call([this, at = bolts[0]] {
            animate(AbyMagic, true);
            spawnBolt(at);
        }));
        steps.pushBack(wait(0.3f));
        steps.pushBack(call([this, at = bolts[1]] { spawnBolt(at); }));
        steps.pushBack(wait(1.7f));
        steps.pushBack(call([this, at = bolts[2]] { spawnBolt(at); }));
        steps.pushBack(wait(0.3f));
        steps.pushBack(call([this, at = bolts[3]] { spawnBolt(at); }));
        if (cycle < 2) steps.pushBack(wait(1.0f));
    }
    steps.pushBack(wait(2.0f));
    steps.pushBack(call([this] { chooseNextPattern(); }));
    runAction(Sequence::create(steps));
}
