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
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fontFile);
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
