// Raizara's choice of moves and the moves themselves: walks, feints and sword strikes, souls, the
// charge run, the jump back across the arena with its falling blocks, the hops with their block rain,
// the weakness windows and the repel. Every draw of a move is made when it is called; the move is
// then one action sequence on the boss that ends in the next choice.
#include "bosses/Raizara.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "core/GameGlobals.h"
#include "core/GameRandom.h"
#include "effects/AccelerateMove.h"
#include "effects/DecelerateMove.h"
#include "enemies/Projectile.h"
#include "enemies/SoulProjectile.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"

#include <algorithm>
#include <cmath>

// Drives the fight as a loop: chooseNextMove resets the colliders, draws a move and queues a call
// to it, a wait for its length and a call back to itself. The moves start their own actions beside
// that sequence, so each wait has to match what the move takes, or the next stopAll cuts it short.
// jumpAcross, hopThreeTimes, enterWeakness and repelHero instead lead back to the choice by
// themselves, while enterFinalWeakness does not. The points mustJump and jumpDest, the fallBloc
// strip, phase, pendingHits and lastMove are the state they share.
USING_NS_CC;

namespace {
constexpr float kRaizaraPi = 3.14159265358979f;
constexpr int kRaizaraColumn = 36;
// Half a column: dropBlockRain places one block per slot, and dropBlockColumns sets its pairs the
// same 18 apart.
constexpr int kSlot = 18;

// Gives 0 to n - 1 for a non-negative draw; n must not be 0.
int roll(int n) { return GameRandom::next() % n; }

// A falling block: it hurts as every shot does; a block that does not burst falls through the floor.
void dropBlock(Vec2 at, float v, bool bursts) {
    Projectile* block = Projectile::createWithSpeed(10, at, "projectile", "particule2_0000");
    if (!block) return;
    block->damage = difficultyBonus + 2;
    block->setName("BossElement");
    block->addType("BossElement");
    block->burstOnSolid = bursts;
    // The block starts at its full falling speed, as velocity and maxVelocity have the same size.
    // copyToAirParameters stays last so that it sees the values just set.
    if (RigidBody* b = block->body) {
        b->gravity = true;
        b->direction = Vec2(0, v);
        b->auxVector1 = Vec2(0, v);
        b->velocity = Vec2(0, -v);
        b->maxVelocity = Vec2(0, v);
        b->copyToAirParameters();
    }
}

// A small soul flying at the angle a: flies through walls; its body as the caller sets it.
SoulProjectile* makeSoul(Vec2 at, float a) {
    SoulProjectile* soul = SoulProjectile::create(at, false, 6);
    // Callers may pass a null result straight on, since setFlight accepts it.
    if (!soul) return nullptr;
    soul->damage = difficultyBonus + 2;
    soul->stopOnSolid = false;
    if (soul->sprite) soul->sprite->setRotation(a * 180 / kRaizaraPi);
    soul->setName("BossElement");
    soul->addType("BossElement");
    return soul;
}

// Velocity carries the sign of the flight, while callers give maxVelocity as absolute values
// because it is a limit. A soul going left at -2.5 therefore gets a limit of 2.5.
void setFlight(SoulProjectile* soul, bool gravity, Vec2 direction, Vec2 velocity, Vec2 maxVelocity) {
    if (!soul || !soul->body) return;
    RigidBody* b = soul->body;
    b->gravity = gravity;
    b->direction = direction;
    b->velocity = velocity;
    b->maxVelocity = maxVelocity;
    b->copyToAirParameters();
}
} // namespace

// --- the choice ----------------------------------------------------------------------------------------------

