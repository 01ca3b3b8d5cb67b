// Archive pictures into the texture cache; frame lists into the sprite-frame cache.
#include "core/ResourceArchives.h"

#include "core/Strings.h"

#include "cocos2d.h"

#include <cstdlib>

// Brings pictures from zip archives into the engine's texture cache and registers the frames of
// sprite sheets. The picture functions share one lookup, which tries the live cache, then recently
// removed textures, then the archive, and logs a failed read before giving null. Sheet functions
// first settle which frame list file exists, then hand it to the sprite-frame cache.
USING_NS_CC;

namespace {

// The texture cached under `key`, read out of `archive` first when it is not there yet.
Texture2D* textureFromArchive(const std::string& archive, const std::string& key) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    if (Texture2D* cached = cache->getTextureForKey(key)) return cached;
    // Removed not long ago (the last map's or room's picture): its pixels are still at hand.
    if (Texture2D* kept = cache->restoreTexture(key)) return kept;

    FileUtils* files = FileUtils::getInstance();
    const std::string archivePath = files->fullPathForFilename(archive);
    if (archivePath.empty()) {
        CCLOG("archive %s not found (wanted %s)", archive.c_str(), key.c_str());
        return nullptr;
    }
    ssize_t size = 0;
    // The buffer is owned here and is freed on the failure path as well as after decoding.
    unsigned char* bytes = files->getFileDataFromZip(archivePath, key, &size);
    if (!bytes || size <= 0) {
        std::free(bytes);
        CCLOG("%s holds no readable %s", archive.c_str(), key.c_str());
        return nullptr;
    }

    Texture2D* texture = nullptr;
    // The new image holds one reference, released below whether or not the bytes decoded.
    auto* image = new Image();
    if (image->initWithImageData(bytes, size))
        texture = cache->addImage(image, key);
    else
        CCLOG("%s in %s is not a picture", key.c_str(), archive.c_str());
    image->release();
    std::free(bytes);
    return texture;
}

} // namespace

void cacheTextureFromArchive(std::string archive, std::string file) {
    textureFromArchive(archive, file);
}

Texture2D* getTextureFromArchive(std::string archive, std::string file) {
    return textureFromArchive(archive, file);
}

Sprite* createSpriteFromArchive(std::string archive, std::string file) {
    Texture2D* texture = textureFromArchive(archive, file);
    return texture ? Sprite::createWithTexture(texture) : nullptr;
}

bool archiveHolds(const std::string& archive, const std::string& file) {
    // Only the live cache is asked: nothing is restored or loaded, so a recently removed picture
    // is answered for by the archive.
    if (Director::getInstance()->getTextureCache()->getTextureForKey(file)) return true;
    return FileUtils::getInstance()->isFileInZip(archive, file);
}

void loadSpriteSheetFromArchive(std::string archive, std::string sheet) {
    // A missing picture is not final: the frame list may still name a loose one.
    textureFromArchive(archive, sheet + ".png");
    loadSpriteSheet(sheet);
}

void loadSpriteSheet(std::string sheet) {
    const std::string list = sheetFrameListFile(sheet);
    if (list.empty()) return;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(list);
    // Asked after the frames are added, since that step may be what loads the picture. Without a
    // texture under this exact key the filtering stays as it is.
    if (Texture2D* texture = Director::getInstance()->getTextureCache()->getTextureForKey(sheet + ".png"))
        texture->setAliasTexParameters();
}

void addSpriteFramesWithTexture(std::string sheet, Texture2D* texture) {
    if (!texture) return;
    // Set before the list is looked for, so the texture gets this filtering even when the sheet
    // has no frame list.
    texture->setAliasTexParameters();
    const std::string list = sheetFrameListFile(sheet);
    if (list.empty()) return;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(list, texture);
}

void unloadSpriteSheet(std::string sheet) {
    // Resolving the name first lets callers pass the sheet bare or with its extension.
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(resolveFrameListFile(sheet));
}

std::string sheetFrameListFile(const std::string& sheet) {
    FileUtils* files = FileUtils::getInstance();
    if (files->isFileExist(sheet + ".plist")) return sheet + ".plist";
    if (files->isFileExist(sheet + ".kds")) return sheet + ".kds";
    return "";
}

std::string resolveFrameListFile(const std::string& name) {
    if (FileUtils::getInstance()->isFileExist(name)) return name;
    // With only "hero.kds" on disk, "hero.plist" is cut to "hero" and comes back as "hero.kds".
    std::string base = name;
    if (endsWith(base, ".plist"))
        base.resize(base.size() - 6);
    else if (endsWith(base, ".kds"))
        base.resize(base.size() - 4);
    const std::string list = sheetFrameListFile(base);
    return list.empty() ? base : list;
}
