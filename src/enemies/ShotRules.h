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
// The one-way block rule: for a block typed "OneWayBloc", whether the shot with vertical velocity
// vy lands on it (only from above on an up-only block, from below on a down-only one). `bottom` and
// `top` are the shot collider's edges when the contact was found. Sets `decided` for one-way blocks.
bool landsOnOneWay(const ContactInfo& contact, float vy, float bottom, float top, bool& decided);

} // namespace ShotRules