void Raizara::chooseNextMove() {
    // Ends whatever sequence is still pending, including the one that made this call, so two
    // chains of moves never run side by side.
    stopAll();
    checksArmed = true;
    // A move may have been cut short with the sword out, the back open or the touch box lowered,
    // so the ordinary state is put back before each choice.
    if (swordBox) swordBox->setEnabled(false);
    if (backCollider) backCollider->setEnabled(false);
    if (rodeoReceiver) rodeoReceiver->setEnabled(false);
    if (triggerCollider) triggerCollider->setEnabled(true);
    restoreTouchBox();
    // The New Game+ bonus that syncPosition added ends here, as the fight was tuned.
    attackPower = 2;

    const float x = getPositionX();
    const float heroY = player ? player->getPositionY() : 0;
    // The reach thresholds below are fractions of this width, measured from mustJump. With
    // mustJump.x at 100 and jumpDest.x at 700 it is 600: souls need x above 300, the charge run
    // above 400 and the strong souls above 500, unless the heroine stands high.
    const float arena = jumpDest.x - mustJump.x;
    Vector<FiniteTimeAction*> steps;
    const bool flag = roll(4) == 0;
    bool chosen = false;
    // The flag, true one time in four, picks the feint over the strike. Neither may follow itself:
    // after a strike only a flagged draw gets through, after a feint only an unflagged one.
    if (!((lastMove == 0 && !flag) || (lastMove == 1 && flag))) {
        // The odds fall as the fight goes on: 1 in 2 in phase 0, 1 in 3 in phase 1, 1 in 4 in
        // phase 2.
        const bool drawn = roll(phase + 2) == 0;
        bool inReach = false;
        if (player && player->collider && triggerCollider && swordBox) {
            // Distance from the heroine's right edge to the boss's left edge, its sign ignored.
            // With edges at 200 and 230 and a sword box 40 wide, 30 < 40 counts as in reach.
            const float gap = player->collider->getRect().getMaxX() - triggerCollider->getRect().getMinX();
            inReach = std::fabs(gap) < swordBox->getRect().size.width;
        }
        if (drawn && inReach) {
            chosen = true;
            if (flag) {
                lastMove = 1;
                steps.pushBack(call([this] { fakeCharge(); }));
                steps.pushBack(wait(duration(FakeCharge)));
            } else {
                lastMove = 0;
                steps.pushBack(call([this] { chargeStrike(); }));
                // chargeStrike takes 2.5 + 0.95 = 3.45 s, so this leaves 0.05 s before the next
                // step.
                steps.pushBack(wait(3.5f));
                if (roll(2) == 0) {
                    steps.pushBack(call([this] { stand(); }));
                    steps.pushBack(wait(1.0f));
                }
            }
        }
    }
    const bool heroHigh = heroY > fallBlocRight.y;
    // The draw comes after the cheaper tests, so it is made only when no move is chosen and souls
    // were not the last move. A heroine above the strip's right end lifts the distance rule.
    if (!chosen && lastMove != 5 && roll(5) == 0 && (x > mustJump.x + arena / 3 || heroHigh)) {
        chosen = true;
        lastMove = 5;
        if (phase == 2 && (x > mustJump.x + 2 * arena / 3 || heroHigh)) {
            steps.pushBack(call([this] { strongSoulAttack(); }));
            // The same length as strongSoulAttack's own sequence, as the 1.0 s below is for
            // soulAttack.
            steps.pushBack(wait(2.0f));
        } else {
            steps.pushBack(call([this] { soulAttack(); }));
            steps.pushBack(wait(1.0f));
        }
    }
    if (!chosen && lastMove != 3 && roll(9) == 0 && (x > mustJump.x + arena / 2 || heroHigh)) {
        chosen = true;
        lastMove = 3;
        steps.pushBack(call([this] { chargeRun(); }));
        steps.pushBack(wait(std::fabs(mustJump.x - x) * 0.1f / 12 + duration(Scream) + 1.0f));
    }
    // The fallback, which alone may repeat without limit, so there is always something to run. Two
    // or three walks carry her 24 or 36 units left, and a stand follows two times in three.
    if (!chosen) {
        lastMove = 2;
        for (int i = 0; i < 2; ++i) {
            steps.pushBack(call([this] { walk(); }));
            steps.pushBack(wait(1.2f));
        }
        if (roll(2) == 0) {
            steps.pushBack(call([this] { walk(); }));
            steps.pushBack(wait(1.2f));
        }
        if (roll(3) != 2) {
            steps.pushBack(call([this] { stand(); }));
            steps.pushBack(wait(1.2f));
        }
    }
    steps.pushBack(call([this] { chooseNextMove(); }));
    runAction(Sequence::create(steps));
}

// --- the moves -----------------------------------------------------------------------------------------------

