// Reading entries out of zip archives through FileUtils: stored and deflated entries, many
// entries by name, missing names, damaged archives and an archive replaced on disk.
#include "support/TempFolder.h"
#include "cocos2d.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

// Builds real archives with minizip in a temporary folder and reads them back through FileUtils.
// makeZip writes a list of entries, and readEntry turns each lookup into text or "<null>", so the
// tests compare plain strings. The failure cases also capture stderr, since a failed read has to
// be logged as well as return null.
USING_NS_CC;

namespace {

struct ZipEntry {
    std::string name;
    std::string content;
    bool deflated;
};

// Creates the missing parent folders, then writes the entries in the given order. It returns void
// because the gtest ASSERT macros need that. An archive already at the path is overwritten, which
// the replacement test relies on.
void makeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const ZipEntry& entry : entries) {
        zip_fileinfo info{};
        // Method 0 stores the bytes as they are, which lets a test find and damage them in the
        // file. The closing 0 leaves zip64 off, fine for entries below 4 GB.
        ASSERT_EQ(zipOpenNewFileInZip64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                        entry.deflated ? Z_DEFLATED : 0, entry.deflated ? Z_BEST_COMPRESSION : 0, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, entry.content.data(), static_cast<unsigned>(entry.content.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

std::string readBinary(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The entry as text, or "<null>" when the read failed (then the size must be 0 too).
std::string readEntry(const std::string& archive, const std::string& name) {
    // Starts at a value no read gives, so finding 0 after a failure proves that the call set it.
    ssize_t size = -1;
    unsigned char* bytes = FileUtils::getInstance()->getFileDataFromZip(archive, name, &size);
    if (!bytes) {
        EXPECT_EQ(size, 0);
        return "<null>";
    }
    // Built with an explicit length, as an entry may hold zero bytes. An empty entry must come
    // with a non-null buffer, or it would read as "<null>".
    std::string text(reinterpret_cast<char*>(bytes), static_cast<size_t>(size));
    // The buffer belongs to the caller and is released with free, not delete.
    std::free(bytes);
    return text;
}

class ZipArchiveTest : public testing::Test {
protected:
    // Bare archive names are looked up in the temporary folder. The tests need both places to
    // work: divers.dat lies in its Resources subfolder, many.dat directly in it.
    void SetUp() override {
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setSearchPaths({folder.path()});
        FileUtils::getInstance()->setSearchResolutionsOrder({"Resources"});
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    TempFolder folder;
};

TEST_F(ZipArchiveTest, StoredAndDeflatedEntriesReadBackByName) {
    std::string picture;
    // Spreads over the byte values, zero included: i = 0, 1, 2, 3 give 0, 16, 32, 49.
    for (int i = 0; i < 3000; ++i) picture += static_cast<char>((i * 131) >> 3);
    std::string text;
    // About 148 KB of repeating lines: it packs well, yet is far longer than deflate's 32 KB
    // window.
    for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i % 17) + "\n";
    const std::vector<ZipEntry> entries{
        {"WhiteBackground.png", picture, false},
        {"frames.txt", text, true},
        {"empty.txt", "", false},
        {"empty-deflated.txt", "", true},
        {"sub/dir/nested.plist", "<plist/>", true},
    };
    makeZip(folder.path() + "Resources/divers.dat", entries);

    for (const ZipEntry& entry : entries) {
        std::string got = readEntry("divers.dat", entry.name);
        // Compared inside EXPECT_TRUE so that a mismatch prints the size and not the whole
        // content.
        EXPECT_TRUE(got == entry.content) << entry.name << ": " << got.size() << " bytes";
    }
    EXPECT_TRUE(readEntry(folder.path() + "Resources/divers.dat", "frames.txt") == text) << "absolute archive paths work";
}

TEST_F(ZipArchiveTest, EveryEntryOfALargeArchiveIsFoundInAnyOrder) {
    std::vector<ZipEntry> entries;
    // Entry i holds i copies of one letter, so a mix-up shows by length: entry_27 is 27 times 'b',
    // stored, and entry_0 is empty, deflated.
    for (int i = 0; i < 300; ++i) entries.push_back({"entry_" + std::to_string(i) + ".png", std::string(i, 'a' + i % 26), i % 2 == 0});
    makeZip(folder.path() + "many.dat", entries);
    // The fixed seed repeats the same shuffle; reading out of archive order rules out a lookup
    // that just steps forward.
    std::shuffle(entries.begin(), entries.end(), std::mt19937(7));
    for (const ZipEntry& entry : entries) ASSERT_EQ(readEntry("many.dat", entry.name), entry.content) << entry.name;
}

TEST_F(ZipArchiveTest, MissingArchivesAndEntriesGiveNull) {
    makeZip(folder.path() + "player.dat", {{"hero.png", "pixels", true}});
    // Names match by exact case, so HERO.png is missing although hero.png exists.
    for (const auto& [archive, entry] : std::vector<std::pair<std::string, std::string>>{
             {"player.dat", "missing.png"},
             {"player.dat", "HERO.png"},
             {"player.dat", ""},
             {"nowhere.dat", "hero.png"},
             {folder.path() + "nowhere.dat", "hero.png"},
             {"", "hero.png"},
         }) {
        SCOPED_TRACE(archive + " / " + entry);
        testing::internal::CaptureStderr();
        EXPECT_EQ(readEntry(archive, entry), "<null>");
        EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    }
    // The failed lookups before must not spoil the archive for a good one.
    EXPECT_EQ(readEntry("player.dat", "hero.png"), "pixels");
}

TEST_F(ZipArchiveTest, DamagedArchivesFailCleanly) {
    const std::string storedText = "stored entry with some text to damage";
    makeZip(folder.path() + "good.dat", {{"a.txt", storedText, false}, {"b.txt", std::string(5000, 'b') + "tail", true}});
    const std::string good = readBinary(folder.path() + "good.dat");
    const size_t storedAt = good.find(storedText);
    ASSERT_NE(storedAt, std::string::npos);
    // The deflated entry's data follows its local header; damage the middle of it.
    const size_t deflatedAt = good.find("b.txt") + 5;

    std::string flippedStored = good;
    // Turns the 'r' of "stored" into 'R'. The length stays right, so the entry's CRC is what gives
    // it away.
    flippedStored[storedAt + 3] ^= 0x20;
    std::string flippedDeflated = good;
    flippedDeflated[deflatedAt + 4] ^= 0x55;
    // The zip end record takes 22 bytes without a comment, so cutting 30 removes it and the tail
    // of the directory before it.
    std::string noDirectory = good.substr(0, good.size() - 30);

    const struct {
        const char* name;
        std::string bytes;
        const char* entry;
    } cases[] = {
        {"not a zip", "this is not an archive at all, just text", "a.txt"},
        {"empty file", "", "a.txt"},
        {"end of directory cut off", noDirectory, "a.txt"},
        {"first half only", good.substr(0, good.size() / 2), "b.txt"},
        {"stored bytes changed", flippedStored, "a.txt"},
        {"deflated bytes changed", flippedDeflated, "b.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = folder.write(std::string("damaged-") + c.name + ".dat", c.bytes);
        testing::internal::CaptureStderr();
        EXPECT_EQ(readEntry(path, c.entry), "<null>");
        EXPECT_NE(testing::internal::GetCapturedStderr().find(path), std::string::npos) << "the log names the archive";
    }
}

TEST_F(ZipArchiveTest, AReplacedArchiveIsReadAfresh) {
    const std::string path = folder.path() + "rooms.dat";
    makeZip(path, {{"room.png", "first", true}});
    EXPECT_EQ(readEntry("rooms.dat", "room.png"), "first");
    // room.png is now the second entry and longer, so a directory remembered from the first
    // archive would point at the wrong data.
    makeZip(path, {{"other.png", "x", false}, {"room.png", "second version", true}});
    EXPECT_EQ(readEntry("rooms.dat", "room.png"), "second version");
    EXPECT_EQ(readEntry("rooms.dat", "other.png"), "x");
}

} // namespace
