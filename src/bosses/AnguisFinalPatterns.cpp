// The final form's six attack patterns, the electric ball they fire and the stones a missed fist
// slam throws. A pattern draws all it needs when it starts and builds one or two action sequences on
// the parts; exactly one of them ends in the next choice.
#include "bosses/AnguisFinal.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "bosses/AnguisHead.h"
#include "bosses/AnguisLeftHand.h"
#include "bosses/AnguisRightHand.h"
#include "bosses/LazerBall.h"
#include "bosses/SmoothFollow.h"
#include "core/GameRandom.h"
#include "effects/SmoothyMove.h"
#include "effects/SmoothyMoveTo.h"
#include "enemies/Projectile.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "world/Camera2D.h"

#include <array>
#include <cmath>

// Turns each attack into timed cocos2d sequences that go on running on the hands or the head after
// the method has returned. Targets are worked out while a sequence is built, so a relative move
// relies on the part standing where the earlier steps put it. A typical blow blinks red as a
// warning, switches a touch zone on for the move and off after it, and later the hands go home and
// idle again. One hand's sequence may also steer the other hand, so the timings of the pair have
// to match.
USING_NS_CC;

namespace {

// Does nothing while there is no current camera. The amplitude is written only when the shake goes
// on, so switching it off ignores the second argument.
void setShake(bool on, Vec2 amplitude) {
    Camera2D* camera = Camera2D::current;
    if (!camera) return;
    camera->setShake(on);
    if (on) camera->setShakeAmplitude(amplitude);
}

Size pictureSize(const AnguisPart* part) {
    return part && part->sprite ? part->sprite->getContentSize() : Size::ZERO;
}
} // namespace

// --- pattern 0: the flat hand and the fist that tracks her ---------------------------------------------------

void AnguisFinal::attackHandSlam() {
    // The right hand drops flat first and stays on the floor while the left fist hunts her; the
    // left sequence sends both home.
    AnguisRightHand* R = rightHand;
    AnguisLeftHand* L = leftHand;
    if (!R || !L) return;
    const float minY = arena.getMinY();
    // The drop below is a relative move fixed now: after the rise of 24 it takes the hand to minY
    // + 30. With y0 = 200 and minY = 20 it is 20 + 30 - 200 - 24 = -174, and 200 + 24 - 174 = 50.
    const float y0 = R->getPositionY();
    Vector<FiniteTimeAction*> right = {call([R] {
                                           R->stopIdle();
                                           R->openHand();
                                       }),
                                       SmoothyMove::create(0.8f, Vec2(0, 24)), call([R] { R->blinkRed(); }), wait(0.5f),
                                       call([R] { R->setFlatHandZone(true); }),
                                       MoveBy::create(0.6f, Vec2(0, minY + 30 - y0 - 24)),
                                       call([R] { R->setFlatHandZone(false); })};
    appendImpact(right, true);
    R->runAction(Sequence::create(right));

    const float h = pictureSize(L).height;
    Vector<FiniteTimeAction*> left = {wait(2.0f), call([L] { L->stopIdle(); }),
                                      SmoothyMoveTo::create(1.0f, leftHandHome + Vec2(0, 108))};
    if (player)
        left.pushBack(SmoothFollow::create(4.0f, player));
    else
        left.pushBack(wait(4.0f));
    left.pushBack(call([L] { L->blinkRed(); }));
    left.pushBack(wait(0.5f));
    left.pushBack(call([L] { L->setOpenHandZone(true); }));
    // Takes back the 108 of the climb and goes on until the centre is half a picture above the
    // floor. The sum holds only if the hand is still at leftHandHome.y + 108 when the fall begins.
    left.pushBack(MoveBy::create(0.15f, Vec2(0, minY + h / 2 - leftHandHome.y - 108)));
    left.pushBack(call([this, L] {
        L->setOpenHandZone(false);
        playSound(AudioStrut::guardian_punchimpact);
        setShake(true, Vec2(2, 3));
        resolveHandSlam(L);
    }));
    left.pushBack(wait(0.5f));
    left.pushBack(call([] { setShake(false, Vec2::ZERO); }));
    left.pushBack(wait(2.0f));
    left.pushBack(call([this, R] { R->smoothMoveTo(1.25f, rightHandHome); }));
    left.pushBack(SmoothyMoveTo::create(1.0f, leftHandHome));
    left.pushBack(call([L, R] {
        L->startIdle();
        R->closeFist();
        R->startIdle();
    }));
    left.pushBack(wait(2.0f));
    left.pushBack(call([this] { chooseNextPattern(); }));
    L->runAction(Sequence::create(left));
}