void Raizara::walk() {
    playAnimation(Walk, true);
    // Lasts as long as the chooser's wait per walk, so the steps join without overlapping.
    runAction(MoveBy::create(1.2f, Vec2(-12, 0)));
}

void Raizara::stand() {
    playAnimation(Stand, true);
    // Holds nothing up: the pause comes from the chooser's wait, which after a strike is 1.0 s and
    // ends this one early.
    runAction(wait(1.2f));
}

void Raizara::fakeCharge() {
    playAnimation(FakeCharge, false);
    runAction(wait(duration(FakeCharge)));
}

void Raizara::chargeStrike() {
    playAnimation(Charge, false);
    // While she charges, the touch box takes the crouching shape, 36 lower; restoreTouchBox undoes
    // it when the blow falls.
    if (triggerCollider) {
        triggerCollider->setRect(crouchRect);
        triggerCollider->setOffset(0, -36);
    }
    if (hitBox) hitBox->setEnabled(true);
    // The two boxes swap at 2.5 s: the weak spot closes in the same step that arms the sword, so
    // they are not open together within a strike. The sword then stays live for 0.95 s.
    runAction(Sequence::create(wait(2.5f), call([this] {
                                   restoreTouchBox();
                                   playSound(AudioStrut::sword_swing);
                                   playAnimation(Attack, false);
                                   if (hitBox) hitBox->setEnabled(false);
                                   if (swordBox) swordBox->setEnabled(true);
                               }),
                               wait(0.95f), call([this] {
                                   if (swordBox) swordBox->setEnabled(false);
                               }),
                               nullptr));
}

void Raizara::soulAttack() {
    playAnimation(Scream, false);
    // The souls leave 0.5 s into the scream; the whole takes 1.0 s.
    runAction(Sequence::create(wait(0.1f), call([] { playSound(AudioStrut::guardian_mad); }), wait(0.4f),
                               call([this] { shootSouls(); }), wait(0.4f), call([this] { playAnimation(Stand, true); }),
                               wait(0.1f), nullptr));
}

void Raizara::shootSouls() {
    playSound(AudioStrut::vivazed_magic);
    const Vec2 at = getPosition();
    const float heroY = player ? player->getPositionY() : 0;
    // In the left two thirds of the arena, with the heroine below the strip's right end, two fans
    // of arcing souls are thrown; otherwise a full ring flies straight.
    if (getPositionX() < mustJump.x + 2 * (jumpDest.x - mustJump.x) / 3 && heroY < fallBlocRight.y) {
        // Angles of 120 to 168 degrees in steps of 12, up and to the left. Only the last is flat
        // enough for the floor of 1.0: 3.3 * sin 168 is about 0.69, so its direction and limit get
        // 1.0 while its velocity keeps 0.69.
        for (int i = 0; i < 5; ++i) {
            const float a = 2 * kRaizaraPi / 3 + i * kRaizaraPi / 15;
            const float vx = 2.6f * std::cos(a);
            const float v = 3.3f * std::max(std::sin(a), 0.1f);
            setFlight(makeSoul(at, a), true, Vec2(vx, std::max(v, 1.0f)), Vec2(vx, v),
                      Vec2(std::fabs(vx), std::max(v, 1.0f)));
        }
        // Carries the fan on from 60 to 108 degrees, so the two together cover 60 to 168 in even
        // steps.
        for (int i = 0; i < 5; ++i) {
            const float a = kRaizaraPi / 3 + i * kRaizaraPi / 15;
            const Vec2 v(2.6f * std::cos(a), 3.3f * std::sin(a));
            setFlight(makeSoul(at, a), true, v, v, Vec2(std::fabs(v.x), std::fabs(v.y)));
        }
        return;
    }
    // Thirty-two souls 11.25 degrees apart, without gravity, each at speed 3.5.
    for (int i = 0; i < 32; ++i) {
        const float a = i * kRaizaraPi / 16;
        const Vec2 v(3.5f * std::cos(a), 3.5f * std::sin(a));
        setFlight(makeSoul(at, a), false, v, v, Vec2(std::fabs(v.x), std::fabs(v.y)));
    }
}

