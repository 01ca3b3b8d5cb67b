// The content check of the built maps: each map read through the game's own map loading, then its
// doors followed to their targets and back, its objects matched to classes the factory knows and
// built by them after a game run's preload (a missing frame or animation is logged, a door's leaf
// needs two frames), and the contents its chests and blocks name matched to the game's content kinds.
#pragma once

#include <string>
#include <vector>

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

// Checks every "<name>.plist" of the folder (the game's map folder or a test's own). The game's
// resource lookup must already be set up: a map's rooms are read as the game reads them.
std::vector<Finding> checkMapFolder(const std::string& folder);

} // namespace mapcheck