// --- pattern 1: two sweeping fans of electric balls ----------------------------------------------------------

void AnguisFinal::fireLazerBall(Vec2 origin, Vec2 target, float speed) {
    // (-99999, -99999) stands for no target given: the ball then goes for her present position, or
    // straight down when there is no player. A real target leaves her out altogether, as in the
    // fans.
    if (target == Vec2(-99999, -99999)) target = player ? player->getPosition() : origin + Vec2(0, -1);
    Vec2 heading = target - origin;
    heading.normalize();
    // The heading has length 1 here, so the distance to the target does not change the pace: a
    // speed of 2.25 gives a vector of length 4.5.
    if (LazerBall* ball = LazerBall::create(origin, heading * 2 * speed)) ball->spinning = false;
    playSound(AudioStrut::vivazed_ballshoot);
}

void AnguisFinal::attackBallFans() {
    AnguisHead* H = head;
    if (!H) return;
    const int s = 2 * (GameRandom::next() % 2) - 1;
    // Both muzzles are fixed here, so the balls leave from these two points even if the head moves
    // on meanwhile.
    const Vec2 pl = H->getPosition() + Vec2(-140, 36);
    const Vec2 pr = H->getPosition() + Vec2(140, 36);
    Vector<FiniteTimeAction*> steps = {call([H] { H->playAnimation(AnguisFaceShoot, true, false); })};
    for (int i = 0; i < 16; ++i) {
        // The slope changes in steps of 0.225: with s = 1 it goes from -1.8 at i = 0 through 0,
        // straight down, at i = 8 to 1.575 at i = 15. With s = -1 the fans swing the other way.
        // Sixteen pairs, 0.2 seconds apart, take 3.2 seconds.
        const float q = s * (i * 3.6f / 16 - 1.8f);
        steps.pushBack(wait(0.2f));
        steps.pushBack(call([this, pl, q] { fireLazerBall(pl, pl + 100 * Vec2(q, -1), 2.25f); }));
        steps.pushBack(call([this, pr, q] { fireLazerBall(pr, pr + 100 * Vec2(q, -1), 2.25f); }));
    }
    steps.pushBack(wait(0.5f));
    steps.pushBack(call([H] { H->playAnimation(AnguisFaceStand, true, false); }));
    steps.pushBack(wait(2.0f));
    steps.pushBack(call([this] { chooseNextPattern(); }));
    H->runAction(Sequence::create(steps));
}

// --- pattern 2: both fists slam, then punch along the floor ------------------------------------------------

