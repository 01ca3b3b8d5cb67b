// Engine animations built from a sprite sheet's frame list by the game's frame naming rule.
#pragma once

#include <string>
#include <vector>

namespace cocos2d {
class Animation;
}

// The name, less its extension, of frame `index` of animation `name`: name_0000 to name_0009,
// then name_0010 to name_0099, and name_00100 onwards (two zeros, then the number).
std::string animationFrameStem(const std::string& name, int index);

// The keys of a frame list that make up animation `name`, in frame order: frame 0, 1, 2, ... for
// as long as some key, less its last four characters, matches the frame's stem. A missing index
// ends the list. Keys shorter than four characters match nothing. When two keys share a stem
// (same frame, different extension) the one that sorts first is taken, so the result does not
// depend on the order the list yields its keys.
std::vector<std::string> animationFrameKeys(const std::string& name, const std::vector<std::string>& keys);

// The animation cached under `name`, or a new one made from the frames of `sheet` (a frame-list
// name with or without ".plist"/".kds") and cached under `name` when it has at least one frame.
// Never null. The sheet's frames must already be in the sprite-frame cache.
cocos2d::Animation* buildAnimation(std::string name, std::string sheet);