void Raizara::strongSoulAttack() {
    playAnimation(Scream, false);
    // Rings leave at 0.35, 0.9 and 1.45 s. The middle one is turned by pi/22, half the pi/11
    // between souls, so it flies through the gaps of the other two.
    runAction(Sequence::create({wait(0.1f), call([] { playSound(AudioStrut::guardian_mad); }), wait(0.25f),
                                call([this] { shootSoulRing(0); }), wait(0.55f),
                                call([this] { shootSoulRing(kRaizaraPi / 22); }), wait(0.55f),
                                call([this] { shootSoulRing(0); }), wait(0.25f),
                                call([this] { playAnimation(Stand, true); }), wait(0.3f)}));
}

void Raizara::shootSoulRing(float startAngle) {
    playSound(AudioStrut::vivazed_magic);
    const Vec2 at = getPosition();
    for (int i = 0; i < 22; ++i) {
        const float a = startAngle + i * kRaizaraPi / 11;
        const Vec2 v(2.7f * std::cos(a), 2.7f * std::sin(a));
        setFlight(makeSoul(at, a), false, v, v, Vec2(std::fabs(v.x), std::fabs(v.y)));
    }
}

void Raizara::chargeRun() {
    const float x = getPositionX();
    // She stops 24 units to the right of mustJump. From x = 700 with mustJump.x = 100, d is -576
    // and the run takes 576 * 0.07 / 12 = 3.36 s.
    const float d = mustJump.x + 24 - x;
    const float runTime = std::fabs(d) * 0.07f / 12;
    const float scream = duration(Scream);
    const float shove = duration(Repousse);
    runAction(Sequence::create(
        {call([this] {
             // The position checks stay off through scream, run and shove, so they cannot
             // interrupt her as she nears mustJump; they are armed again once the shaking ends.
             checksArmed = false;
             playAnimation(Scream, false);
         }),
         wait(0.1f), call([] { playSound(AudioStrut::guardian_mad); }), wait(std::max(scream - 0.1f, 0.0f)),
         call([this] { playAnimation(Run, true); }), MoveBy::create(runTime, Vec2(d, 0)), call([this] {
             // On a short run the footsteps can outlast the movement. They are stopped by tag, and
             // the shake is turned off because the cut may fall between its on and off.
             stopActionByTag(kFootstepsTag);
             shakeRoom(false);
             playAnimation(Repousse, false);
         }),
         wait(shove * 2 / 3), call([] {
             playSound(AudioStrut::guardian_punchimpact2);
             shakeRoom(true, Vec2(2, 3));
         }),
         wait(shove / 3 + 0.3f), call([this] {
             shakeRoom(false);
             checksArmed = true;
         }),
         wait(1.0f)}));
    // One footstep per 0.4 s of a run to mustJump itself, rounded up.
    const float steps = std::fabs(mustJump.x - x) * 0.07f / 12 / 0.4f;
    // A second sequence beside the run. It waits out the scream, then raises the attack power,
    // which stays at 4 until chooseNextMove sets it back to 2.
    Vector<FiniteTimeAction*> footsteps = {wait(scream), call([this] { setAttackPower(4); })};
    // Comparing with a float rounds up: 600 units give 3.5 / 0.4 = 8.75, hence nine footsteps. At
    // distance 0 there are none.
    for (int i = 0; i < steps; ++i) {
        footsteps.pushBack(call([] { playSound(AudioStrut::guardian_punchimpact); }));
        footsteps.pushBack(wait(0.15f));
        footsteps.pushBack(call([] { shakeRoom(true); }));
        footsteps.pushBack(wait(0.1f));
        footsteps.pushBack(call([] { shakeRoom(false); }));
    }
    Action* walkSteps = Sequence::create(footsteps);
    walkSteps->setTag(kFootstepsTag);
    runAction(walkSteps);
}

