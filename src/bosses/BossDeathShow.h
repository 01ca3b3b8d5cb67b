// What the bosses' death shows share: the explosion and the turning ray of light. Each reads nothing
// of its boss but the point it is given.
#pragma once

#include "cocos2d.h"

class BossRoomEvent;

namespace BossDeathShow {

// The light ray picture, registered as a frame from "divers.dat" by the boss that uses it.
void registerLightRayFrame();
// "death_big" (or "death_small") at the point, 1/32 s a frame, on that effect layer; sound 43.
void spawnExplosion(cocos2d::Vec2 position, bool big, int layer = 100);
// A ray of light at the point in the rays' batch node: fades in over 0.8 s, turns spin x 420 degrees
// in 10 s, and fades out after 1.8 to 4.2 s; it stays, clear, until clearLightRays.
void spawnLightRay(cocos2d::Vec2 position, int spin);
void clearLightRays();
// The closing white blast: "WhiteBackground.png" from "divers.dat", 30 times its size, over the
// point at z 99 of the current room, fades in over 1 s while `steps` run on it, then fades out over
// 1 s and goes, and `finish` follows. Without the picture the same steps and finish keep their
// timing on `fallback`.
void runWhiteBlast(cocos2d::Vec2 position, cocos2d::Vector<cocos2d::FiniteTimeAction*> steps,
                   const std::function<void()>& finish, cocos2d::Node* fallback);
// An offset drawn y first, then x, each (rand() % span) - span / 2 moved `push` further from zero.
cocos2d::Vec2 randomOffset(int span, int push);
// The arena event of the room being played, to hand the arena back to; null outside an arena.
BossRoomEvent* roomEvent();
// The camera's shake amplitude, when there is a camera.
void shakeAmplitude(cocos2d::Vec2 amplitude);

} // namespace BossDeathShow
