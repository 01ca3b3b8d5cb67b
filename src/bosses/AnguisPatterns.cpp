// Anguis's patterns: the moves around every attack, the attacks of its three phases, and the balls,
// bolts, splashes and geysers they are made of. Every draw is made when a pattern starts; the pattern
// is one script on Anguis that ends in the next step of the scheduler.
#include "bosses/Anguis.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "bosses/LazerBall.h"
#include "bosses/Lighting.h"
#include "bosses/SmoothFollow.h"
#include "bosses/WaterBlast.h"
#include "core/GameRandom.h"
#include "effects/ColorTo.h"
#include "effects/OneShotEffects.h"
#include "effects/SmoothFadeOut.h"
#include "effects/SmoothyMove.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "world/Camera2D.h"

#include <algorithm>
#include <cmath>

// Builds Anguis's attacks and moves as lists of timed actions. A pattern method reads his position
// and facing, makes its random draws and lays out the whole list at once, then runs it as a
// Sequence; the lambdas in it fire later, so they carry the values captured at the start. Balls
// that must wait are spawned hidden, kept in a retaining Vector and tested with alive() before
// use, because they can be destroyed while the script still plays. The small shot helpers serve
// several patterns, and plain moves share runMove. A pattern's script has to end in nextPattern(),
// or he stops acting.
USING_NS_CC;

namespace {
// The tag lets stopBlink take this one action off the sprite while other actions on it keep
// running.
constexpr int kBlinkTag = 698;
constexpr float kAnguisPi = 3.14159265358979f;

// A ball that hangs unseen and still until a script shows and wakes it.
void makeWaiting(LazerBall* ball) {
    // Callers pass the result of spawnLazerBall straight in, so a ball that could not be created
    // has to be accepted here.
    if (!ball) return;
    if (ball->sprite) ball->sprite->setVisible(false);
    // Only the body sleeps. Actions run on the node still move the ball, which is how the curtain
    // and the swarm carry sleeping balls to their places.
    if (ball->body) ball->body->setActive(false);
}

// A Vector that holds a ball keeps its memory valid, but not its place in the fight; the destroyed
// flag tells whether it is still in play.
bool alive(LazerBall* ball) { return ball && !ball->destroyed; }
} // namespace

// --- shots ---

LazerBall* Anguis::spawnLazerBall(bool spinning, Vec2 origin, Vec2 target, float speed) {
    // kNoPoint means "aim at the heroine", and it is resolved here, when the ball is made, not
    // when the pattern was planned. Without a player the target becomes the origin.
    if (target == kNoPoint) target = player ? player->getObjectPosition() : origin;
    Vec2 v = target - origin;
    // A target equal to the origin leaves a zero vector, which is not normalized, so the ball gets
    // no start velocity. The curtain, the swarm and the water waves pass the same point twice for
    // just that.
    if (v.lengthSquared() > 0) v.normalize();
    // The start velocity is twice the given speed: 3.6 gives a vector of length 7.2, whatever the
    // distance to the target.
    LazerBall* ball = LazerBall::create(origin, v * 2 * speed);
    if (ball) ball->spinning = spinning;
    return ball;
}

void Anguis::fireLazerBall(Vec2 origin, Vec2 target, float speed, bool spinning) {
    spawnLazerBall(spinning, origin, target, speed);
}

void Anguis::strikeLightning(Vec2 position) {
    Lighting::create(position);
}

void Anguis::splashAt(Vec2 position) {
    playFx("waterimpact", position, 8, 1.0f / 24);
    playSound(AudioStrut::player_waterimpact);
}

void Anguis::spawnWaterBlast(Vec2 groundPoint, bool quick, float holdTime) {
    WaterBlast::create(groundPoint, quick, holdTime);
}

void Anguis::startBlink() {
    if (!sprite) return;
    // Both tints have zero duration, so the sprite jumps between blue and white every 0.1 s and
    // one full cycle takes 0.2 s.
    Action* blink = RepeatForever::create(Sequence::create(DelayTime::create(0.1f), TintTo::create(0, 0, 0, 255),
                                                           DelayTime::create(0.1f), TintTo::create(0, 255, 255, 255),
                                                           nullptr));
    blink->setTag(kBlinkTag);
    sprite->runAction(blink);
}

void Anguis::stopBlink() {
    if (!sprite) return;
    sprite->stopActionByTag(kBlinkTag);
    // The action may be cut off during its blue half, so the colour has to be put back by hand.
    sprite->setColor(Color3B::WHITE);
}

// True when the point lies less than 48 from one in the list; a distance of exactly 48 passes, and
// an empty list gives false.
bool Anguis::isNearAny(const std::vector<Vec2>& points, Vec2 point) {
    for (const Vec2& p : points)
        if (p.distance(point) < 48) return true;
    return false;
}

// --- moves ---

void Anguis::runMove(Vec2 target, float speed) {
    // The duration follows from the distance, so the average speed stays the same for near and far
    // targets: 280 units at 140 take 2 s. The speed must not be zero.
    const float seconds = target.distance(getPosition()) / speed;
    Vector<FiniteTimeAction*> script;
    appendTurnToward(script, target.x);
    script.pushBack(anim(Stand, true));
    // The offset is measured now, although a turn may play first. It leads to the target only as
    // long as nothing else moves him before this step.
    script.pushBack(SmoothyMove::create(seconds, target - getPosition()));
    script.pushBack(call([this] { nextPattern(); }));
    runAction(Sequence::create(script));
}

