// The save-slot screen over the title menu: what a card shows of its slot, the cursor, copy and
// erase (and that a folder that cannot be written keeps the old slots), and New Game+, which
// replaces a finished game only once the player has confirmed it.
#include "gamerun/GameRunFixture.h"

#include "core/SaveSlots.h"
#include "effects/CustomLabel.h"
#include "input/FakeInputDevice.h"
#include "support/KeyCodes.h"
#include "support/TempFolder.h"
#include "ui/DialBox.h"
#include "ui/MenuInput.h"
#include "ui/SlotSelection.h"
#include "ui/SliderValue.h"
#include "ui/StartMenu.h"

#include <gtest/gtest.h>

#include <filesystem>

USING_NS_CC;

namespace {

ValueMap playerState(int life, int maxLife, int marbles) {
    ValueMap player;
    player["Life"] = Value(life);
    player["MaxLife"] = Value(maxLife);
    player["bourse"] = Value(marbles);
    ValueMap state;
    state["Player"] = Value(player);
    state["Entry"] = Value(ValueMap{{"EntryMap", Value("maison")}});
    return state;
}

class SlotSelectionTest : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        platform::InputDevice::setCurrent(&device);
        FileUtils::getInstance()->setWritablePath(folder.path());
        SlotSelection::gameSceneMaker = [this](const std::string& entry) {
            started.push_back(entry);
            return Scene::create();
        };
    }
    void TearDown() override {
        std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
        SlotSelection::gameSceneMaker = nullptr;
        platform::InputDevice::setCurrent(nullptr);
        GameRunTest::TearDown();
    }
    // The slot screen as the title menu opens it: over the menu, in the menu's scene.
    SlotSelection* open() {
        StartMenu* menu = StartMenu::create(nullptr);
        Scene* scene = runScene(menu);
        screen = SlotSelection::create([] {});
        scene->addChild(screen, 1);
        seconds(1.0f);
        return screen;
    }
    void press(int key) {
        device.keysDown.insert(key);
        step();
        device.keysDown.erase(key);
        step();
    }
    void seconds(float s) { step(static_cast<int>(s * 60 + 0.5f)); }
    DialBox* box() const { return dynamic_cast<DialBox*>(screen->getChildByTag(SlotSelection::kBoxTag)); }
    std::string boxText() const { return box() && box()->getText() ? box()->getText()->getString() : ""; }
    // The slots' files cannot be replaced: the folder is read-only and, as root ignores that, a
    // folder stands where each write's temporary file would go.
    void blockWrites() {
        for (int slot = 0; slot < kSaveSlotCount; ++slot)
            std::filesystem::create_directories(saveSlotPath(slot) + ".tmp/held");
        std::filesystem::permissions(folder.path(),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    void unblockWrites() {
        std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
        for (int slot = 0; slot < kSaveSlotCount; ++slot)
            std::filesystem::remove_all(saveSlotPath(slot) + ".tmp");
    }
    // How many of the card's children show the frame.
    static int countFrames(Node* card, const std::string& frameName, bool visibleOnly) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
        int count = 0;
        for (Node* child : card->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(child);
            if (sprite && frame && sprite->isFrameDisplayed(frame) && (!visibleOnly || sprite->isVisible())) ++count;
        }
        return count;
    }
    static std::vector<std::string> labelsOf(Node* card) {
        std::vector<std::string> texts;
        for (Node* child : card->getChildren())
            if (auto* label = dynamic_cast<CustomLabel*>(child)) texts.push_back(label->getString());
        return texts;
    }
    std::string okPromptText() const {
        return screen->getChildByTag(SlotSelection::kPromptTag) ? screen->getOkPromptKey() : "";
    }

    FakeInputDevice device;
    TempFolder folder;
    SlotSelection* screen = nullptr;
    std::vector<std::string> started;
};

TEST_F(SlotSelectionTest, ACardShowsItsSlotsHeartsMarblesAndFireflies) {
    ValueMap state = playerState(7, 5, 123);
    ValueMap& player = state["Player"].asValueMap();
    player["sword1"] = Value(1);
    player["luciole_miniquete"] = Value(3);
    player["Maxluciole_miniquete"] = Value(50);
    ASSERT_TRUE(writeSaveSlot(0, state, false));
    open();

    Sprite* card = screen->getCard(0);
    EXPECT_EQ(countFrames(card, "ui_life2.png", true), 3);
    EXPECT_EQ(countFrames(card, "ui_life1.png", true), 1);
    EXPECT_EQ(countFrames(card, "ui_life0.png", true), 1);
    EXPECT_EQ(countFrames(card, "ui_life0.png", false), 16); // 15 hidden beyond her containers
    const std::vector<std::string> labels = labelsOf(card);
    for (const char* shown : {"2", "1", "50", "123"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), shown), labels.end()) << shown;
    // Each count beside the picture of what it counts.
    EXPECT_EQ(countFrames(card, "ui_bourse.png", true), 1);
    EXPECT_EQ(countFrames(card, "ui_luciole_miniquete.png", true), 1);
    // An empty slot's card is plain: its highlight alone, hidden while another card is chosen.
    Sprite* empty = screen->getCard(1);
    ASSERT_EQ(empty->getChildrenCount(), 1u);
    EXPECT_EQ(empty->getChildByTag(SlotSelection::kHighlightTag), empty->getChildren().at(0));
    EXPECT_FALSE(empty->getChildren().at(0)->isVisible());
    EXPECT_EQ(okPromptText(), "Continue");
}