void AnguisFinal::attackFistPunches() {
    AnguisLeftHand* L = leftHand;
    AnguisRightHand* R = rightHand;
    if (!L || !R) return;
    // 0 sends both fists to meet in the middle, 1 sends the left one alone along the floor to the
    // right one, 2 the right one alone to the left. The first slam is common to all three.
    const int n = GameRandom::next() % 3;
    const float lx = L->getPositionX() - 52;
    const float rx = R->getPositionX() + 52;
    const float minY = arena.getMinY();
    const float midX = arena.getMidX();
    const Size lSize = pictureSize(L);
    const Size rSize = pictureSize(R);

    Vector<FiniteTimeAction*> left = {call([L] { L->stopIdle(); }), SmoothyMove::create(1.0f, Vec2(-52, 56)),
                                      wait(0.3f),
                                      call([L] { L->blinkRed(); }),
                                      wait(0.5f),
                                      call([L] { L->setOpenHandZone(true); }),
                                      MoveTo::create(0.25f, Vec2(lx, minY + lSize.height / 2)),
                                      call([L] { L->setOpenHandZone(false); })};
    appendImpact(left, true);
    if (n == 0 || n == 1) {
        // A double punch ends with the fist's inner edge 10 past the middle; a single one stops
        // one width less 10 from the other fist. With width 200 and midX 400 the left centre stops
        // at 310 and its right edge at 410, while the right fist's left edge stops at 390.
        const float dx = n == 0 ? midX - lSize.width / 2 + 10 - lx : rx - lSize.width + 10 - lx;
        left.pushBack(call([L] { L->smoothMoveBy(0.4f, Vec2(0, 22)); }));
        left.pushBack(wait(0.2f));
        left.pushBack(call([L] { L->blinkRed(); }));
        left.pushBack(wait(0.5f));
        left.pushBack(call([L] { L->setOpenHandZone(true); }));
        left.pushBack(MoveBy::create(0.35f, Vec2(dx, 0)));
        left.pushBack(call([L] { L->setOpenHandZone(false); }));
    } else {
        // As long as the punch it replaces: 0.2 + 0.5 + 0.35 = 1.05 seconds, so the idle fist
        // stays in step with the punching one.
        left.pushBack(wait(1.05f));
    }
    appendImpact(left, true);
    if (n == 0 || n == 1) {
        left.pushBack(call([L] { L->blinkRed(); }));
        left.pushBack(SmoothyMove::create(0.4f, Vec2(0, 12)));
        left.pushBack(wait(0.1f));
        left.pushBack(call([L] { L->setOpenHandZone(true); }));
        // Brings the fist back to its floor height: 22 up before the punch, 12 up just now and 34
        // down add up to 0.
        left.pushBack(MoveBy::create(0.2f, Vec2(0, -34)));
        left.pushBack(call([L] { L->setOpenHandZone(false); }));
    } else {
        left.pushBack(wait(0.5f));
    }
    appendImpact(left, true);
    left.pushBack(wait(2.0f));
    left.pushBack(call([this, R] { R->smoothMoveTo(1.0f, rightHandHome); }));
    left.pushBack(SmoothyMoveTo::create(1.0f, leftHandHome));
    left.pushBack(call([L, R] {
        L->startIdle();
        R->startIdle();
    }));
    left.pushBack(wait(2.0f));
    left.pushBack(call([this] { chooseNextPattern(); }));

    Vector<FiniteTimeAction*> right = {call([R] { R->stopIdle(); }), SmoothyMove::create(1.0f, Vec2(52, 56)),
                                       wait(0.3f),
                                       call([R] { R->blinkRed(); }),
                                       wait(0.5f),
                                       call([R] { R->setOpenHandZone(true); }),
                                       MoveTo::create(0.25f, Vec2(rx, minY + rSize.height / 2)),
                                       call([R] { R->setOpenHandZone(false); }),
                                       wait(0.5f)};
    if (n == 0 || n == 2) {
        const float dx = n == 0 ? midX + rSize.width / 2 - 10 - rx : rSize.width + lx - 10 - rx;
        right.pushBack(call([R] { R->smoothMoveBy(0.4f, Vec2(0, 22)); }));
        right.pushBack(wait(0.2f));
        right.pushBack(call([R] { R->blinkRed(); }));
        right.pushBack(wait(0.5f));
        right.pushBack(call([R] { R->setOpenHandZone(true); }));
        right.pushBack(MoveBy::create(0.35f, Vec2(dx, 0)));
        right.pushBack(call([R] { R->setOpenHandZone(false); }));
    } else {
        right.pushBack(wait(1.05f));
    }
    right.pushBack(wait(0.5f));
    if (n == 0 || n == 2) {
        right.pushBack(call([R] { R->blinkRed(); }));
        right.pushBack(SmoothyMove::create(0.4f, Vec2(0, 12)));
        right.pushBack(wait(0.1f));
        right.pushBack(call([R] { R->setOpenHandZone(true); }));
        right.pushBack(MoveBy::create(0.2f, Vec2(0, -34)));
        right.pushBack(call([R] { R->setOpenHandZone(false); }));
    } else {
        right.pushBack(wait(0.5f));
    }
    L->runAction(Sequence::create(left));
    R->runAction(Sequence::create(right));
}

