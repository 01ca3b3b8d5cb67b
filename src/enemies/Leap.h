// The hop shared by the enemies that leap forward in a ballistic arc (the gargoyle, the field
// frog): the arc of a low or a high jump worked out from the body's gravity, the steps of the jump
// (crouch, take-off with its drift, the flight, a long wait that the landing cuts short) and the
// landing that follows, and the air control that drops the drift before a drop or a hazard.
#pragma once

#include "cocos2d.h"

#include <string>

class NeoEnnemi;
class NonPlayable;
class RigidBody;

namespace Leap {

// The heights of the two jumps, in px.
constexpr float kLowJump = 24.2f;
constexpr float kHighJump = 36.2f;

// A jump's take-off speed (px per 1/60 s) and the frames up to its top.
struct Arc {
    float takeOff = 0;
    float riseFrames = 0;
};
// The arc of a jump of `height` px under the body's gravity (acceleration y x direction y x
// 0.015 px per frame per frame). A body without gravity gets no rise time, never a division by 0.
Arc arcFor(const RigidBody* body, float height);

// How many frames the animation of that name has among the enemy's animations; 0 when it has none.
int frameCount(const NonPlayable* enemy, const std::string& name);
// A wait of `frames` frames of `frameDelay` s each; a count below 0 waits nothing.
cocos2d::DelayTime* waitFrames(float frames, float frameDelay);

// The names of one enemy's hop animations and their delay per frame.
struct Names {
    std::string stand, prejump, jump, fallImpact;
    float frameDelay = 0.06f;
};
// The facing a leaper takes before it sits: toward the heroine when she is within 120 px, else a
// side drawn at random (an even draw left); the heading follows.
void chooseFacing(NeoEnnemi* enemy);
// The leapers' falling body (0.09 px per frame per frame, 6 at most; 1 px per frame across) and
// their main and trigger boxes of that size, 6 px below their position, under `name`.
void giveBody(NeoEnnemi* enemy, float width, float height, const std::string& name);
// The jump record's plan: a high jump one time in three, else a low one, drifting the way the enemy
// faces now; the heading follows the facing and `jumpStartY` takes the present height.
void appendJumpRecord(NeoEnnemi* enemy, cocos2d::Vector<cocos2d::FiniteTimeAction*>& actions, const Names& names,
                      float& jumpStartY);
// Appends the jump's steps: the crouch, then the jump animation with take-off speed, the drift
// `across` (the body's direction x) and the body off the ground, the flight up and down, the
// drift ended, and a 10 s wait that the landing cuts short.
void appendJump(NeoEnnemi* enemy, cocos2d::Vector<cocos2d::FiniteTimeAction*>& actions, const Names& names,
                const Arc& arc, float across);
// Runs the landing as the current action: the drift ended, the impact animation, then 1 s of
// standing.
void land(NeoEnnemi* enemy, const Names& names);
// Whether the enemy may drift on in the air: its probe ahead (`frontHeight` px high) meets no
// listed hazard and finds ground within 37 px below the lower of its feet and `jumpStartY`.
bool mayDrift(NeoEnnemi* enemy, float frontHeight, float jumpStartY);
// The air control of a step: drifting with no platform under it and no way ahead, the enemy loses
// its drift and drops straight down.
void controlDrift(NeoEnnemi* enemy, float frontHeight, float jumpStartY);

} // namespace Leap