void Anguis::moveInArena() {
    const Rect area = innerArea;
    runMove(drawTarget([area] {
                // The two draws are separate statements, y before x, because C++ does not fix the
                // order in which the arguments of one call are evaluated; in a single expression
                // the random sequence could differ between builds.
                const int dy = GameRandom::drawBelow(static_cast<int>(area.size.height));
                const int dx = GameRandom::drawBelow(static_cast<int>(area.size.width));
                return area.origin + Vec2(static_cast<float>(dx), static_cast<float>(dy));
            }),
            140);
}

void Anguis::moveAboveBand() {
    const Rect band = lowBand;
    // The targets span the band's width, but in height they run from the band's bottom edge up to
    // the top of the inner area.
    const float top = innerArea.origin.y + innerArea.size.height;
    runMove(drawTarget([band, top] {
                const int dy = GameRandom::drawBelow(static_cast<int>(top - band.origin.y));
                const int dx = GameRandom::drawBelow(static_cast<int>(band.size.width));
                return band.origin + Vec2(static_cast<float>(dx), static_cast<float>(dy));
            }),
            getPositionY() < initialPosition.y ? 180 : 140);
}

void Anguis::moveToBand() {
    const Rect band = lowBand;
    runMove(drawTarget([band] {
                const int dy = GameRandom::drawBelow(static_cast<int>(band.size.height));
                const int dx = GameRandom::drawBelow(static_cast<int>(band.size.width));
                return band.origin + Vec2(static_cast<float>(dx), static_cast<float>(dy));
            }),
            getPositionY() < initialPosition.y ? 180 : 140);
}

void Anguis::returnHome() {
    runMove(initialPosition, 160);
}

// --- phase 0 ---

void Anguis::castBall() {
    // The horizontal distance to the heroine picks the throw: beyond 350 on either side he casts
    // sideways, otherwise downwards. At -400 he throws left, at 350 exactly he still throws below.
    // With no player the distance is 0, which also selects the throw below.
    const float d = (player ? player->getPositionX() : getPositionX()) - getPositionX();
    const Vec2 at = getPosition();
    Vector<FiniteTimeAction*> script;
    script.pushBack(hitBox(false));
    if (d < -350 || d > 350) {
        const bool left = d < -350;
        // flipX true is the facing to the left, so a turn is added only when he faces away from
        // the side of the throw. The flip itself waits until the turn animation has played.
        if (left != flipX) {
            script.pushBack(anim(Turn, false));
            script.pushBack(wait(dur(Turn)));
            script.pushBack(call([this, left] { setFlipX(left); }));
        }
        const Vec2 from = at + (left ? ballOriginLeft : ballOriginRight);
        script.pushBack(sound(AudioStrut::vivazed_magic));
        script.pushBack(anim(Magic, false));
        script.pushBack(wait(dur(Magic) * 2 / 3));
        // The release point is fixed at the start of the pattern, but kNoPoint postpones the aim:
        // the ball heads for where the heroine is at this moment, two thirds into the gesture.
        script.pushBack(call([this, from] { fireLazerBall(from, kNoPoint, 3.6f, true); }));
        script.pushBack(sound(AudioStrut::vivazed_ballshoot));
        script.pushBack(wait(dur(Magic) / 3));
        if (left) script.pushBack(anim(Stand, true));
    } else {
        const Vec2 from = at + ballOriginBelow;
        script.pushBack(sound(AudioStrut::vivazed_magic));
        script.pushBack(anim(Magic2, false));
        script.pushBack(wait(dur(Magic2)));
        script.pushBack(call([this, from] { fireLazerBall(from, kNoPoint, 2.8f, true); }));
        script.pushBack(sound(AudioStrut::vivazed_ballshoot));
        script.pushBack(anim(Magic2Loop, true));
    }
    script.pushBack(hitBox(true));
    script.pushBack(wait(1.0f));
    script.pushBack(anim(Stand, true));
    script.pushBack(wait(1.0f));
    script.pushBack(call([this] { nextPattern(); }));
    runAction(Sequence::create(script));
}