// --- pattern 3: both fists patrol above the head and now and then slam -----------------------------------

float AnguisFinal::patrolCandidate(float previous, float handWidth, bool right) {
    // Offsets run from 0 to span - 1, inwards from a quarter of the hand's width off the wall. For
    // an arena 480 wide and a hand 200 wide, span is 182 and the left hand's spots lie 50 to 231
    // from the left wall.
    const int span = static_cast<int>(arena.size.width / 2 - 58);
    auto zonePoint = [&](int offset) {
        return right ? arena.getMaxX() - handWidth / 4 - offset : arena.getMinX() + handWidth / 4 + offset;
    };
    // The draws are bounded because there may be no spot far enough away: with those numbers and a
    // left hand 140 from the wall, the farthest spot is only 91 away. The fallback then takes 231,
    // as 91 beats 90.
    for (int draws = 0; draws < kMaxRedraws; ++draws) {
        const float candidate = zonePoint(GameRandom::drawBelow(span));
        if (std::fabs(candidate - previous) >= 150) return candidate;
    }
    // An arena too narrow for a spot that far: the end of the zone farther from where it was.
    const float near = zonePoint(0);
    const float far = zonePoint(std::max(span - 1, 0));
    return std::fabs(near - previous) >= std::fabs(far - previous) ? near : far;
}

void AnguisFinal::attackHandPatrol() {
    AnguisLeftHand* L = leftHand;
    AnguisRightHand* R = rightHand;
    if (!L || !R || !head) return;
    const float y = head->getPositionY() + 48;
    // One hand's route: up to eight glides (the right hand's only while it keeps a second behind
    // the left one), each maybe followed by a slam.
    auto route = [this, y](AnguisHand* hand, bool right, float limit, float& total) {
        const float width = pictureSize(hand).width;
        float p = hand->getPositionX();
        Vector<FiniteTimeAction*> steps = {call([hand] { hand->stopIdle(); }),
                                           SmoothyMoveTo::create(1.0f, Vec2(p, y)), wait(0.5f)};
        for (int m = 0; m < 8; ++m) {
            // The right hand starts no further glide once its total passes the left one's less a
            // second. With a limit of 10 it still sets off at 8.9, and a glide of 1 second with a
            // slam brings it to 11.6; the left hand's closing wait of 2.5 seconds leaves time for
            // that.
            if (right && total > limit - 1) break;
            const float v = 180.0f + GameRandom::next() % 110;
            float candidate = p;
            // About one glide in ten aims for the spot by the side wall. If that is nearer than
            // 150, or was not chosen, candidate is too close to p and patrolCandidate draws
            // another.
            if (GameRandom::next() % 10 == 0)
                candidate = right ? arena.getMaxX() - width / 2 + 12 : arena.getMinX() + width / 2 - 12;
            if (std::fabs(candidate - p) < 150) candidate = patrolCandidate(p, width, right);
            const float time = std::fabs(candidate - p) / v;
            steps.pushBack(SmoothyMoveTo::create(time, Vec2(candidate, y)));
            total += time;
            p = candidate;
            if (GameRandom::next() % 2 == 0) {
                steps.pushBack(call([this, hand] { slamHand(hand); }));
                steps.pushBack(wait(1.7f));
                total += 1.7f;
            }
        }
        return steps;
    };
    float tL = 0;
    float tR = 0;
    // The left route has to be built first: it fills tL, which limits the right one. Both totals
    // leave out the opening 1.5 seconds, which are the same for both hands.
    Vector<FiniteTimeAction*> left = route(L, false, 0, tL);
    left.pushBack(wait(0.8f));
    left.pushBack(SmoothyMoveTo::create(1.0f, leftHandHome));
    left.pushBack(call([L] { L->startIdle(); }));
    left.pushBack(wait(2.5f));
    left.pushBack(call([this] { chooseNextPattern(); }));
    Vector<FiniteTimeAction*> right = route(R, true, tL, tR);
    right.pushBack(wait(0.8f));
    right.pushBack(SmoothyMoveTo::create(1.0f, rightHandHome));
    right.pushBack(call([R] { R->startIdle(); }));
    L->runAction(Sequence::create(left));
    R->runAction(Sequence::create(right));
}

