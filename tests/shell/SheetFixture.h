// Small sprite sheets for tests: PNG pictures, ".dat" zip archives and frame lists written into a
// temporary folder that is the only resource root, with the engine's caches fresh for each test.
#pragma once

#include "cocos2d.h"
#include "support/TempFolder.h"
#include "support/RecordingNode.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

class SheetFixture : public DirectorTestBase {
protected:
    static constexpr int kFrameSide = 4;

    void SetUp() override {
        DirectorTestBase::SetUp();
        resetCaches();
        cocos2d::FileUtils::getInstance()->setSearchPaths({folder.path()});
    }
    void TearDown() override {
        DirectorTestBase::TearDown();
        resetCaches();
    }

    static void resetCaches() {
        cocos2d::AnimationCache::destroyInstance();
        cocos2d::SpriteFrameCache::destroyInstance();
        cocos2d::FileUtils::destroyInstance();
    }

    // The bytes of a PNG of width x height pixels, all of one grey level.
    std::string png(int width, int height, unsigned char grey = 200) {
        std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 4), grey);
        auto* image = new cocos2d::Image();
        EXPECT_TRUE(
            image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), width, height));
        const std::string path = folder.path() + "scratch.png";
        EXPECT_TRUE(image->saveToFile(path));
        image->release();
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::remove(path.c_str());
        return bytes;
    }

    // A zip archive under the resource root holding the given (entry name, bytes) pairs.
    void archive(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
        const std::string path = folder.path() + name;
        zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
        ASSERT_NE(zip, nullptr);
        for (const auto& entry : entries) {
            zip_fileinfo info{};
            ASSERT_EQ(zipOpenNewFileInZip64(zip, entry.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                            Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0),
                      ZIP_OK);
            ASSERT_EQ(
                zipWriteInFileInZip(zip, entry.second.data(), static_cast<unsigned>(entry.second.size())),
                ZIP_OK);
            ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
        }
        ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
        cocos2d::FileUtils::getInstance()->purgeCachedEntries();
    }

    // A frame list `file` naming `picture`, with square frames side by side in the given order.
    void frameList(const std::string& file, const std::string& picture,
                   const std::vector<std::string>& frames) {
        cocos2d::ValueMap records;
        for (size_t i = 0; i < frames.size(); ++i) {
            cocos2d::ValueMap record;
            const std::string x = std::to_string(static_cast<int>(i) * kFrameSide);
            const std::string side = std::to_string(kFrameSide);
            record["frame"] = "{{" + x + ",0},{" + side + "," + side + "}}";
            record["offset"] = "{0,0}";
            record["sourceSize"] = "{" + side + "," + side + "}";
            records[frames[i]] = cocos2d::Value(record);
        }
        cocos2d::ValueMap metadata;
        metadata["format"] = 2;
        metadata["textureFileName"] = picture;
        cocos2d::ValueMap list;
        list["frames"] = cocos2d::Value(records);
        list["metadata"] = cocos2d::Value(metadata);
        ASSERT_TRUE(cocos2d::FileUtils::getInstance()->writeToFile(list, folder.path() + file));
        cocos2d::FileUtils::getInstance()->purgeCachedEntries();
    }

    // Sheet `sheet` in archive `archiveName`: its picture sheet.png (wide enough for every frame)
    // in the archive and its frame list sheet.plist beside it.
    void sheetInArchive(const std::string& archiveName, const std::string& sheet,
                        const std::vector<std::string>& frames) {
        const int width = kFrameSide * static_cast<int>(frames.empty() ? 1 : frames.size());
        archive(archiveName, {{sheet + ".png", png(width, kFrameSide)}});
        frameList(sheet + ".plist", sheet + ".png", frames);
    }

    // name_0000.png .. name_(count-1) with the builder's numbering.
    static std::vector<std::string> numberedFrames(const std::string& name, int count) {
        std::vector<std::string> frames;
        for (int i = 0; i < count; ++i)
            frames.push_back(name + (i < 10 ? "_000" : "_00") + std::to_string(i) + ".png");
        return frames;
    }

    cocos2d::TextureCache* textures() { return cocos2d::Director::getInstance()->getTextureCache(); }
    cocos2d::SpriteFrameCache* frames() { return cocos2d::SpriteFrameCache::getInstance(); }

    TempFolder folder;
};
