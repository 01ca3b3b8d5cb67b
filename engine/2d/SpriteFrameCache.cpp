// Reading frame lists into the sprite-frame cache.
#include "2d/SpriteFrameCache.h"

#include "2d/SpriteFrame.h"
#include "base/Director.h"
#include "math/Geometry.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

#include <cmath>

namespace cocos2d {

namespace {

// Turns packer frame lists into SpriteFrame objects kept by name in one shared cache. A list goes
// through loadList, which resolves its path, parses it and finds its texture, and then addFrames,
// which has frameFromRecord build each frame and enters it under its name and aliases. Two tables
// have to agree: _spriteFrames holds the frames, and _loadedLists holds the names each list added,
// which is how a repeated load is skipped and how a list's own frames are found for removal.
// Frames fed in as a dictionary or one at a time leave no entry in _loadedLists.
SpriteFrameCache* g_instance = nullptr;

// Hands back a reference, either into the map or to the shared Value::Null, so nothing is copied
// and lookups can be nested. The map must outlive the result.
const Value& field(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? Value::Null : it->second;
}

bool has(const ValueMap& map, const char* key) {
    return map.find(key) != map.end();
}

// One frame record. The packer's formats differ only in their key names, so the keys decide:
// "x"/"width"... (format 0), "frame"/"offset"/"rotated"/"sourceSize" (1 and 2),
// "textureRect"/"spriteOffset"/"textureRotated"/"spriteSourceSize" (3).
SpriteFrame* frameFromRecord(const ValueMap& record, Texture2D* texture) {
    // The test is made on each record, not on the list's format number. "textureRect" is tried
    // first, then "frame", and whatever is left is read as format 0.
    if (has(record, "textureRect")) {
        Rect rect = RectFromString(field(record, "textureRect").asString());
        // A separate "spriteSize" replaces only the width and height; the origin still comes from
        // "textureRect".
        if (has(record, "spriteSize")) rect.size = SizeFromString(field(record, "spriteSize").asString());
        return SpriteFrame::createWithTexture(texture, rect, field(record, "textureRotated").asBool(),
                                              PointFromString(field(record, "spriteOffset").asString()),
                                              SizeFromString(field(record, "spriteSourceSize").asString()));
    }
    if (has(record, "frame")) {
        return SpriteFrame::createWithTexture(texture, RectFromString(field(record, "frame").asString()),
                                              field(record, "rotated").asBool(),
                                              PointFromString(field(record, "offset").asString()),
                                              SizeFromString(field(record, "sourceSize").asString()));
    }
    const Rect rect(field(record, "x").asFloat(), field(record, "y").asFloat(),
                    field(record, "width").asFloat(), field(record, "height").asFloat());
    const Vec2 offset(field(record, "offsetX").asFloat(), field(record, "offsetY").asFloat());
    // The sizes are read as whole numbers and stripped of their sign, so an originalWidth of -64
    // gives 64.
    const Size original(std::fabs(static_cast<float>(field(record, "originalWidth").asInt())),
                        std::fabs(static_cast<float>(field(record, "originalHeight").asInt())));
    // This layout has no rotation key, hence the fixed false.
    return SpriteFrame::createWithTexture(texture, rect, false, offset, original);
}

// Keeps the closing slash so that a file name can be appended directly: "ui/hero.plist" gives
// "ui/". A path without a slash gives an empty string, which loadList takes as having no folder to
// look in.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!g_instance) g_instance = new SpriteFrameCache();
    return g_instance;
}

// Clearing the pointer lets the next getInstance build a new, empty cache. Pointers obtained from
// getInstance before this call are no longer valid.
void SpriteFrameCache::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

// Resolving the path makes different spellings of the same file share one record. A name that
// cannot be resolved serves as its own key.
std::string SpriteFrameCache::listKey(const std::string& plist) const {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plist);
    return fullPath.empty() ? plist : fullPath;
}

// Frames added through addSpriteFramesWithDictionary do not count here, since that path records no
// list.
bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return _loadedLists.count(listKey(plist)) != 0;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    loadList(plist, nullptr, false);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    CC_GUARD(texture, , "addSpriteFramesWithFile: no texture for %s", plist.c_str());
    loadList(plist, texture, true);
}