// --- pattern 4: both hands drop flat and sweep the floor ---------------------------------------------------

void AnguisFinal::attackFloorSweep() {
    AnguisLeftHand* L = leftHand;
    AnguisRightHand* R = rightHand;
    if (!L || !R) return;
    const float minX = arena.getMinX();
    const float minY = arena.getMinY();
    const float midX = arena.getMidX();
    // Leads from the end of the short pull to the right to 160 inside the left wall. With minX = 0
    // and midX = 240 the left hand goes from 410 to 434 and then by -274 to 160; the right hand
    // covers the same distance from its own place.
    const float sweep = (minX + 160) - (midX + 170 + 24);
    const float ry = R->getPositionY();

    // The left hand goes home first because its later relative moves are measured from
    // leftHandHome, while the right hand's fall is measured from its present height, ry.
    Vector<FiniteTimeAction*> left = {wait(0.75f), call([L] { L->stopIdle(); }),
                                      SmoothyMoveTo::create(0.75f, leftHandHome), call([L] { L->openHand(); }),
                                      SmoothyMove::create(0.8f, Vec2(0, 24)), call([L] { L->blinkRed(); }), wait(0.5f),
                                      call([this, L, midX] {
                                          L->setFlatHandZone(true);
                                          L->smoothMoveBy(0.5f, Vec2(midX + 170 - leftHandHome.x, 0));
                                      }),
                                      MoveBy::create(0.5f, Vec2(0, minY + 30 - leftHandHome.y - 24)),
                                      call([L] { L->setFlatHandZone(false); })};
    appendImpact(left, true);
    left.pushBack(wait(0.3f));
    left.pushBack(call([L] { L->blinkRed(); }));
    left.pushBack(wait(0.5f));
    // Both hands begin to sweep 4.1 seconds plus one impact after the start: 3.3 + 0.3 + 0.5 on
    // the left, 1.8 + 0.8 + 1.0 + 0.5 on the right. A wait changed on one side alone pulls the
    // sweeps apart.
    left.pushBack(call([L] {
        L->setFlatHandZone(true);
        setShake(true, Vec2(1, 2));
    }));
    left.pushBack(SmoothyMove::create(0.4f, Vec2(24, 0)));
    left.pushBack(SmoothyMove::create(0.55f, Vec2(sweep, 0)));
    left.pushBack(call([] { setShake(false, Vec2::ZERO); }));
    left.pushBack(SmoothyMove::create(0.25f, Vec2(0, 24)));
    left.pushBack(MoveBy::create(0.25f, Vec2(0, -24)));
    left.pushBack(call([L] { L->setFlatHandZone(false); }));
    appendImpact(left, false);
    left.pushBack(wait(1.0f));
    left.pushBack(SmoothyMoveTo::create(1.0f, leftHandHome));
    left.pushBack(call([L] {
        L->closeFist();
        L->startIdle();
    }));
    left.pushBack(wait(2.0f));
    left.pushBack(call([this] { chooseNextPattern(); }));

    Vector<FiniteTimeAction*> right = {call([R] {
                                           R->stopIdle();
                                           R->openHand();
                                       }),
                                       SmoothyMove::create(0.8f, Vec2(0, 24)), call([R] { R->blinkRed(); }), wait(0.5f),
                                       call([R] { R->setFlatHandZone(true); }),
                                       MoveBy::create(0.5f, Vec2(0, minY + 30 - ry - 24)),
                                       call([R] { R->setFlatHandZone(false); })};
    appendImpact(right, true);
    right.pushBack(wait(0.8f));
    right.pushBack(wait(1.0f));
    right.pushBack(call([R] { R->blinkRed(); }));
    right.pushBack(wait(0.5f));
    right.pushBack(call([R] { R->setFlatHandZone(true); }));
    right.pushBack(SmoothyMove::create(0.4f, Vec2(24, 0)));
    right.pushBack(SmoothyMove::create(0.55f, Vec2(sweep, 0)));
    right.pushBack(SmoothyMove::create(0.25f, Vec2(0, 24)));
    right.pushBack(MoveBy::create(0.25f, Vec2(0, -24)));
    right.pushBack(call([R] { R->setFlatHandZone(false); }));
    right.pushBack(wait(1.5f));
    right.pushBack(SmoothyMoveTo::create(1.25f, rightHandHome));
    right.pushBack(call([R] {
        R->closeFist();
        R->startIdle();
    }));
    L->runAction(Sequence::create(left));
    R->runAction(Sequence::create(right));
}

