// The font atlas cache.
#include "2d/FontAtlasCache.h"

#include "2d/FontAtlas.h"
#include "base/Map.h"
#include "platform/FileUtils.h"

namespace cocos2d {

namespace {
// Never destroyed: freeing textures during exit could touch a context that has gone.
Map<std::string, FontAtlas*>& atlases() {
    static auto* map = new Map<std::string, FontAtlas*>();
    return *map;
}
} // namespace

FontAtlas* FontAtlasCache::getFontAtlasTTF(const std::string& fontFile, int fontSize) {
    // Fonts are named by the program, never by a data file: an absolute path (the system font of
    // the stats) is used as given, a name is looked up in the resources.
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->isAbsolutePath(fontFile) ? fontFile : files->fullPathForFilename(fontFile);
    if (fullPath.empty()) {
        CCLOG("Label: font %s not found", fontFile.c_str());
        return nullptr;
    }
    const std::string key = fullPath + "#" + std::to_string(fontSize);
    if (FontAtlas* atlas = atlases().at(key)) return atlas;
    FontAtlas* atlas = FontAtlas::create(fullPath, fontSize);
    if (atlas) atlases().insert(key, atlas);
    return atlas;
}

void FontAtlasCache::purgeCachedData() {
    atlases().clear();
}

size_t FontAtlasCache::getAtlasCount() {
    return static_cast<size_t>(atlases().size());
}

} // namespace cocos2d
