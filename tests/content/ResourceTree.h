// Test access to the built resource tree (the tests run in the run folder, the resource root):
// the engine's lookup set up with the game's resource folders, archive listings, frame lists.
#pragma once

#include "cocos2d.h"

#include <map>
#include <string>
#include <vector>

namespace restest {

// The game's resource folders, in its search order.
const std::vector<std::string>& resourceFolders();
// Points the engine's file lookup at the run folder with those folders.
void useGameLookup();

// Every ".dat" archive of the tree, relative to the resource root, sorted.
std::vector<std::string> archives();
// Entry names of one archive (empty when it does not open as a zip).
std::vector<std::string> archiveEntries(const std::string& archive);
// One entry through the engine's zip reader; empty when missing.
std::vector<unsigned char> readEntry(const std::string& archive, const std::string& entry);
// The first archive holding the entry, in the given order, or "".
std::string archiveHolding(const std::string& entry, const std::vector<std::string>& order);

struct FrameRect {
    int x = 0, y = 0, w = 0, h = 0;
};
// "{{x,y},{w,h}}" to a rectangle; false when it does not parse.
bool parseRect(const std::string& text, FrameRect& out);

// A sprite sheet's frame list, read with the engine: frame name -> rectangle, and its picture name.
struct FrameList {
    std::string picture;
    std::map<std::string, FrameRect> frames;
};
FrameList readFrameList(const std::string& sheet);
// The frame lists of the tree: sheet names (file names without ".plist") under Resources/Game.
std::vector<std::string> sheetNames();

// Animations of a frame list by the game's naming rule: name -> frame indexes found, sorted.
std::map<std::string, std::vector<int>> animations(const FrameList& list);

} // namespace restest