void Anguis::castBallFan() {
    const float f = flipX ? -60.0f : 60.0f;
    const Vec2 at = getPosition();
    // The first ball hangs on one side of him, the second on the other and the third below. The
    // sides swap with his facing, to match the order of the two gestures around the turn.
    const Vec2 oa = at + Vec2(f, -48), ob = at + Vec2(-f, -48), oc = at + Vec2(0, -54);
    Vector<LazerBall*> balls;
    // All three are created now and wait hidden and still, each to be shown by its own gesture.
    // The velocities given here have no effect while the bodies sleep, and launchAtHeroWithAngle
    // sets them off later.
    for (LazerBall* ball : {spawnLazerBall(true, oa, oa + Vec2(-120, -120), 1.4f),
                            spawnLazerBall(true, ob, ob + Vec2(120, -120), 1.4f),
                            spawnLazerBall(true, oc, oc + Vec2(0, -120), 1.0f)}) {
        makeWaiting(ball);
        // A ball that failed to appear is left out and the later ones close up, so every index
        // into this list has to be checked against its size.
        if (ball) balls.pushBack(ball);
    }
    auto show = [balls](size_t i) {
        // Capturing the Vector by value retains the balls for as long as the script lives, so the
        // destroyed flag can still be read on a ball that has left the fight.
        return CallFunc::create([balls, i] {
            if (i < static_cast<size_t>(balls.size()) && alive(balls.at(i)) && balls.at(i)->sprite) balls.at(i)->sprite->setVisible(true);
        });
    };
    // The new facing is worked out before the script runs; the call after the turn only applies
    // it.
    const bool turned = !flipX;
    Vector<FiniteTimeAction*> script;
    script.pushBack(hitBox(false));
    script.pushBack(sound(AudioStrut::vivazed_magic));
    script.pushBack(anim(Magic, false));
    script.pushBack(wait(dur(Magic) * 2 / 3));
    script.pushBack(show(0));
    script.pushBack(wait(dur(Magic) / 3));
    script.pushBack(anim(Turn, false));
    script.pushBack(wait(dur(Turn)));
    script.pushBack(call([this, turned] { setFlipX(turned); }));
    script.pushBack(anim(Magic, false));
    script.pushBack(wait(dur(Magic) * 2 / 3));
    script.pushBack(show(1));
    script.pushBack(wait(dur(Magic) / 3));
    script.pushBack(anim(Magic2, false));
    script.pushBack(wait(dur(Magic2)));
    script.pushBack(show(2));
    script.pushBack(CallFunc::create([balls] {
        // About 15 degrees to either side for the two outer balls and straight at the heroine for
        // the third.
        const float angles[3] = {-0.261799f, 0.261799f, 0};
        // The bodies are woken before any launch, so that all three balls leave in the same frame.
        for (size_t i = 0; i < static_cast<size_t>(balls.size()); ++i)
            if (alive(balls.at(i)) && balls.at(i)->body) balls.at(i)->body->setActive(true);
        playSound(AudioStrut::vivazed_ballshoot);
        for (size_t i = 0; i < static_cast<size_t>(balls.size()) && i < 3; ++i)
            if (alive(balls.at(i))) balls.at(i)->launchAtHeroWithAngle(2.0f, angles[i]);
    }));
    script.pushBack(anim(Magic2Loop, true));
    script.pushBack(hitBox(true));
    script.pushBack(wait(1.0f));
    script.pushBack(anim(Stand, true));
    script.pushBack(wait(1.0f));
    script.pushBack(call([this] { nextPattern(); }));
    runAction(Sequence::create(script));
}

void Anguis::castLightningStorm() {
    std::vector<Vec2> bolts;
    // Eighteen points are drawn up front at whole steps across the arena's width, all at one
    // height, 123 below its top.
    for (int i = 0; i < 18; ++i)
        bolts.push_back(Vec2(arenaMinX + static_cast<float>(GameRandom::drawBelow(static_cast<int>(arenaMaxX - arenaMinX))),
                             arenaMaxY - 123));
    Vector<FiniteTimeAction*> script;
    script.pushBack(hitBox(false));
    script.pushBack(sound(AudioStrut::vivazed_magic));
    script.pushBack(anim(Magic3, false));
    script.pushBack(wait(dur(Magic3)));
    script.pushBack(anim(Magic3Loop, true));
    const float waits[3] = {0.4f, 0.6f, 0.4f};
    for (size_t i = 0; i < bolts.size(); ++i) {
        script.pushBack(call([this, at = bolts[i]] { strikeLightning(at); }));
        // The pauses repeat as 0.4, 0.6 and 0.4 s. Eighteen bolts make six such rounds of 1.4 s,
        // so the storm lasts 8.4 s.
        script.pushBack(wait(waits[i % 3]));
    }
    script.pushBack(anim(Stand, true));
    script.pushBack(hitBox(true));
    script.pushBack(wait(1.0f));
    script.pushBack(call([this] { nextPattern(); }));
    runAction(Sequence::create(script));
}

// --- later phases ---

void Anguis::castBallRain() {
    // The balls leave from 96 above his centre. The point is taken once, which suits a pattern in
    // which he does not move.
    const Vec2 o = getPosition() + Vec2(0, 96);
    Vector<FiniteTimeAction*> script;
    script.pushBack(hitBox(false));
    script.pushBack(sound(AudioStrut::vivazed_magic));
    script.pushBack(anim(Magic3, false));
    script.pushBack(wait(dur(Magic3)));
    script.pushBack(anim(Magic3Loop, true));
    // The limit is drawn anew at each check, so the rain has at least 16 balls and at most 23:
    // with a count of 23 even the highest limit, 16 + 7, ends the loop.
    for (int count = 0; count < 16 + GameRandom::next() % 8; ++count) {
        Vec2 target = kNoPoint;
        // Two draws in three give a fixed slanted shot, from 250 left to 249 right at 120 below
        // the origin. The remaining third keep kNoPoint and are aimed at the heroine when they are
        // fired.
        if (GameRandom::next() % 3 != 0) target = o + Vec2(static_cast<float>(GameRandom::next() % 500 - 250), -120);
        script.pushBack(call([this, o, target] { fireLazerBall(o, target, 2.5f, false); }));
        script.pushBack(sound(AudioStrut::vivazed_ballshoot));
        script.pushBack(wait(0.35f));
    }
    script.pushBack(wait(0.6f));
    script.pushBack(anim(Stand, true));
    script.pushBack(hitBox(true));
    script.pushBack(wait(1.0f));
    script.pushBack(call([this] { nextPattern(); }));
    runAction(Sequence::create(script));
}