void Raizara::jumpAcross() {
    const float x = getPositionX();
    // The share of the arena she has to cross: 1 from mustJump, 0.5 from the middle. It scales
    // flight time and height alike, so a full jump takes 1.5 s and rises 100, a half one 0.75 s
    // and 50. The two points must differ in x, or this divides by zero.
    const float f = std::fabs((x - jumpDest.x) / (mustJump.x - jumpDest.x));
    // Decided at take-off.
    const bool oneHit = pendingHits == 1;
    const bool landingWait = pendingHits < 1;
    const bool hops = !oneHit && phase == 1;
    Vector<FiniteTimeAction*> steps = {call([this] {
                                           setJumping(true);
                                           playAnimation(Jump, true);
                                       }),
                                       MoveBy::create(f * 1.5f, Vec2(jumpDest.x - x, 0)), call([this] {
                                           playAnimation(Stand, true);
                                           shakeRoom(true);
                                           dropBlockColumns();
                                           playSound(AudioStrut::guardian_punchimpact);
                                       })};
    // Only a jump with no hit pending keeps the shake and the landing pose for f seconds.
    if (landingWait) steps.pushBack(wait(f));
    steps.pushBack(call([this] {
        shakeRoom(false);
        setJumping(false);
    }));
    if (oneHit) {
        steps.pushBack(call([this] { enterWeakness(); }));
    } else if (hops) {
        steps.pushBack(wait(1.0f));
        steps.pushBack(call([this] { hopThreeTimes(); }));
        // hopThreeTimes lasts 3 * 0.75 + 1.6 = 3.85 s and also ends in chooseNextMove; whichever
        // call comes first stops the other sequence.
        steps.pushBack(wait(3.85f));
        steps.pushBack(call([this] { chooseNextMove(); }));
    } else {
        steps.pushBack(call([this] { chooseNextMove(); }));
    }
    runAction(Sequence::create(steps));
    // The rise and fall run beside the sideways move. Their halves of f * 0.75 add up to its f *
    // 1.5, and the equal heights bring her back to the level she left.
    runAction(Sequence::create(DecelerateMove::create(f * 0.75f, Vec2(0, f * 100)),
                               AccelerateMove::create(f * 0.75f, Vec2(0, -f * 100)), nullptr));
}

std::vector<int> Raizara::markColumns(int n) {
    std::vector<int> marked;
    // Fewer than 12 columns may leave the two last marks no free place (a map mistake, logged when
    // the boss was made): no draw at all then.
    if (n < static_cast<int>(kMinFallStrip) / kRaizaraColumn) return marked;
    // The first two marks are neighbours; at either end of the strip the second can only lie
    // inward.
    const int a = roll(n);
    marked.push_back(a);
    if (a == n - 1)
        marked.push_back(a - 1);
    else if (a == 0)
        marked.push_back(1);
    else
        marked.push_back(roll(2) == 0 ? a - 1 : a + 1);
    // A free column has no mark within two columns on either side, so each single mark stands
    // apart from the pair and from the other.
    auto clear = [&](int c) {
        for (int k = std::max(c - 2, 0); k <= std::min(c + 2, n - 1); ++k)
            if (std::find(marked.begin(), marked.end(), k) != marked.end()) return false;
        return true;
    };
    for (int t = 0; t < 2; ++t) {
        int c = roll(n);
        // Ends because n is at least 12: the pair rules out at most 6 columns and the first single
        // mark 5 more, leaving one or more free.
        while (!clear(c))
            c = roll(n);
        marked.push_back(c);
    }
    return marked;
}

void Raizara::dropBlockColumns() {
    // Whole columns only: a strip 450 wide gives 12, and its last 18 units stay empty.
    const int n = static_cast<int>((fallBlocRight.x - fallBlocLeft.x) / kRaizaraColumn);
    const std::vector<int> marked = markColumns(n);
    if (marked.empty()) return;
    for (int i = 0; i < n; ++i) {
        const float left = fallBlocLeft.x + kRaizaraColumn * i;
        // A marked column gets one slower block in its left or right half, leaving the other half
        // open; an unmarked one is filled with two. The roll of 12 staggers the heights.
        if (std::find(marked.begin(), marked.end(), i) != marked.end()) {
            const float shift = 18.0f * roll(2);
            dropBlock(Vec2(left + shift, fallBlocLeft.y + roll(12)), 2.15f, false);
        } else {
            dropBlock(Vec2(left, fallBlocLeft.y + roll(12)), 2.3f, true);
            dropBlock(Vec2(left + 18, fallBlocLeft.y + roll(12)), 2.3f, true);
        }
    }
}

