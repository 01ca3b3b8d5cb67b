// Save slots: round trips, damaged files, and the verified write that
// never loses the previous save.
#include "ShellFolders.h"

#include "shell/Brambleway.h"
#include "core/SaveSlots.h"

#include <string>
#include <vector>

USING_NS_CC;

namespace {

std::string decode(const std::string& text) {
    std::vector<unsigned char> bytes;
    base64Decode(reinterpret_cast<const unsigned char*>(text.data()), text.size(), bytes, Base64Mode::Lenient);
    return std::string(bytes.begin(), bytes.end());
}

std::string encode(const std::string& bytes) {
    char* out = nullptr;
    base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned int>(bytes.size()), &out);
    std::string text = out ? out : "";
    free(out);
    return text;
}

class SaveSlotsTest : public ShellFolders {
protected:
    // The map the sample slot enters: a slot naming no map to load reads as empty.
    void SetUp() override {
        ShellFolders::SetUp();
        writeText(resources + "foret.plist", "<plist version=\"1.0\"><dict/></plist>");
    }
    void TearDown() override {
        if (Brambleway::current) Brambleway::current->release();
        Brambleway::current = nullptr;
        ShellFolders::TearDown();
    }

    // A game run exists, so the game's own saves use the verified write.
    void startGameRun() { Brambleway::current = new Brambleway(); }

    static ValueMap sampleState() {
        ValueMap player;
        player["Life"] = Value(6);
        player["Name"] = Value("Lia");
        ValueMap room;
        room["Object_12"] = Value(ValueMap{{"Opened", Value(true)}});
        ValueMap map;
        map["Room_3"] = Value(room);
        ValueMap state;
        state["Player"] = Value(player);
        state["foret"] = Value(map);
        state["Entry"] = Value(ValueMap{{"EntryMap", Value("foret")}});
        return state;
    }
};

TEST_F(SaveSlotsTest, StraightWriteStoresBase64OfThePropertyListAndReadsBackEqual) {
    writeSaveSlot(1, sampleState(), false);
    EXPECT_EQ(saveSlotPath(1), writable + "savedStates1.bin");
    const std::string text = readText(writable + "savedStates1.bin");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(text.size() % 4, 0u);
    EXPECT_NE(decode(text).find("<plist"), std::string::npos);
    EXPECT_EQ(loadSaveSlot(1), sampleState());
}

TEST_F(SaveSlotsTest, WrappedBase64StillLoads) {
    writeSaveSlot(2, sampleState(), false);
    const std::string text = readText(saveSlotPath(2));
    std::string wrapped;
    for (size_t i = 0; i < text.size(); i += 76)
        wrapped += text.substr(i, 76) + "\r\n";
    writeText(saveSlotPath(2), wrapped);
    EXPECT_EQ(loadSaveSlot(2), sampleState());
}

TEST_F(SaveSlotsTest, DamagedSlotsReadEmptyAndStayOnDisk) {
    writeSaveSlot(0, sampleState(), false);
    const std::string good = readText(saveSlotPath(0));
    const std::string plainXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
                                 "version=\"1.0\"><dict><key>a</key><integer>1</integer>"
                                 "</dict></plist>\n";
    const std::string arrayPlist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
                                   "version=\"1.0\"><array><integer>1</integer></array>"
                                   "</plist>\n";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"not Base64", "%%%%%%%%"},
        {"Base64 of text", encode("hello world")},
        {"plain XML", plainXml},
        {"Base64 of a list", encode(arrayPlist)},
    };
    for (const auto& c : cases) {
        writeText(saveSlotPath(0), c.second);
        EXPECT_TRUE(loadSaveSlot(0).empty()) << c.first;
        EXPECT_EQ(readText(saveSlotPath(0)), c.second) << c.first;
    }
    EXPECT_TRUE(loadSaveSlot(1).empty());
}

TEST_F(SaveSlotsTest, VerifiedSaveReplacesTheSlotAndLeavesNoTemporaryFile) {
    startGameRun();
    ValueMap old;
    old["Entry"] = Value("maison.plist");
    writeSaveSlot(1, old, false);
    writeSaveSlot(1, sampleState(), true);
    EXPECT_EQ(loadSaveSlot(1), sampleState());
    EXPECT_FALSE(exists(saveSlotTempPath(1)));
}

TEST_F(SaveSlotsTest, FailedVerifiedSaveKeepsThePreviousSlot) {
    startGameRun();
    writeSaveSlot(1, sampleState(), false);
    const std::string before = readText(saveSlotPath(1));
    // A folder in the way of the temporary file: every try fails to write it.
    writeText(saveSlotTempPath(1) + "/blocker", "x");
    ValueMap newer = sampleState();
    newer["Entry"] = Value("lac.plist");
    writeSaveSlot(1, newer, true);
    EXPECT_EQ(readText(saveSlotPath(1)), before);
    EXPECT_EQ(loadSaveSlot(1), sampleState());
}

TEST_F(SaveSlotsTest, AnEmptyStateNeverReplacesASlotThroughTheVerifiedWrite) {
    startGameRun();
    writeSaveSlot(2, sampleState(), false);
    // Entries without a value write no key: such a state reads back as empty as well.
    for (const ValueMap& empty : {ValueMap(), ValueMap{{"Player", Value()}}}) {
        EXPECT_FALSE(writeSaveSlotVerified(2, empty));
        EXPECT_EQ(loadSaveSlot(2), sampleState());
        EXPECT_FALSE(exists(saveSlotTempPath(2)));
    }
}

TEST_F(SaveSlotsTest, StraightWriteIsUsedWithoutAGameRunOrWithoutASlotFile) {
    // With the temporary file blocked, only the straight write can succeed.
    for (int slot = 0; slot < kSaveSlotCount; ++slot)
        writeText(saveSlotTempPath(slot) + "/blocker", "x");
    writeSaveSlot(0, sampleState(), true); // no game run
    startGameRun();
    writeSaveSlot(1, sampleState(), true); // first save of the slot
    EXPECT_EQ(loadSaveSlot(0), sampleState());
    EXPECT_EQ(loadSaveSlot(1), sampleState());
    // An existing slot in a game run takes the verified write, which cannot get through.
    ValueMap newer;
    newer["Entry"] = Value("lac.plist");
    writeSaveSlot(1, newer, true);
    EXPECT_EQ(loadSaveSlot(1), sampleState());
}

} // namespace