void Anguis::castBallSpiral() {
    // Right of his home point the spiral starts on the left and runs clockwise; otherwise it
    // starts on the right and runs the other way. Either way the first ball flies towards the
    // middle and the next ones climb.
    const bool clockwise = getPositionX() > initialPosition.x;
    const Vec2 o = getPosition() + Vec2(0, -59);
    Vector<FiniteTimeAction*> script;
    script.pushBack(hitBox(false));
    script.pushBack(sound(AudioStrut::vivazed_magic));
    script.pushBack(anim(Magic2, false));
    script.pushBack(wait(dur(Magic2)));
    script.pushBack(anim(Magic2Loop, true));
    for (int i = 0; i < 40; ++i) {
        // Each step turns by 9 degrees, so 40 balls close one full circle in 4 s. Clockwise, ball
        // 0 leaves at 180 degrees, ball 10 straight up at 90 and ball 20 to the right at 0.
        const float a = clockwise ? kAnguisPi - i * kAnguisPi / 20 : i * kAnguisPi / 20;
        const Vec2 target = o + 120 * Vec2(std::cos(a), std::sin(a));
        script.pushBack(call([this, o, target] { fireLazerBall(o, target, 3.0f, false); }));
        if (i % 4 == 0) script.pushBack(sound(AudioStrut::vivazed_ballshoot));
        script.pushBack(wait(0.1f));
    }
    script.pushBack(wait(0.6f));
    script.pushBack(anim(Stand, true));
    script.pushBack(hitBox(true));
    script.pushBack(wait(1.0f));
    script.pushBack(call([this] { nextPattern(); }));
    runAction(Sequence::create(script));
}

void Anguis::castBallCurtain() {
    // Enough balls at 42 apart to reach from wall to wall. A width of 400 gives ceil(9.52) + 1 =
    // 11, the last one standing at 420 from the left edge.
    const int n = std::max(1, static_cast<int>(std::ceil((arenaMaxX - arenaMinX) / 42) + 1));
    const Vec2 o = getPosition() + Vec2(0, 96);
    Vector<LazerBall*> row;
    for (int i = 0; i < n; ++i) {
        LazerBall* ball = spawnLazerBall(false, o, o, 2);
        if (!ball) continue;
        makeWaiting(ball);
        ball->spinning = false;
        // The spots form a level row at his own height, counted from the arena's left edge. A ball
        // that could not be created leaves its spot empty, since the index still moves on.
        const Vec2 spot(arenaMinX + 42.0f * static_cast<float>(i), getPositionY());
        const Vec2 gap = spot - ball->getPosition();
        // Every ball runs its own delay, 0.2 s after the one before it, and stays hidden above him
        // until it sets out. The body remains asleep throughout, so only the actions move it until
        // the drop.
        ball->runAction(Sequence::create(DelayTime::create(dur(Magic3) + 0.2f * static_cast<float>(i)),
                                         CallFunc::create([ball] {
                                             playSound(AudioStrut::vivazed_ballshoot);
                                             if (ball->sprite) ball->sprite->setVisible(true);
                                         }),
                                         SmoothyMove::create(gap.length() / 180, gap), nullptr));
        row.pushBack(ball);
    }
    Vector<FiniteTimeAction*> script;
    script.pushBack(hitBox(false));
    script.pushBack(sound(AudioStrut::vivazed_magic));
    script.pushBack(anim(Magic3, false));
    script.pushBack(wait(dur(Magic3)));
    script.pushBack(anim(Magic3Loop, true));
    // The last ball sets out at dur(Magic3) + 0.2 * (n - 1), so after this wait it has had
    // dur(Magic3) + 2.2 s of flight. At 180 a second that covers 396 units and the length of the
    // animation on top.
    script.pushBack(wait(dur(Magic3) + 0.2f * static_cast<float>(n) + 2.0f));
    const int passes = GameRandom::next() % 3 + 3;
    for (int k = 0; k < passes; ++k) {
        script.pushBack(sound(AudioStrut::vivazed_charge));
        script.pushBack(call([this, row] {
            // The list is rebuilt for each of the three to five passes, so balls lost since the
            // last one drop out and the shuffle deals only with those still in play.
            std::vector<LazerBall*> balls;
            for (LazerBall* ball : row)
                if (alive(ball)) balls.push_back(ball);
            shuffleBalls(balls);
        }));
        // The same 0.6 s as the swap moves. A shorter pause would start the next pass, and its
        // sorting by position, while balls are still on their way.
        script.pushBack(wait(0.6f));
    }
    script.pushBack(wait(1.0f));
    script.pushBack(anim(Magic2, false));
    script.pushBack(wait(dur(Magic2)));
    script.pushBack(anim(Magic2Loop, true));
    script.pushBack(CallFunc::create([row] {
        for (LazerBall* ball : row) {
            if (!alive(ball) || !ball->body) continue;
            RigidBody* b = ball->body;
            // The row is turned from actions to physics: the velocity points straight down, the
            // sideways limit is 0 and gravity is on. The body is activated last, once all of its
            // values are set.
            b->setVelocity(0, -5);
            b->setMaxVelocity(0, 5);
            b->direction = Vec2(0, 5);
            b->gravity = true;
            b->copyToAirParameters();
            b->setActive(true);
        }
    }));
    script.pushBack(sound(AudioStrut::vivazed_ballshoot));
    script.pushBack(wait(0.5f));
    script.pushBack(hitBox(true));
    script.pushBack(anim(Stand, true));
    script.pushBack(wait(1.0f));
    script.pushBack(call([this] { nextPattern(); }));
    runAction(Sequence::create(script));
}

