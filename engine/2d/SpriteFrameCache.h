// Sprite frames by name, loaded from the frame lists a sprite-sheet packer writes.
//
// A frame list is a property list with a "frames" dictionary (frame name -> record) and a
// "metadata" dictionary ("format" 0 to 3, "textureFileName"). A list loaded once is skipped the
// next time, until its frames are removed. A frame name already in the cache keeps its first frame.
#pragma once

#include "base/Map.h"
#include "base/Value.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace cocos2d {

class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // The list's texture is its "textureFileName" (looked up as given, then beside the list), or
    // the list's name with ".png" in place of its extension when the list names none.
    void addSpriteFramesWithFile(const std::string& plist);
    // The frames bound to the given texture; the list's own picture name is not used.
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // The frames of an already parsed list, bound to the given texture.
    void addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& frameName);
    // Null when the cache has no frame of that name; nothing is logged (a frame that may not exist is
    // looked for, as the one after an animation's last).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames the list names; the texture stays in the texture cache.
    void removeSpriteFramesFromFile(const std::string& plist);
    // Drops the frames only the cache still holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;
    // The frame names added, for the list's record.
    std::vector<std::string> addFrames(const ValueMap& dictionary, Texture2D* texture);
    std::string listKey(const std::string& plist) const;
    void loadList(const std::string& plist, Texture2D* texture, bool useGivenTexture);

    Map<std::string, SpriteFrame*> _spriteFrames;
    // Loaded lists (by resolved path) and the frame names each added.
    std::unordered_map<std::string, std::vector<std::string>> _loadedLists;
};

} // namespace cocos2d