// The list is recorded only at the very end, so a missing file or picture leaves no trace and a
// later call tries again.
void SpriteFrameCache::loadList(const std::string& plist, Texture2D* texture, bool useGivenTexture) {
    const std::string key = listKey(plist);
    // This comes before the file is read, so a repeated call parses nothing. It also means that a
    // texture given for a list already loaded is not used: the frames keep their first one.
    if (_loadedLists.count(key)) return;
    const ValueMap dictionary = FileUtils::getInstance()->getValueMapFromFile(plist);
    if (dictionary.empty()) {
        CCLOG("SpriteFrameCache: frame list %s is missing or empty", plist.c_str());
        return;
    }
    if (!useGivenTexture) {
        std::string textureName =
            field(field(dictionary, "metadata").asValueMap(), "textureFileName").asString();
        // The list names its picture; a name leaving the resource tree is refused (and logged).
        if (!textureName.empty() && !FileUtils::getInstance()->isResourceName(textureName, plist)) return;
        if (textureName.empty()) {
            const size_t dot = plist.find_last_of('.');
            const size_t slash = plist.find_last_of('/');
            // A dot counts as an extension only after the last slash. "ui/hero.plist" becomes
            // "ui/hero.png", while in "v1.2/hero" the dot belongs to the folder and the result is
            // "v1.2/hero.png".
            textureName = (dot == std::string::npos || (slash != std::string::npos && dot < slash))
                              ? plist + ".png"
                              : plist.substr(0, dot) + ".png";
        }
        TextureCache* textures = Director::getInstance()->getTextureCache();
        // A picture already cached under its bare name (read from an archive) wins; then the file
        // beside the list; then the resource lookup of the name.
        texture = textures->getTextureForKey(textureName);
        if (!texture) {
            // The folder is taken from the resolved key, not from plist, so the picture is sought
            // where the list was really found.
            const std::string beside = folderOf(key) + textureName;
            if (!folderOf(key).empty() && FileUtils::getInstance()->isFileExist(beside))
                texture = textures->addImage(beside);
            else
                texture = textures->addImage(textureName);
        }
        if (!texture) {
            CCLOG("SpriteFrameCache: frame list %s: picture %s not found", plist.c_str(),
                  textureName.c_str());
            return;
        }
    }
    _loadedLists[key] = addFrames(dictionary, texture);
}

void SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture) {
    CC_GUARD(texture, , "addSpriteFramesWithDictionary: no texture");
    addFrames(dictionary, texture);
}

// Returns just the names this call inserted. Names that were already cached are left out, so
// removing this list later does not take away frames that another list supplied.
std::vector<std::string> SpriteFrameCache::addFrames(const ValueMap& dictionary, Texture2D* texture) {
    std::vector<std::string> names;
    const int format = field(field(dictionary, "metadata").asValueMap(), "format").asInt();
    // The number only rejects unknown formats; frameFromRecord picks the layout from the keys.
    if (format < 0 || format > 3) {
        CCLOG("SpriteFrameCache: frame list format %d is not supported", format);
        return names;
    }
    for (const auto& entry : field(dictionary, "frames").asValueMap()) {
        // Skipping a record whose name is taken skips its aliases too.
        if (_spriteFrames.at(entry.first)) continue;
        const ValueMap& record = entry.second.asValueMap();
        SpriteFrame* frame = frameFromRecord(record, texture);
        if (!frame) continue;
        _spriteFrames.insert(entry.first, frame);
        names.push_back(entry.first);
        for (const Value& alias : field(record, "aliases").asValueVector()) {
            const std::string aliasName = alias.asString();
            if (aliasName.empty() || _spriteFrames.at(aliasName)) continue;
            // The alias points to the same SpriteFrame object, so a change made through one name
            // shows under the other.
            _spriteFrames.insert(aliasName, frame);
            names.push_back(aliasName);
        }
    }
    return names;
}

// The name is entered in no list's record.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& frameName) {
    CC_GUARD(frame, , "addSpriteFrame: the frame %s is null", frameName.c_str());
    _spriteFrames.insert(frameName, frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    // A plain lookup that logs nothing: the game looks for frames that may not exist (the frame
    // after an animation's last, a picture with or without a number). What needs the frame says so.
    return _spriteFrames.at(name);
}

// Only this one name goes; an alias of the same frame stays in the cache.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    _spriteFrames.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    const std::string key = listKey(plist);
    auto loaded = _loadedLists.find(key);
    if (loaded != _loadedLists.end()) {
        // The names are read out of the record, so it can be erased only after this loop.
        for (const std::string& name : loaded->second)
            _spriteFrames.erase(name);
        _loadedLists.erase(loaded);
        return;
    }
    // A list fed in as a dictionary: the file says which frames it holds.
    if (!FileUtils::getInstance()->isFileExist(plist)) return;
    const ValueMap dictionary = FileUtils::getInstance()->getValueMapFromFile(plist);
    // Without a record of who added what, each name under "frames" is erased, whichever source
    // supplied it.
    for (const auto& entry : field(dictionary, "frames").asValueMap())
        _spriteFrames.erase(entry.first);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::unordered_set<std::string> removed;
    for (auto it = _spriteFrames.begin(); it != _spriteFrames.end();) {
        // A count of 1 is the cache's own reference. Anything still using the frame must hold a
        // reference of its own to keep it here.
        if (it->second->getReferenceCount() == 1) {
            removed.insert(it->first);
            it = _spriteFrames.erase(it);
        } else {
            ++it;
        }
    }
    // A list that lost frames loads again when asked.
    for (auto it = _loadedLists.begin(); it != _loadedLists.end();) {
        bool lost = false;
        for (const std::string& name : it->second)
            lost = lost || removed.count(name);
        // Forgetting the record is what lets loadList read the file again. addFrames then skips
        // the names still cached and restores the lost ones.
        it = lost ? _loadedLists.erase(it) : std::next(it);
    }
}

// Both tables are cleared together; with the records left behind, loadList would skip lists whose
// frames are gone.
void SpriteFrameCache::removeSpriteFrames() {
    _spriteFrames.clear();
    _loadedLists.clear();
}

} // namespace cocos2d