TEST_F(SlotSelectionTest, TheCursorWrapsAndThePromptFollowsTheSlot) {
    ASSERT_TRUE(writeSaveSlot(2, playerState(6, 3, 0), false));
    open();
    const struct {
        int key;
        int slot;
        const char* prompt;
    } moves[] = {{Key::UpArrow, 2, "Continue"}, {Key::DownArrow, 0, "New"}, {Key::DownArrow, 1, "New"}, {Key::DownArrow, 2, "Continue"}};
    for (const auto& move : moves) {
        press(move.key);
        EXPECT_EQ(screen->getSelectedSlot(), move.slot);
        EXPECT_EQ(okPromptText(), move.prompt);
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(screen->getCard(slot)->getChildByTag(SlotSelection::kHighlightTag)->isVisible(), slot == move.slot);
    }
}

TEST_F(SlotSelectionTest, CopyAndEraseWriteTheSlotsAndAFolderThatCannotBeWrittenKeepsThem) {
    const ValueMap saved = playerState(10, 5, 42);
    ASSERT_TRUE(writeSaveSlot(0, saved, false));
    open();

    blockWrites();
    press(Key::P);
    EXPECT_EQ(boxText(), MenuInput::text("Slot could not be written"));
    seconds(2.1f);
    press(Key::O);
    ASSERT_NE(box(), nullptr);
    seconds(0.1f);
    press(Key::L);
    EXPECT_EQ(boxText(), MenuInput::text("Slot could not be written"));
    seconds(2.1f);
    unblockWrites();
    EXPECT_EQ(loadSaveSlot(0), saved);
    EXPECT_TRUE(loadSaveSlot(1).empty());

    // Written at last: the copy goes to the first empty slot, the erase empties the slot.
    press(Key::P);
    EXPECT_EQ(boxText(), MenuInput::text("Slot successfuly copied"));
    EXPECT_EQ(loadSaveSlot(1), saved);
    EXPECT_GT(screen->getCard(1)->getChildrenCount(), 1u);
    seconds(2.1f);
    press(Key::O);
    seconds(0.1f);
    press(Key::L);
    EXPECT_EQ(boxText(), MenuInput::text("Slot successfuly erased"));
    EXPECT_TRUE(loadSaveSlot(0).empty());
    // A plain card again, its new highlight shown on the chosen slot.
    ASSERT_EQ(screen->getCard(0)->getChildrenCount(), 1u);
    EXPECT_TRUE(screen->getCard(0)->getChildByTag(SlotSelection::kHighlightTag)->isVisible());
    seconds(2.1f);

    // Erasing an empty slot asks nothing; Back in the question leaves the slot as it was.
    press(Key::O);
    EXPECT_EQ(box(), nullptr);
    press(Key::DownArrow);
    press(Key::O);
    seconds(0.1f);
    press(Key::K);
    seconds(0.6f);
    EXPECT_EQ(loadSaveSlot(1), saved);
}

TEST_F(SlotSelectionTest, NewGamePlusReplacesAFinishedGameOnlyAfterConfirmation) {
    ValueMap state = playerState(10, 8, 321);
    ValueMap endGame;
    endGame["EndedGame"] = Value(true);
    state["EndGame"] = Value(endGame);
    ASSERT_TRUE(writeSaveSlot(0, state, false));
    open();

    // The first Ok asks; Back there ("NewGame+") asks again, and Cancel keeps the finished game.
    press(Key::L);
    ASSERT_NE(box(), nullptr);
    seconds(0.3f);
    press(Key::K);
    EXPECT_EQ(boxText(), MenuInput::text("Start a NewGame+ ? The finished game in this slot will be replaced."));
    seconds(0.3f);
    press(Key::K);
    seconds(0.6f);
    EXPECT_EQ(box(), nullptr);
    ValueMap kept = loadSaveSlot(0);
    ASSERT_EQ(kept.count("Player"), 1u);
    EXPECT_TRUE(kept["EndGame"].asValueMap()["ngpAsked"].asBool());
    EXPECT_TRUE(started.empty());

    // The preview, then Ok, asks too; confirming replaces the game by its New Game+.
    press(Key::RightArrow);
    EXPECT_TRUE(screen->isPreviewOn(0));
    EXPECT_EQ(okPromptText(), "New");
    EXPECT_EQ(loadSaveSlot(0)["EndGame"].asValueMap()["Marbles"].asInt(), 321);
    press(Key::L);
    EXPECT_EQ(boxText(), MenuInput::text("Start a NewGame+ ? The finished game in this slot will be replaced."));
    ASSERT_EQ(loadSaveSlot(0).count("Player"), 1u);
    seconds(0.3f);
    press(Key::L);
    ValueMap fresh = loadSaveSlot(0);
    EXPECT_EQ(fresh.count("Player"), 0u);
    ValueMap ngp = fresh["EndGame"].asValueMap();
    EXPECT_TRUE(ngp["NGP"].asBool());
    EXPECT_FALSE(ngp["EndedGame"].asBool());
    EXPECT_EQ(ngp["Marbles"].asInt(), 321);

    // The difficulty, then the new run in that slot.
    EXPECT_EQ(boxText(), MenuInput::text("Choose a difficulty"));
    seconds(0.3f);
    press(Key::RightArrow);
    press(Key::RightArrow);
    press(Key::L);
    EXPECT_EQ(loadSaveSlot(0)["EndGame"].asValueMap()["Difficulty"].asInt(), 3);
    seconds(1.6f);
    EXPECT_EQ(started, std::vector<std::string>{"new0"});
}

} // namespace