// --- pattern 5: the walls, the quake, the white screen and its explosions --------------------------------

void AnguisFinal::attackQuake() {
    AnguisLeftHand* L = leftHand;
    AnguisRightHand* R = rightHand;
    if (!L || !R) return;
    const Vec2 p = getPosition();
    const float width = arena.size.width;
    const float height = arena.size.height;
    const Vec2 quarters[4] = {Vec2(0, 0), Vec2(width / 2, 0), Vec2(0, height / 2), Vec2(width / 2, height / 2)};
    // Every point and its order, drawn now, before the first shows.
    auto point = [&](int quarter) {
        const float y = static_cast<float>(GameRandom::drawBelow(static_cast<int>(height) / 2));
        const float x = static_cast<float>(GameRandom::drawBelow(static_cast<int>(width) / 2));
        return arena.origin + quarters[quarter] + Vec2(x, y);
    };
    struct Wave {
        std::array<Vec2, 4> points;
    };
    std::vector<Wave> waves;
    for (int i = 0; i < 20; ++i) {
        Wave wave;
        const bool lowerLeftFirst = GameRandom::next() % 2 == 0;
        const Vec2 ll = point(0);
        const Vec2 lr = point(1);
        const bool upperLeftFirst = GameRandom::next() % 2 == 0;
        const Vec2 ul = point(2);
        const Vec2 ur = point(3);
        wave.points = {lowerLeftFirst ? ll : lr, lowerLeftFirst ? lr : ll, upperLeftFirst ? ul : ur,
                       upperLeftFirst ? ur : ul};
        waves.push_back(wave);
    }

    // One sequence on the left hand drives both; the right hand moves only through the calls in
    // it. The hands become walls 52 to each side of the boss and stay solid for 10 seconds, while
    // the shake grows from (0, 2) to (3, 5).
    Vector<FiniteTimeAction*> steps = {
        call([L, R, p] {
            L->stopIdle();
            L->openHand();
            L->rotateBy(0.8f, -90);
            R->stopIdle();
            R->openHand();
            R->rotateBy(0.8f, 90);
            R->smoothMoveTo(1.0f, p + Vec2(52, -20));
        }),
        SmoothyMoveTo::create(1.0f, p + Vec2(-52, -20)), call([L, R] {
            L->setWallSolid(true);
            R->setWallSolid(true);
        }),
        wait(3.0f), call([] { setShake(true, Vec2(0, 2)); }), wait(2.0f),
        call([] { setShake(true, Vec2(2, 2)); }), wait(1.5f), call([] { setShake(true, Vec2(2, 3)); }), wait(1.5f),
        call([] { setShake(true, Vec2(3, 4)); }), wait(1.5f), call([] { setShake(true, Vec2(3, 5)); }), wait(0.5f),
        call([this, L, R] {
            L->setWallSolid(false);
            R->setWallSolid(false);
            whiteScreenIn();
        }),
        wait(1.5f)};
    for (int i = 0; i < 20; ++i) {
        const bool big = i % 2 == 0;
        // The calls capture a copy of each point, because waves is gone when this method returns,
        // long before they run.
        for (const Vec2& at : waves[i].points) {
            steps.pushBack(wait(0.05f));
            steps.pushBack(call([this, at, big] { spawnExplosion(at, big); }));
        }
        // The hit belongs to the wave and not to where its explosions lie: 20 waves of 0.2 seconds
        // call takeHit twenty times in 4 seconds. The player is checked at each call, as she may
        // be gone by then.
        steps.pushBack(call([this] {
            if (player) player->takeHit(1);
        }));
    }
    steps.pushBack(wait(1.0f));
    steps.pushBack(call([this, R] {
        setShake(false, Vec2::ZERO);
        whiteScreenOut();
        R->smoothMoveTo(1.0f, rightHandHome);
    }));
    steps.pushBack(SmoothyMoveTo::create(1.0f, leftHandHome));
    // Undoes the quarter turns of the opening; rotateBy adds to the angle, so without this they
    // would pile up from quake to quake.
    steps.pushBack(call([L, R] {
        R->rotateBy(0.8f, -90);
        R->closeFist();
        R->startIdle();
        L->rotateBy(0.8f, 90);
        L->closeFist();
        L->startIdle();
    }));
    steps.pushBack(wait(2.5f));
    steps.pushBack(call([this] { chooseNextPattern(); }));
    L->runAction(Sequence::create(steps));
}

