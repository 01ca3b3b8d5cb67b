// The walk through the demo world as a player makes it from a new game: which places she reaches
// over the ways the game offers (doors, exits, the book stand, start points, eggs and pads back to
// the library, the egg door, the way to Eden and home), what she gains on the way and what each
// way, chest and character asks of her. It names the zones and boss arenas she never reaches, the
// ways that stay shut before them, and each quest item or rune word asked before she can have it.
#pragma once

#include "MapCheck.h"

#include "cocos2d.h"

#include <map>
#include <string>
#include <vector>

class GameObject;

namespace mapcheck {

// An object of a map as its class built it.
struct BuiltObject {
    std::string map;
    int room = 0;
    long long id = 0;
    std::string className;
    cocos2d::ValueMap data;
    GameObject* object = nullptr;
};

// The rooms of one map, by id.
struct MapRooms {
    std::string map;
    std::vector<int> rooms;
};

// The walk's findings over the built objects of every map; each of the zones must be reached. With
// `entered`, each map she reaches gets the room she first enters it by: the first place of a map the
// walk reaches is always the arrival of a way from elsewhere (a book, an egg, a pad, a door or the
// new game's start), and of the ways open at once the one read first counts.
std::vector<Finding> walkTheWorld(const std::vector<MapRooms>& maps, const std::vector<BuiltObject>& objects,
                                  const std::vector<std::string>& zones,
                                  std::map<std::string, int>* entered = nullptr);

} // namespace mapcheck