void Anguis::shuffleBalls(std::vector<LazerBall*> balls) {
    const size_t n = balls.size();
    // A bubble sort by x. After earlier passes the list order no longer matches the order on
    // screen, and the swaps below take neighbours in the list for neighbours in the row.
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = 0; j + 1 < n - i; ++j)
            if (balls[j + 1]->getPositionX() < balls[j]->getPositionX()) std::swap(balls[j], balls[j + 1]);
    // A ball may take part in one swap per pass; a second move running at the same time would add
    // to the first and carry it out of the row.
    std::vector<bool> taken(n, false);
    auto swap = [&](size_t a, size_t b) {
        taken[a] = taken[b] = true;
        const float dir = b > a ? 46.0f : -46.0f;
        balls[a]->runAction(SmoothyMove::create(0.6f, Vec2(dir, 0)));
        balls[b]->runAction(SmoothyMove::create(0.6f, Vec2(-dir, 0)));
    };
    for (size_t i = 0; i < n; ++i) {
        // About one free ball in three starts a swap. Take three balls: if ball 0 swaps with ball
        // 1, ball 1 is skipped, and ball 2 finds its left neighbour taken and stays.
        if (GameRandom::next() % 3 != 0 || taken[i]) continue;
        const int r = GameRandom::next() % 2;
        // Here the right neighbour is tried first and the left one only as a fallback. The first
        // ball always comes this way, which also keeps i - 1 from wrapping below zero in the other
        // branch.
        if (r == 0 || i == 0) {
            if (i + 1 < n && !taken[i + 1])
                swap(i, i + 1);
            else if (i > 0 && !taken[i - 1])
                swap(i, i - 1);
        } else if (!taken[i - 1]) {
            swap(i, i - 1);
        }
    }
}

std::vector<Vec2> Anguis::swarmPoints(Vec2 hero, int count) const {
    std::vector<Vec2> chosen;
    // A point far outside the arena, so the first ball passes the distance rule for the previous
    // one.
    Vec2 previous(-9999, -9999);
    int low = 0, left = 0;
    const float middleY = arena.getMidY(), middleX = arena.getMidX();
    const Vec2 topLeft(arenaMinX, arenaMaxY), topRight(arenaMaxX, arenaMaxY);
    // Together with the offsets in `at` these spans keep the points at least 24 from the side
    // walls, 12 above the bottom and 60 below the top.
    const int spanY = static_cast<int>(arena.size.height) - 72, spanX = static_cast<int>(arena.size.width) - 48;
    const auto at = [this](int dx, int dy) {
        return arena.origin + Vec2(static_cast<float>(dx + 24), static_cast<float>(dy + 12));
    };
    const auto keepsRules = [&](Vec2 p) {
        // A spot must lie 72 from the heroine, 240 from the ball placed just before it, 96 from
        // both upper corners and 48 from all the others. The counters allow at most eight balls in
        // the lower half and ten in the left half, so that the swarm spreads.
        return p.distance(hero) >= 72 && p.distance(previous) >= 240 && p.distance(topLeft) >= 96 &&
               p.distance(topRight) >= 96 && !(p.y < middleY && low > 7) && !(p.x < middleX && left > 9) &&
               !isNearAny(chosen, p);
    };
    int stranded = 0; // balls for which no spot of the arena kept the rules
    for (int i = 0; i < count; ++i) {
        Vec2 p;
        bool kept = false;
        // Random tries are cheap and usually enough, but their number is capped, as in a crowded
        // arena they might never succeed.
        for (int draws = 0; draws < kMaxRedraws && !kept; ++draws) {
            const int dy = GameRandom::drawBelow(spanY);
            const int dx = GameRandom::drawBelow(spanX);
            p = at(dx, dy);
            kept = keepsRules(p);
        }
        if (!kept) {
            // The free spots are few (a crowded or small arena): one of them is drawn directly, so the
            // rules hold wherever the arena leaves room for them, and the redraw still ends.
            std::vector<Vec2> free;
            for (int dy = 0; dy < std::max(spanY, 1); ++dy)
                for (int dx = 0; dx < std::max(spanX, 1); ++dx)
                    if (keepsRules(at(dx, dy))) free.push_back(at(dx, dy));
            if (!free.empty()) {
                // Two draws are joined into one larger number, because the list of free spots can
                // be longer than the range of a single draw, and its far end would then never be
                // chosen.
                const int wide = GameRandom::next() * (GameRandom::kMax + 1) + GameRandom::next();
                p = free[static_cast<size_t>(wide) % free.size()];
            } else {
                ++stranded;
            }
        }
        // A stranded ball is counted and becomes the previous one like any other, so the rules for
        // the next ball refer to where the balls really stand.
        if (p.y < middleY) ++low;
        if (p.x < middleX) ++left;
        chosen.push_back(p);
        previous = p;
    }
    if (stranded > 0)
        log("Anguis %d: no spot of the arena kept the swarm's rules for %d of its %d balls; they stay where drawn", id,
            stranded, count);
    return chosen;
}

