// Font atlases by font file and size, shared by every label that uses them.
//
// The cache holds one reference on each atlas; labels hold their own, so purging the cache never
// takes glyphs away from a label still shown. A font that cannot be read is logged and not kept.
#pragma once

#include <string>

namespace cocos2d {

class FontAtlas;

class FontAtlasCache {
public:
    // The atlas of the font file (looked up through the file utilities) at the size; null when the
    // font cannot be read.
    static FontAtlas* getFontAtlasTTF(const std::string& fontFile, int fontSize);
    // Drops the cache's references (Director::purgeCachedData).
    static void purgeCachedData();
    static size_t getAtlasCount();
};

} // namespace cocos2d
