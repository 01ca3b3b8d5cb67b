// What the shield-bearing walkers (the fish men and the goblins) share: their named animations,
// their body, weapon box and its live frames, the heroine's reach, and the walk to and fro about
// their starting point.
#pragma once

#include "cocos2d.h"

#include <string>
#include <vector>

class Collider;
class GameObject;
class NeoEnnemi;
class PlayerObject;
class PointsActionIA;
class RigidBody;

namespace ShieldWalker {

// Builds each animation from `sheet` and adds it under its name. A name the sheet has no frames
// for is a data error: it is logged and left out, so playing it later shows nothing.
void addAnimations(GameObject* self, const std::vector<std::string>& names, const std::string& sheet);
// The frame count of a named animation; 0 for one it does not have.
int frames(const GameObject* self, const std::string& name);
// A wait; a length worked out below zero (from a short sheet) waits nothing.
cocos2d::DelayTime* wait(float seconds);
// shortest + (longest - shortest) x draw / 32767.
float draw(float shortest, float longest);

// The weapon box: a trigger tagged "Weapon" and "Ennemi", off until its live frames.
Collider* makeWeaponBox(GameObject* owner, float width, float height, cocos2d::Vec2 offset);
// While an attack animation shows, the box sits at `offset` and is live from frame `firstLive`
// (sound 51 each time it comes on); in any other animation it is switched off.
void driveWeapon(NeoEnnemi* self, Collider* box, bool attacking, int firstLive, cocos2d::Vec2 offset);

// The heroine, or null.
PlayerObject* hero();
// Close (under 120 across, 100 up or down, not far below) and face to face.
bool heroInReach(const NeoEnnemi* self, const PlayerObject* hero);
// She comes down on the walker: within 90 px, her feet more than 10 px over the top of its body,
// and above it (under 24 px across) or heading its way.
bool heroComingDown(const NeoEnnemi* self, const PlayerObject* hero);
// Within 240 px and on the side the walker turns its back to.
bool heroBehind(const NeoEnnemi* self, const cocos2d::Vec2& heroPosition);
// The length of the next walk, at least 24 px, pulled toward home half the time, and kept within
// the record's two points; the walker's moving and walking sides take its sign.
float walkDistance(NeoEnnemi* self, const PointsActionIA* walk);

} // namespace ShieldWalker