void Anguis::castBallSwarm() {
    const Vec2 o = getPosition() + Vec2(0, 96);
    Vector<LazerBall*> balls;
    for (int i = 0; i < 14; ++i) {
        LazerBall* ball = spawnLazerBall(false, o, o, 2);
        makeWaiting(ball);
        if (ball) balls.pushBack(ball);
    }
    Vector<FiniteTimeAction*> script;
    script.pushBack(hitBox(false));
    script.pushBack(sound(AudioStrut::vivazed_magic));
    script.pushBack(anim(Magic3, false));
    script.pushBack(wait(dur(Magic3)));
    script.pushBack(anim(Magic3Loop, true));
    // Asking for as many points as there are balls keeps both lists the same length, so the loop
    // below can index them together even when some ball could not be created.
    const std::vector<Vec2> points = swarmPoints(player ? player->getPosition() : kNoPoint, static_cast<int>(balls.size()));
    for (size_t i = 0; i < static_cast<size_t>(balls.size()); ++i) {
        LazerBall* ball = balls.at(i);
        const Vec2 gap = points[i] - ball->getPosition();
        const float t = gap.length() / 220;
        // This clock matches the script on Anguis: both begin now and let Magic3 finish first.
        // After that a ball sets out every 0.2 s, the last of 14 at 2.6 s.
        const float start = dur(Magic3) + 0.2f * static_cast<float>(i);
        ball->runAction(Sequence::create(DelayTime::create(start), CallFunc::create([ball] {
                                             if (ball->sprite) ball->sprite->setVisible(true);
                                             // Unlike the curtain's balls, these have active
                                             // bodies from the moment they show, so they are
                                             // already live on the way to their places.
                                             if (ball->body) ball->body->setActive(true);
                                             playSound(AudioStrut::vivazed_ballshoot);
                                         }),
                                         SmoothyMove::create(t, gap), CallFunc::create([ball] {
                                             if (ball->sprite) ball->sprite->setColor(Color3B::RED);
                                         }),
                                         nullptr));
        if (ball->sprite) {
            ball->sprite->runAction(
                Sequence::create(DelayTime::create(start + t), ColorTo::create(0.5f, Color3B::RED), nullptr));
            ball->sprite->runAction(
                Sequence::create(DelayTime::create(start + t), SmoothFadeOut::create(0.5f, 255, 205), nullptr));
        }
    }
    // With the first pause below, ball 0 is called 5.5 s after Magic3 ends. At 220 a second that
    // leaves time for a flight of 1210 units.
    script.pushBack(wait(3.8f));
    for (size_t k = 0; k < static_cast<size_t>(balls.size()); ++k) {
        const float t = static_cast<float>(k) / 14;
        // The pauses shrink from 1.7 s for the first ball to about 0.96 s for the last, and t also
        // raises the launch value from 2.0 to about 3.1. The swarm attacks faster and faster, over
        // 18.6 s in all.
        script.pushBack(wait(1.7f - 0.8f * t));
        script.pushBack(call([this, balls, k, t] {
            if (alive(balls.at(k))) launchBall(balls.at(k), t);
        }));
    }
    script.pushBack(hitBox(true));
    script.pushBack(wait(1.0f));
    script.pushBack(anim(Stand, true));
    script.pushBack(wait(1.0f));
    script.pushBack(call([this] { nextPattern(); }));
    runAction(Sequence::create(script));
}

void Anguis::launchBall(LazerBall* ball, float t) {
    if (!alive(ball)) return;
    // The shake gives one second of warning, and only then is the heroine's place taken as the
    // aim. The actions run on the ball itself, so Anguis's script goes on to the next ball
    // meanwhile.
    ball->runAction(Sequence::create(CallFunc::create([ball] { ball->shake(1.0f); }), DelayTime::create(1.0f),
                                     CallFunc::create([ball, t] {
                                         ball->launchAtHeroByDistance(1.2f * t + 2.0f);
                                         playSound(AudioStrut::vivazed_ballshoot);
                                     }),
                                     nullptr));
    if (ball->sprite) {
        // Takes back the red tint and the fade to 205 that the ball received on reaching its
        // place.
        ball->sprite->runAction(ColorTo::create(0.5f, Color3B::WHITE));
        ball->sprite->runAction(SmoothFadeOut::create(0.5f, 205, 255));
    }
}

void Anguis::spearDive() {
    // The fall ends 46 above the arena's bottom. From below the middle he first rises to it, and
    // the rise is added to the fall: with the bottom at 0, the middle at 200 and him at 100, the
    // drop goes from -54 to -154, and 200 - 154 is again 46.
    float drop = arena.getMinY() - getPositionY() + 46;
    const float middle = arena.getMidY();
    Vector<FiniteTimeAction*> script;
    if (middle > getPositionY()) {
        const float rise = middle - getPositionY();
        script.pushBack(SmoothyMove::create(rise / 120, Vec2(0, rise)));
        drop -= rise;
    }
    script.pushBack(hitBox(false));
    script.pushBack(sound(AudioStrut::vivazed_charge));
    script.pushBack(anim(Spear1, false));
    script.pushBack(wait(dur(Spear1)));
    script.pushBack(anim(Spear2, true));
    if (player) script.pushBack(SmoothFollow::create(4.0f, player));
    else script.pushBack(wait(4.0f));
    script.pushBack(anim(Spear3, false));
    script.pushBack(wait(dur(Spear3)));
    script.pushBack(anim(Spear4, true));
    // The posture is switched before the fall and back once he stands again; the two calls belong
    // together.
    script.pushBack(call([this] { setPosture(true); }));
    // The distance was fixed at the start, so the landing height is right only if the follow has
    // left his height alone. The fall runs at a steady 480 a second.
    script.pushBack(MoveBy::create(std::fabs(drop) / 480, Vec2(0, drop)));
    script.pushBack(sound(AudioStrut::guardian_punchimpact));
    script.pushBack(CallFunc::create([] {
        // The camera is looked up again at each use, since this runs seconds after the pattern was
        // built and there may be none by then. The shake goes on at the impact and off after
        // Spear5.
        if (Camera2D* camera = Camera2D::current) {
            camera->setShake(true);
            camera->setShakeAmplitude(Vec2(2, 3));
        }
    }));
    script.pushBack(anim(Spear5, false));
    script.pushBack(wait(dur(Spear5)));
    script.pushBack(CallFunc::create([] {
        if (Camera2D* camera = Camera2D::current) camera->setShake(false);
    }));
    script.pushBack(wait(0.2f));
    script.pushBack(hitBox(true));
    script.pushBack(wait(0.3f));
    script.pushBack(anim(Stand, true));
    script.pushBack(call([this] { setPosture(false); }));
    script.pushBack(call([this] { nextPattern(); }));
    runAction(Sequence::create(script));
}

