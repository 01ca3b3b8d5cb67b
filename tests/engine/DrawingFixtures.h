// Small pictures, frame lists and a clean engine state for the drawing tests.
#pragma once

#include "cocos2d.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace drawing_test {

// A width x height picture whose pixel i has red = i (and full alpha), so texels can be told apart.
inline cocos2d::Image* numberedImage(int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width * height) * 4, 255);
    for (int i = 0; i < width * height; ++i) {
        pixels[static_cast<size_t>(i) * 4] = static_cast<unsigned char>(i);
        pixels[static_cast<size_t>(i) * 4 + 1] = 0;
        pixels[static_cast<size_t>(i) * 4 + 2] = 0;
    }
    auto* image = new cocos2d::Image();
    image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), width, height);
    image->autorelease();
    return image;
}

// A texture cached under key.
inline cocos2d::Texture2D* numberedTexture(const std::string& key, int width = 8, int height = 4) {
    return cocos2d::Director::getInstance()->getTextureCache()->addImage(numberedImage(width, height), key);
}

// A format-2 frame list of frames named name -> "{{x,y},{w,h}}", not rotated, untrimmed.
inline cocos2d::ValueMap frameList(std::initializer_list<std::pair<const char*, const char*>> frames,
                                   const std::string& textureFileName = "") {
    cocos2d::ValueMap records;
    for (const auto& frame : frames) {
        cocos2d::ValueMap record;
        const cocos2d::Rect rect = cocos2d::RectFromString(frame.second);
        record["frame"] = frame.second;
        record["offset"] = "{0,0}";
        record["rotated"] = false;
        record["sourceSize"] = "{" + std::to_string(static_cast<int>(rect.size.width)) + "," +
                               std::to_string(static_cast<int>(rect.size.height)) + "}";
        records[frame.first] = cocos2d::Value(record);
    }
    cocos2d::ValueMap metadata;
    metadata["format"] = 2;
    if (!textureFileName.empty()) metadata["textureFileName"] = textureFileName;
    cocos2d::ValueMap list;
    list["frames"] = cocos2d::Value(records);
    list["metadata"] = cocos2d::Value(metadata);
    return list;
}

// Everything the drawing tests touch, back to empty.
inline void resetEngine() {
    cocos2d::Director::getInstance()->reset();
    cocos2d::Director::getInstance()->setRenderer(nullptr);
    cocos2d::Director::getInstance()->setOpenGLView(nullptr);
    cocos2d::SpriteFrameCache::destroyInstance();
    cocos2d::AnimationCache::destroyInstance();
    cocos2d::AutoreleasePool::getInstance()->clear();
}

} // namespace drawing_test
