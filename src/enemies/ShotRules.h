// What the enemies' shots share: when a shot has left play (beyond the room or far from the
// view), how it leaves, and when it lands on a one-way block.
#pragma once

#include "cocos2d.h"

#include <functional>

class GameObject;
class PhysicsOwner;
struct ContactInfo;

namespace ShotRules {

// True when the sprite's box lies wholly beyond a side of the camera's room bounds, or more than
// 480 / zoom across or 270 / zoom up or down from the camera's centre.
bool outOfPlay(const GameObject* shot);
// Runs `removal` as a call action on the shot's sprite, so it takes effect at the next action step.
void queueRemoval(GameObject* shot, const std::function<void()>& removal);
// Takes the shot out of play: hidden, still, bodies off and marked for the map's sweep, which
// destroys it and drops the registry's reference (the only one that keeps a shot alive).
void retire(GameObject* shot);
// Whether a contact of a shot's trigger collider (A) is an impact. A partner that is a trigger or
// the heroine's never is. A one-way block is met only from its open side's far face (from above on
// an up-only block, from below on a down-only one); any other solid when `anySolid`, or when
// `whileFalling` and the shot is not rising; an object typed "Pushable" always when `pushables`.
bool isImpact(const ContactInfo& contact, float vy, bool anySolid, bool whileFalling, bool pushables);

} // namespace ShotRules
