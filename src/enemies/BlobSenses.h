// What the hopping blobs share: feeling the way ahead with their six sensors, the wall that ends a
// walk, the weighted draw that tires of repeated choices, the hop's take-off speed, the death
// tremble and burst, and the arc of the shots they throw.
#pragma once

#include "cocos2d.h"

class Ennemi;
class GameObject;
class RigidBody;
struct ContactInfo;

namespace BlobSenses {

// What a probe found possible.
struct Moves {
    bool walk = false;
    bool hopUp = false;
    bool hopForward = false;
};

// May it walk on: against a wall, or when ground lies one or two steps below its front, and never
// onto a hazard.
Moves canWalkAhead(Ennemi* blob);
// May it hop: straight up with free space overhead; forward (when `forward`) with free space
// above-ahead too and a safe landing as for a walk.
Moves canHop(Ennemi* blob, bool forward);
// Whether a contact of the main collider with a solid is a wall met while walking that way (not
// the floor it stands on).
bool wallAhead(const Ennemi* blob, const ContactInfo& contact, int moveDirection);
// Each sensor's kept contacts forgotten.
void forgetSensors(Ennemi* blob);

// Draws a kind by its base weight (a running sum of `base` against rand() % 100, `fallback` past
// the end), accepted only while its base is above its tiredness; then the chosen kind tires by 10
// (at most 100) and every other rests by 5 (at least 0).
int drawTired(const float* base, float* tiredness, int count, int fallback);

// The body's pull per frame: direction y x gravity scale x 0.015.
float gravityPull(const RigidBody* body);
// The take-off speed of a hop `height` px high under `pull`.
float hopSpeed(float pull, float height);

// A turn: one time in three toward the heroine, otherwise about; the blob stops moving.
void turn(Ennemi* blob);
// The frame's horizontal steering: the body heads the moving way; while a hop's action flies it
// drifts `drift` px over about the rise time of a hop that high, still before and after the flight,
// and walks at 1 px a frame otherwise. Nothing during a knock-back, which steers itself.
void steer(Ennemi* blob, bool hopping, bool flying, float drift);
// One frame of a walk; true when it is over: its time is up on the ground, or it reached
// `targetX` (or slowed against something) and stands on the ground.
bool stepWalk(Ennemi* blob, float elapsed, float duration, float targetX, float noTarget, bool& walking);
// One frame of a hop; true when it is over. The take-off waits for the crouch to end (sound 44),
// the landing sound (46) plays once, and the landing ends the hop when its animation does. In the
// air the blob heads for `targetX` unless it is `noTarget`.
bool stepHop(Ennemi* blob, float height, float targetX, float noTarget, bool& requested, bool& airborne,
             bool& landing);

// The death tremble: 25 jitters of the sprite of up to 2 px, 0.04 s apart.
void tremble(GameObject* blob);
// A thrown shot's arc: gravity on, direction (2d, 2.1), the velocity given, at most (|vx|, maxY).
void aim(RigidBody* body, int d, float vx, float vy, float maxY);

// The throws of a death burst: each shot goes to the side drawn for it, unless more than five have
// gone one way, when it goes the other; the even shots lob short and the odd ones far.
struct Spray {
    int left = 0;
    int right = 0;
    void throwShot(RigidBody* body, int i, int side);
};

} // namespace BlobSenses