// --- the stones of a missed fist slam ------------------------------------------------------------------------

void AnguisFinal::spawnSlamDebris(AnguisHand* hand) {
    if (!hand) return;
    const Vec2 at = hand->getPosition();
    const Size size = pictureSize(hand);
    // The strip runs 48 px in from each side of the hand's bottom edge; a hand too narrow for that
    // throws from its whole bottom edge.
    const float stripWidth = size.width - 96 >= 2 ? size.width - 96 : std::max(size.width, 2.0f);
    // For a hand 188 wide the strip is 92 wide. It is at least 2 wide, since half of it, cut to a
    // whole number, is the range for x below.
    const Rect strip(at.x - stripWidth / 2, at.y - size.height / 2 + 10, stripWidth, 16);
    // The side rule counts the draws of each side, not the stones thrown there.
    int leftDraws = 0;
    int rightDraws = 0;
    for (int k = 0; k < 22; ++k) {
        int d = 2 * (GameRandom::next() % 2) - 1;
        if (d < 0)
            ++leftDraws;
        else
            ++rightDraws;
        // The sixth draw to the left is turned to the right, and so is every left draw after it.
        // The sixth to the right is turned left, but only until the left count passes five too, as
        // that test comes first.
        if (leftDraws > 5)
            d = 1;
        else if (rightDraws > 5)
            d = -1;
        // Stones to the left start in the lower left quarter of the strip, stones to the right in
        // the upper right one.
        const Vec2 base = d < 0 ? Vec2::ZERO : Vec2(strip.size.width / 2, 8);
        const float y = static_cast<float>(GameRandom::drawBelow(16 / 2));
        const float x = static_cast<float>(GameRandom::drawBelow(static_cast<int>(strip.size.width) / 2));
        Projectile* stone = Projectile::createWithSprite(strip.origin + base + Vec2(x, y), "projectile", "particule_0000");
        if (!stone) continue;
        if (stone->sprite) stone->sprite->runAction(RepeatForever::create(RotateBy::create(0.6f, 380.0f * d)));
        RigidBody* b = stone->body;
        if (!b) continue;
        b->gravity = true;
        b->direction = Vec2(2.0f * d, 1.75f);
        b->auxVector1 = Vec2(2, 1.75f);
        float vy = 0;
        float vx = 0;
        // The index deals the stones into three kinds: 8 medium, 7 high and far, 7 low. Upward
        // speeds run from 3.5 to just under 7, from 6 to just under 12 and from 2 to just under 4,
        // so they stay within the maximum of 12 set below.
        switch (k % 3) {
        case 0:
            vy = GameRandom::next() % 210 / 60.0f + 3.5f;
            vx = GameRandom::next() % 120 / 100.0f + 0.4f;
            break;
        case 1:
            vy = GameRandom::next() % 360 / 60.0f + 6.0f;
            vx = GameRandom::next() % 160 / 100.0f + 1.4f;
            break;
        default:
            vy = GameRandom::next() % 120 / 60.0f + 2.0f;
            vx = GameRandom::next() % 100 / 100.0f + 0.4f;
            break;
        }
        b->velocity = Vec2(d * vx, vy);
        b->maxVelocity = Vec2(4, 12);
        b->acceleration = Vec2(4, 12);
        b->auxVector2 = Vec2(4, 12);
        b->deceleration = Vec2::ZERO;
        b->auxVector3 = Vec2::ZERO;
        b->copyToAirParameters();
    }
}
