// Abyssiar's light ball.
#include "bosses/AbyBall.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "core/GameRandom.h"
#include "objects/LifeOrb.h"

// Makes a ball by giving EnergyBall a fixed style with the caller's start and velocity, and plays
// the shot sound once that has succeeded.
USING_NS_CC;

namespace {
const EnergyBall::Style kAbyBallStyle = {1, 7, "abyssiar", "lightball_0000.png", "lightball", 0.8f, {50, 40, 30, 20, 10}, 100};
} // namespace

AbyBall* AbyBall::create(Vec2 start, Vec2 velocity) {
    auto* ball = new AbyBall();
    if (!ball->initWithVelocity(start, velocity)) {
        delete ball;
        return nullptr;
    }
    ball->autorelease();
    return ball;
}

bool AbyBall::initWithVelocity(Vec2 start, Vec2 velocity) {
    if (!initBall(kAbyBallStyle, start, velocity)) return false;
    angle = 0;
    addType("BossElement");
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffect(AudioStrut::vivazed_ballshoot);
    return true;
}

void AbyBall::dropLifeOrb(int chance) {
    // chance is a percentage: 10 needs a remainder below 10, and 100 lets every roll through.
    if (GameRandom::next() % 100 < chance) LifeOrb::createAt(false, getPosition());
}
