// Test fixture: a fresh writable folder and resource root under a temporary folder, cleared after.
#pragma once

#include "support/TempFolder.h"

#include "cocos2d.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

// Gives each test its own writable folder and resource root inside one TempFolder and points the
// engine's FileUtils at them. SetUp destroys the FileUtils instance before configuring a new one,
// so paths and cached lookups from an earlier test are gone, and TearDown drops it again. Derived
// fixtures must call this SetUp before using writable or resources, which are empty until then.
// Both end in a slash, because tests append file names directly.
class ShellFolders : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        writable = folder.path() + "home/Brambleway2/";
        resources = folder.path() + "game/";
        std::filesystem::create_directories(writable);
        std::filesystem::create_directories(resources);
        cocos2d::FileUtils::destroyInstance();
        cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
        files->setWritablePath(writable);
        files->setSearchPaths({resources});
    }

    void TearDown() override { cocos2d::FileUtils::destroyInstance(); }

    static void writeText(const std::string& path, const std::string& text) {
        // Creates missing folders, which also lets a test block a file name: writing
        // "x.tmp/blocker" makes "x.tmp" a folder.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    static std::string readText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static bool exists(const std::string& path) { return std::filesystem::exists(path); }

    // Moves a file's modification time back, as if written long before the other files.
    static void makeOld(const std::string& path) {
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::hours(24));
    }

    TempFolder folder;
    std::string writable;
    std::string resources;
};
