// Fuzzes sprite frame lists: a list read with its own picture name, and bound to a given texture.
#include "FuzzFiles.h"

#include <vector>

// Loads and removes each input list twice, first without a texture and then with a white 64 x 64
// one that all inputs share.
USING_NS_CC;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Texture2D* texture = [] {
        auto* image = new Image();
        std::vector<unsigned char> pixels(64 * 64 * 4, 0xff);
        image->initWithRawData(pixels.data(), ssize_t(pixels.size()), 64, 64);
        Texture2D* made = Director::getInstance()->getTextureCache()->addImage(image, "fuzz_sheet.png");
        // This reference keeps the static pointer good for later inputs.
        made->retain();
        image->release();
        return made;
    }();
    const std::string path = fuzz_files::writeInput(data, size, "fuzz_frames.plist");
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(path);
    cache->removeSpriteFramesFromFile(path);
    cache->addSpriteFramesWithFile(path, texture);
    cache->removeSpriteFramesFromFile(path);
    // Dropped after each input so that no frames carry over, hence the fresh getInstance on each
    // call.
    SpriteFrameCache::destroyInstance();
    AutoreleasePool::getInstance()->clear();
    return 0;
}