void Anguis::dashAcross() {
    const float left = arena.getMinX() + 30, right = arena.getMaxX() - 30, y = arena.getMinY();
    // He starts from the wall nearer to him, so the dash crosses almost the whole arena.
    const bool fromLeft = arena.getMidX() > getPositionX();
    const Vec2 s(fromLeft ? left : right, y), e(fromLeft ? right : left, y);
    Vector<FiniteTimeAction*> script;
    appendTurnToward(script, s.x);
    // Only a turn is followed by the stand loop.
    if (!script.empty()) script.pushBack(anim(Stand, true));
    // flipX still has its old value while the list is being built, as the turn only runs later. A
    // filled script means that a turn is planned, hence the opposite facing.
    const bool flipAfterTurn = script.empty() ? flipX : !flipX;
    const Vec2 toStart = s - getPosition();
    script.pushBack(SmoothyMove::create(toStart.length() / 200, toStart));
    // The second turn is judged on the facing the first one leaves.
    const float x = getPositionX();
    // With walls at 0 and 500 and him at 100, he goes left to 30 and dashes to 470. The first walk
    // leaves him facing left and the far end lies to his right, so a second turn is added.
    if ((e.x < x && !flipAfterTurn) || (e.x > x && flipAfterTurn)) {
        const bool flip = !flipAfterTurn;
        script.pushBack(anim(Turn, false));
        script.pushBack(wait(dur(Turn)));
        script.pushBack(call([this, flip] { setFlipX(flip); }));
    }
    script.pushBack(anim(Dash, true));
    // The walk to the wall runs at 200 a second, the dash at 460: 440 units take just under a
    // second.
    script.pushBack(SmoothyMove::create((e - s).length() / 460, e - s));
    script.pushBack(anim(Stand, true));
    script.pushBack(call([this] { nextPattern(); }));
    runAction(Sequence::create(script));
}

void Anguis::waterWaves() {
    // One column every 54 units: a width of 500 gives 10, the last one 492 from the left edge.
    const int n = std::max(1, static_cast<int>(arena.size.width / 54 + 1));
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        order[static_cast<size_t>(i)] = i;
    for (int i = 0; i < n; ++i) {
        // Swapping entries of the full list only reorders it, so each column still comes up
        // exactly once in a wave. Both waves use the same order.
        const int a = GameRandom::next() % n;
        const int b = GameRandom::next() % n;
        std::swap(order[static_cast<size_t>(a)], order[static_cast<size_t>(b)]);
    }
    const Vec2 o = getPosition() + ballOriginAbove;
    LazerBall* ball = spawnLazerBall(false, o, o, 2);
    makeWaiting(ball);
    if (ball) {
        ball->spinning = false;
        // The ball is sent on to a point far below the arena's bottom, so it must not burst on
        // what it meets on the way.
        ball->burstOnWall = false;
    }
    Vector<LazerBall*> held;
    if (ball) held.pushBack(ball);
    const Vec2 T(getPositionX(), arena.getMinY() - 66);
    // The flight time to the splash point at 250 a second. Without a ball it is 0, and the waves
    // still follow.
    const float t = ball ? T.distance(ball->getPosition()) / 250 : 0;
    auto onBall = [held](std::function<void(LazerBall*)> f) {
        return CallFunc::create([held, f] {
            // Holding the ball in a Vector keeps the pointer valid through the long wind-up, and
            // each step is skipped if the ball is missing or already destroyed.
            if (!held.empty() && alive(held.at(0))) f(held.at(0));
        });
    };

    Vector<FiniteTimeAction*> script;
    // touchBox stays off for the whole pattern and is switched back on near the end of the script.
    // A change that leaves the script early has to restore it as well.
    script.pushBack(call([this] {
        if (touchBox) touchBox->setEnabled(false);
    }));
    script.pushBack(hitBox(false));
    script.pushBack(anim(Magic3, false));
    script.pushBack(wait(dur(Magic3)));
    script.pushBack(onBall([](LazerBall* b) { b->appear(); }));
    script.pushBack(sound(AudioStrut::vivazed_charge));
    script.pushBack(anim(Magic3Loop, true));
    script.pushBack(wait(1.0f));
    script.pushBack(onBall([](LazerBall* b) { b->charge(); }));
    script.pushBack(wait(1.0f));
    script.pushBack(onBall([](LazerBall* b) { b->charge(); }));
    script.pushBack(wait(1.5f));
    script.pushBack(anim(Magic2, false));
    script.pushBack(wait(dur(Magic2)));
    // The ball aims 120 below the splash point and has half a second more than the flight time, so
    // it passes through the surface instead of stopping there.
    script.pushBack(onBall([t, T](LazerBall* b) { b->flyTo(t + 0.5f, T - Vec2(0, 120)); }));
    script.pushBack(anim(Magic2Loop, true));
    script.pushBack(wait(std::max(0.0f, t - 0.1f)));
    script.pushBack(call([this, T] { splashAt(T); }));
    script.pushBack(wait(0.04f));
    script.pushBack(call([this, T] { splashAt(T + Vec2(-24, 0)); }));
    script.pushBack(wait(0.04f));
    script.pushBack(call([this, T] { splashAt(T + Vec2(24, 0)); }));
    script.pushBack(sound(AudioStrut::vivazed_wave));
    const float nf = static_cast<float>(n);
    for (int wave = 0; wave < 2; ++wave) {
        const float step = wave == 0 ? 0.4f : 0.3f;
        // In the first wave a column holds as long as the whole wave takes to open: with ten
        // columns 4 s, so the first is still up when the last one rises. The second wave opens
        // faster and holds for half its length, 1.5 s, so gaps appear as it goes.
        const float hold = wave == 0 ? nf * 0.4f : nf * 0.3f * 0.5f;
        for (int k = 0; k < n; ++k) {
            script.pushBack(wait(step));
            if (k % 4 == 0) script.pushBack(sound(AudioStrut::vivazed_wave));
            const Vec2 column(arena.origin.x + static_cast<float>(order[static_cast<size_t>(k)]) * 54 + 6, T.y);
            script.pushBack(call([this, column, hold] { spawnWaterBlast(column, true, hold); }));
        }
        // A pause follows each wave, in thirds of its length with the sound repeated between them:
        // two thirds after the first wave and a full length after the second.
        script.pushBack(wait(nf * step / 3));
        script.pushBack(sound(AudioStrut::vivazed_wave));
        script.pushBack(wait(nf * step / 3));
        script.pushBack(sound(AudioStrut::vivazed_wave));
        if (wave == 1) script.pushBack(wait(nf * step / 3));
    }
    script.pushBack(call([this] {
        if (touchBox) touchBox->setEnabled(true);
    }));
    script.pushBack(hitBox(true));
    script.pushBack(anim(Stand, true));
    script.pushBack(wait(1.0f));
    script.pushBack(call([this] { nextPattern(); }));
    runAction(Sequence::create(script));
}