void Raizara::hopThreeTimes() {
    Vector<FiniteTimeAction*> steps;
    for (int i = 0; i < 3; ++i) {
        steps.pushBack(call([this] {
            setJumping(true);
            playAnimation(Jump, true);
        }));
        // Up and down by the same 72, so three hops leave her on the level she started from.
        steps.pushBack(DecelerateMove::create(0.25f, Vec2(0, 72)));
        steps.pushBack(AccelerateMove::create(0.25f, Vec2(0, -72)));
        steps.pushBack(call([this] {
            playAnimation(Stand, true);
            shakeRoom(true);
            dropBlockRain();
            playSound(AudioStrut::guardian_punchimpact);
        }));
        steps.pushBack(wait(0.25f));
        steps.pushBack(call([this] {
            shakeRoom(false);
            setJumping(false);
        }));
    }
    steps.pushBack(wait(1.6f));
    steps.pushBack(call([this] { chooseNextMove(); }));
    runAction(Sequence::create(steps));
}

void Raizara::dropBlockRain() {
    const int n = static_cast<int>((fallBlocRight.x - fallBlocLeft.x) / kSlot);
    int run = 0, gap = 0;
    for (int s = 0; s < n; ++s) {
        const int q = roll(3);
        // Two slots in three get a block, but runs are capped both ways: after three blocks the
        // next slot is empty whatever the roll, and after three empty slots a block is forced.
        if ((q < 2 && run < 3) || gap >= 3) {
            ++run;
            gap = 0;
            dropBlock(Vec2(fallBlocLeft.x + kSlot * s, fallBlocLeft.y - 6 + roll(18)), 2.3f, false);
        } else {
            run = 0;
            ++gap;
        }
    }
}

void Raizara::enterWeakness() {
    // The touch box goes off while the back and the rodeo receiver go on, so during this window
    // she is met from above rather than by contact.
    if (backCollider) backCollider->setEnabled(true);
    if (rodeoReceiver) rodeoReceiver->setEnabled(true);
    if (triggerCollider) triggerCollider->setEnabled(false);
    playAnimation(Weak1, true);
    // If nothing cuts these 12 s short, the colliders are put back and the pending hit is given up
    // before the next choice, so that hit does not open another window.
    runAction(Sequence::create(wait(12), call([this] {
                                   if (backCollider) backCollider->setEnabled(false);
                                   if (rodeoReceiver) rodeoReceiver->setEnabled(false);
                                   if (triggerCollider) triggerCollider->setEnabled(true);
                                   decrementPendingHits();
                                   chooseNextMove();
                               }),
                               nullptr));
}

void Raizara::repelHero() {
    // Taken at the start, so a hit that becomes pending during the shove is not used up by it.
    const bool answersHit = pendingHits == 1;
    playAnimation(Repousse, false);
    runAction(Sequence::create(wait(duration(Repousse) + 0.1f), call([this, answersHit] {
                                   if (answersHit) decrementPendingHits();
                                   chooseNextMove();
                               }),
                               nullptr));
    // The way back to the choice is already scheduled, so the fight goes on even without a heroine
    // to fling.
    if (!player) return;
    // The fling is strongest at jumpDest, where k is 1, and fades toward mustJump: halfway it is
    // 0.5, and it never drops below 0.4.
    const float k =
        std::max(0.4f, 1 - std::fabs((player->getPositionX() - jumpDest.x) / (mustJump.x - jumpDest.x)));
    flingHero(k);
}

void Raizara::enterFinalWeakness() {
    // Needed first, since a pending sequence would reach chooseNextMove and lift the weakness.
    stopAll();
    checksArmed = true;
    playAnimation(Weak2, true);
    if (triggerCollider) triggerCollider->setEnabled(false);
    if (swordBox) swordBox->setEnabled(false);
    if (backCollider) backCollider->setEnabled(false);
    if (rodeoReceiver) rodeoReceiver->setEnabled(false);
    // Only the weak spot stays open. Unlike enterWeakness no timer is started, so she remains like
    // this until something else moves her on.
    if (hitBox) hitBox->setEnabled(true);
}
