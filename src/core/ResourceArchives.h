// Pictures read out of ".dat" zip archives into the texture cache, and sprite sheets loaded from
// their frame lists into the sprite-frame cache.
//
// Nothing here keeps state: the engine's texture cache and sprite-frame cache hold everything.
// A picture is read from an archive at most once: later requests find it in the texture cache
// under its bare entry name, whichever archive provided it first.
#pragma once

#include <string>

namespace cocos2d {
class Sprite;
class Texture2D;
} // namespace cocos2d

// Reads `file` out of `archive` into the texture cache under the key `file`, unless it is cached.
void cacheTextureFromArchive(std::string archive, std::string file);
// The cached texture of `file`, read from `archive` first when needed; null when unreadable.
cocos2d::Texture2D* getTextureFromArchive(std::string archive, std::string file);
// An autoreleased sprite on the texture of `file`; null when the picture cannot be had.
cocos2d::Sprite* createSpriteFromArchive(std::string archive, std::string file);
// Whether `file` is cached already or held by `archive`; a missing entry is not logged, so a
// numbered run of pictures can be read up to its end quietly.
bool archiveHolds(const std::string& archive, const std::string& file);

// Caches sheet + ".png" from the archive, then loadSpriteSheet(sheet).
void loadSpriteSheetFromArchive(std::string archive, std::string sheet);
// Adds the frames of sheet + ".plist" (or, without one, sheet + ".kds") to the sprite-frame cache
// and gives the sheet's texture nearest-neighbour filtering. Nothing without a frame list.
void loadSpriteSheet(std::string sheet);
// As loadSpriteSheet, but the frames are bound to `texture` rather than to the picture the list
// names (the loading screen's pictures arrive asynchronously). Nothing when texture is null.
void addSpriteFramesWithTexture(std::string sheet, cocos2d::Texture2D* texture);
// Removes the frames of the sheet's frame list from the sprite-frame cache; the texture stays.
void unloadSpriteSheet(std::string sheet);

// sheet + ".plist" when that file exists, else sheet + ".kds" when that exists, else "".
std::string sheetFrameListFile(const std::string& sheet);
// `name` when it names an existing file; else the name less a trailing ".plist" or ".kds", with
// the extension of the frame list that exists (".plist" first), or bare when neither exists.
std::string resolveFrameListFile(const std::string& name);