void Anguis::burrow() {
    const float floorY = arena.getMinY() - 66;
    const Vec2 D(getPositionX(), arena.getMinY() - 160);
    const Vec2 down = D - getPosition();
    const float d = down.length() / 260;
    // The entry splashes run as a second sequence beside the main script, because they must fall
    // within the dive. The first comes 0.1 s before the dive ends, and max keeps the delay from
    // going negative on a very short one.
    runAction(Sequence::create(wait(std::max(0.0f, d - 0.1f)), call([this, D, floorY] {
                                   const Vec2 at(D.x, floorY);
                                   splashAt(at);
                               }),
                               wait(0.04f), call([this, D, floorY] { splashAt(Vec2(D.x, floorY) + Vec2(-24, 0)); }),
                               wait(0.04f), call([this, D, floorY] { splashAt(Vec2(D.x, floorY) + Vec2(24, 0)); }),
                               nullptr));
    Vector<FiniteTimeAction*> script;
    script.pushBack(SmoothyMove::create(d, down));
    script.pushBack(wait(0.5f));
    float x = getPositionX();
    float direction = 1;
    // The number of steps until he turns back, from 8 to 25. The whole path is drawn now, so the
    // splashes and the place where he surfaces agree.
    int run = GameRandom::next() % 18 + 8;
    for (int stepIndex = 0; stepIndex < 60; ++stepIndex) {
        if (--run == 0) {
            run = GameRandom::next() % 18 + 8;
            direction = -direction;
        }
        x += 24 * direction;
        if (x > arena.getMaxX() || x < arena.getMinX()) {
            direction = -direction;
            // The step that crossed the wall is undone and taken the other way. With the edge at
            // 500, a step from 490 gives 514; 48 back gives 466, which is 24 inward from 490. The
            // next run is a little longer, 11 to 28 steps, to lead him away from the wall.
            x += 48 * direction;
            run = GameRandom::next() % 18 + 11;
        }
        // Sixty steps of 24 units, one every 0.1 s: the trail runs for 6 s at 240 a second.
        script.pushBack(wait(0.1f));
        script.pushBack(call([this, x, floorY] { splashAt(Vec2(x, floorY)); }));
    }
    const float lastX = x;
    const float underY = arena.getMinY() - 160;
    // He has stayed where he dived while only the splashes travelled. He is moved under the last
    // one, out of sight below the floor, before the rise starts.
    script.pushBack(call([this, lastX, underY] { setObjectPosition(Vec2(lastX, underY)); }));
    script.pushBack(hitBox(false));
    script.pushBack(call([this] { startBlink(); }));
    // From 160 below the arena's bottom to 160 above it, at an average of 500 a second, blinking
    // on the way.
    script.pushBack(SmoothyMove::create(0.64f, Vec2(0, 320)));
    script.pushBack(call([this] { stopBlink(); }));
    script.pushBack(hitBox(true));
    script.pushBack(anim(Stand, true));
    script.pushBack(call([this] { nextPattern(); }));
    runAction(Sequence::create(script));
    // The rain follows the burrow: the list's last move gives way to the rain and that move.
    if (!patternList.empty()) patternList.pop_back();
    // The list is changed at once, while the script has only begun, so both entries are in place
    // long before the closing nextPattern() runs.
    patternList.push_back(CastBallRain);
    patternList.push_back(MoveAboveBand);
}
