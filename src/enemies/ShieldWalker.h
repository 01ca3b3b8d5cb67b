// What the shield-bearing walkers (the fish men, the goblins and the knights) share: their named
// animations, their body, weapon box and its live frames, the heroine's reach, their pacing
// records and the plan steps made of them (turn, stand, wait, the walk to and fro about their
// starting point), the held crouch and the shield raised overhead against her drop.
#pragma once

#include "cocos2d.h"

#include <functional>
#include <string>
#include <vector>

class ActionIA;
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

// The records every shield walker's list starts with (indices 0 to 4): a stand of 1 to 2 s, a short
// stand and a short wait of 0.5 s, a long wait of 1 to 2 s, and the walk to and fro `band` px about
// where the map put it.
void addPacingRecords(NeoEnnemi* self, float band);
// What a walker's plan steps for its pacing records are made of: the step that stands it upright
// (its body box back to its standing size), and its stand and walk animations, looped.
struct Pacing {
    std::function<cocos2d::FiniteTimeAction*()> upright;
    std::function<cocos2d::FiniteTimeAction*()> stand;
    std::function<cocos2d::FiniteTimeAction*()> walk;
};
// Appends the steps of a record every walker plans alike: a turn toward `heroX` after 0.1 s, a
// stand or a wait of its drawn length, the walk at 24 px per second. False for any other record,
// which the walker plans itself.
bool pushPacingStep(NeoEnnemi* self, ActionIA* record, float heroX, const Pacing& pacing,
                    cocos2d::Vector<cocos2d::FiniteTimeAction*>& steps);

// Shows the last frame of a named animation and keeps it there (a held crouch).
void holdLastFrame(NeoEnnemi* self, const std::string& name, float frameDelay);
// The shield raised overhead: on the frame she starts to fall while coming down on the walker, it
// stops what it does and shows `defence` for 0.5 s. `heroFalling` remembers her fall from frame to
// frame while she is above it.
void guardOverhead(NeoEnnemi* self, bool& heroFalling, const std::function<cocos2d::FiniteTimeAction*()>& defence);

} // namespace ShieldWalker
