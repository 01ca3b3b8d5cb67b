// The content check of the built maps: each map read through the game's own map loading, then its
// doors followed to their targets and back, its objects matched to classes the factory knows and
// built by them after a game run's preload (a missing frame or animation is logged, a door's leaf
// needs two frames, an animation a class acts on at a frame index needs that frame), and the contents
// its chests and blocks name matched to the game's content kinds. Each room has a background unless
// its map marks it dark on purpose, and no enemy stands nearer than kEnemyClearance to a place she
// arrives at. Wherever she can stand (a top of a block or platform with room above it) her whole
// body, as the game builds and draws her, lies inside the room's camera limits, and a wall that
// stops her shows inside them; no object's centre lies inside a solid block unless its map marks it so
// (InSolid=true); the back layer of a room's background fills the view wherever the camera may stand,
// at the room's zoom on entry and after; no place she arrives at draws her under a HUD panel; a
// door's shut picture is painted within the part of it that answers Up; no other place that answers
// Up (a start point's beam, a pad, a chest, the book stand) lies so near a door's trigger that she,
// as the game builds her, touches both at once; and what
// stands (what falls onto the ground, characters, the vendor, the shop's prices, chests, torches,
// statues, pads, flowers and the decorations that do not hang) has ground under the bottom of what
// it draws within a design pixel; and a column of light (a start point's, a pad's) stands on flat
// ground: under every column of pixels its rays paint as they sway, the ground lies at the beam's bottom.
// Then the world is walked from a new game (WorldWalk.h): the zones and boss arenas she
// cannot reach, the ways that stay shut before them, the quest items and rune words asked before she
// can have them, and a respawn point outside the room she first enters its map by.
#pragma once

#include <optional>
#include <string>
#include <vector>

class GameObject;
namespace cocos2d {
class Node;
}

namespace mapcheck {

// One fault: where (map file name without ".plist", room id, object id; -1 when the fault is the
// map's own) and why.
struct Finding {
    std::string map;
    int room = -1;
    long long object = -1;
    std::string why;
    // "map <map> room <room> object <object>: <why>", leaving out what is -1.
    std::string text() const;
};

// How near an enemy may be placed to a place she arrives at (a start point, the respawn point, a
// pad, a door another door leads to, the start of a map opened directly): at 160 px, a third of the
// screen's width, a walker at a pixel a frame needs over two and a half seconds to reach her, and
// she can act within one. The maps give no patrol bounds, so the distance is the same for every
// enemy.
constexpr float kEnemyClearance = 160;

// Her body, as the rule of where the HUD draws her reads it: 14 px wide, 32 px tall. (Where she
// stands in view is read from the heroine the game builds.)
constexpr float kHeroineWidth = 14;
constexpr float kHeroineHeight = 32;

// Checks every "<name>.plist" of the folder (the game's map folder or a test's own). The game's
// resource lookup must already be set up: a map's rooms are read as the game reads them. The walk
// asks that every zone of the level selection but "QuickTest" be reached.
std::vector<Finding> checkMapFolder(const std::string& folder);
// The same, the walk asking for the given zones; without zones (nullopt) nothing is walked, for a
// folder of loose maps that make no world.
std::vector<Finding> checkMapFolder(const std::string& folder,
                                    const std::optional<std::vector<std::string>>& zones);

// The zones of the level selection but "QuickTest".
std::vector<std::string> levelSelectionZones();

// The bottom of what a node and its children draw, as the rule of what stands reads it: the lowest
// painted row over its visible sprites (position, anchor, scale, mirroring and each frame's own
// trim), in the coordinates of the node's parent, and the columns painted there.
struct DrawnFoot {
    float y = 0, left = 0, right = 0;
    bool found = false;
};
DrawnFoot drawnFootOf(cocos2d::Node* node);

// The top of the ground among a room's objects (its blocks, slopes and platforms, not what walks,
// falls or is picked up) under x left..right: the highest piece there whose lower edge is not above
// y, read as the rule of what stands reads it. False when there is none.
bool groundTopUnder(const std::vector<GameObject*>& roomObjects, float left, float right, float y, float& top);

} // namespace mapcheck
