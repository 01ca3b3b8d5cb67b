// The front end as a player meets it: the start-up pictures hand over to the title menu, a key
// brings in the menu, Play opens the slots, an empty slot starts a new game in the house, and the
// same slot continues that game after quitting to the title.
#include "GameRunFixture.h"

#include "core/SaveSlots.h"
#include "effects/CustomLabel.h"
#include "player/PlayerObject.h"
#include "shell/FakeStartUp.h"
#include "shell/StartUp.h"
#include "support/KeyCodes.h"
#include "support/TempFolder.h"
#include "ui/Inventory.h"
#include "ui/SlotSelection.h"
#include "ui/StartMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

USING_NS_CC;

namespace {

class FrontEndRunTest : public KeyboardRunTest {
protected:
    void SetUp() override {
        KeyboardRunTest::SetUp();
        FileUtils::getInstance()->setWritablePath(folder.path());
    }
    template <class T> T* onScreen() {
        Scene* scene = director()->getRunningScene();
        return scene ? childOf<T>(scene) : nullptr;
    }
    // From a title menu just shown: a key, then Play, then the slot screen once it takes input.
    SlotSelection* openSlots() {
        seconds(1.1f); // the backdrop's fade-in, when keys are not read
        press(Key::Space);
        seconds(1.6f);
        press(Key::L); // Play is highlighted
        seconds(1.2f);
        return onScreen<SlotSelection>();
    }
    // Ok on the highlighted slot, then the run that the launch starts.
    Brambleway* launchHighlighted() {
        press(Key::L);
        seconds(1.6f);
        Scene* scene = director()->getRunningScene();
        if (!scene || !gameOf(scene)) return nullptr;
        GameRandom::seed(kSeed);
        return runUntilMapEntered(gameOf(scene));
    }

    TempFolder folder;
};

TEST_F(FrontEndRunTest, StartUpShowsThePicturesInTurnThenTheTitleMenuWhateverIsPressed) {
    Scene* startUp = StartUp::createScene();
    director()->runWithScene(startUp);
    step(2);
    auto* layer = childOf<StartUp>(startUp);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getChildrenCount(), 3u);
    std::vector<Node*> pictures(layer->getChildren().begin(), layer->getChildren().end());
    for (Node* picture : pictures) {
        picture->retain();
        EXPECT_FLOAT_EQ(picture->getContentSize().width * picture->getScale(), 480.0f);
    }
    // Which picture shows at a time: the first logo, the second, then the title picture.
    const struct {
        float at;
        int shown;
    } moments[] = {{0.3f, -1}, {1.5f, 0}, {3.2f, -1}, {4.5f, 1}, {6.2f, -1}, {8.0f, 2}};
    float now = 2.0f / 60;
    hold(Key::Space); // held throughout: nothing skips the pictures
    for (const auto& moment : moments) {
        seconds(moment.at - now);
        now = moment.at;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(pictures[size_t(i)]->getOpacity() > 0, i == moment.shown) << "at " << moment.at << " s";
    }
    seconds(10.7f - now);
    EXPECT_EQ(director()->getRunningScene(), startUp);
    seconds(0.2f);
    releaseAll();
    step();
    EXPECT_NE(onScreen<StartMenu>(), nullptr);
    for (Node* picture : pictures)
        picture->release();
}

TEST_F(FrontEndRunTest, WithoutItsPicturesTheStartStillReachesTheTitleMenu) {
    // No resource folder at all: every picture and sheet is missing.
    FileUtils::getInstance()->setSearchResolutionsOrder({"no-such-folder"});
    Scene* startUp = StartUp::createScene();
    director()->runWithScene(startUp);
    step(2);
    EXPECT_EQ(childOf<StartUp>(startUp)->getChildrenCount(), 0u);
    seconds(11.0f);
    EXPECT_NE(onScreen<StartMenu>(), nullptr);
}

TEST_F(FrontEndRunTest, AFullScreenRelaunchReachesTheTitleMenuAfterHalfASecond) {
    director()->runWithScene(FakeStartUp::createScene());
    seconds(0.4f);
    EXPECT_EQ(onScreen<StartMenu>(), nullptr);
    seconds(0.2f);
    EXPECT_NE(onScreen<StartMenu>(), nullptr);
}

TEST_F(FrontEndRunTest, ANewGameInAnEmptySlotStartsInTheHouseAndContinuesFromTheSameSlot) {
    director()->runWithScene(StartUp::createScene());
    seconds(11.0f);
    StartMenu* menu = onScreen<StartMenu>();
    ASSERT_NE(menu, nullptr);
    SlotSelection* slots = openSlots();
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(slots->getSelectedSlot(), 0);

    // What the process held before is no part of a new game, nor of a continued one.
    Inventory::setItemCount(ItemPurse, 0, 5);
    Brambleway* run = launchHighlighted();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->map->getMapName(), "maison.plist");
    EXPECT_EQ(currentSaveSlot, 0);
    EXPECT_EQ(Inventory::getItemCount(ItemPurse, 0), 0);
    // The title's screens let go of their own controllers only: hers still reads the keys.
    const auto& listed = GameController::controllers;
    EXPECT_NE(std::find(listed.begin(), listed.end(), run->player->getController()), listed.end());

    // She finds marbles, saves and goes back to the title; the same slot now continues her game.
    Inventory::setItemCount(ItemPurse, 0, 77);
    run->storeProgress();
    ASSERT_TRUE(run->saveGame());
    Brambleway::quitToTitle();
    step(3);
    ASSERT_NE(onScreen<StartMenu>(), nullptr);
    Inventory::setItemCount(ItemPurse, 0, 5);
    slots = openSlots();
    ASSERT_NE(slots, nullptr);
    Brambleway* again = launchHighlighted();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(currentSaveSlot, 0);
    EXPECT_EQ(again->map->getMapName(), "maison.plist");
    EXPECT_EQ(Inventory::getItemCount(ItemPurse, 0), 77);
}

// Every picture under `node` that shows nothing: a sprite with no texture, or an empty piece of one,
// that holds nothing else, or that is a prompt's key cap (tag 0, with the key's name on it).
std::vector<std::string> blankPictures(Node* node, const std::string& path = "") {
    std::vector<std::string> blank;
    for (Node* child : node->getChildren()) {
        const std::string at = path + "/" + std::to_string(child->getTag());
        auto* sprite = dynamic_cast<Sprite*>(child);
        const bool picture =
            sprite && !dynamic_cast<CustomLabel*>(sprite) && (sprite->getChildrenCount() == 0 || sprite->getTag() == 0);
        if (picture && (!sprite->getTexture() || sprite->getTextureRect().size.width <= 0 ||
                        sprite->getTextureRect().size.height <= 0))
            blank.push_back(at);
        for (const std::string& below : blankPictures(child, at))
            blank.push_back(below);
    }
    return blank;
}

// Quitting a game to the title purges the run's pictures: the title and the slot screen opened
// after it still show every heart, icon, key cap and frame of theirs.
TEST_F(FrontEndRunTest, AfterAQuitToTheTitleTheSlotScreenShowsEveryPicture) {
    director()->runWithScene(StartUp::startMenuScene());
    step(2);
    SlotSelection* slots = openSlots();
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(blankPictures(slots), std::vector<std::string>{});
    Brambleway* run = launchHighlighted();
    ASSERT_NE(run, nullptr);
    run->storeProgress();
    ASSERT_TRUE(run->saveGame());
    Brambleway::quitToTitle();
    step(3);
    StartMenu* menu = onScreen<StartMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(blankPictures(menu), std::vector<std::string>{});
    slots = openSlots();
    ASSERT_NE(slots, nullptr);
    // The saved slot's card shows her hearts and her gear.
    EXPECT_EQ(blankPictures(slots), std::vector<std::string>{});
    EXPECT_EQ(blankPictures(director()->getRunningScene()), std::vector<std::string>{});
}

// A zone started from the level selection saves to the fourth file, which the slot screen does not
// show; copied over the first slot's file, it continues from that slot where it was saved.
TEST_F(FrontEndRunTest, ALevelSelectionSaveGoesToTheFourthFileAndContinuesFromASlotCopy) {
    Brambleway* run = startZone("forest");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(currentSaveSlot, 4);
    Inventory::setItemCount(ItemPurse, 0, 42);
    run->storeProgress();
    ASSERT_TRUE(run->saveGame());
    FileUtils* files = FileUtils::getInstance();
    EXPECT_TRUE(files->isFileExist(saveSlotPath(4)));
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_FALSE(files->isFileExist(saveSlotPath(slot))) << slot;

    Brambleway::quitToTitle();
    step(3);
    ASSERT_NE(onScreen<StartMenu>(), nullptr);
    // What the README says to do: copy it over a slot's file.
    std::filesystem::copy_file(saveSlotPath(4), saveSlotPath(0));
    Inventory::setItemCount(ItemPurse, 0, 0);
    ASSERT_NE(openSlots(), nullptr);
    Brambleway* again = launchHighlighted();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(currentSaveSlot, 0);
    EXPECT_EQ(again->map->getMapName(), "forest.plist");
    EXPECT_EQ(Inventory::getItemCount(ItemPurse, 0), 42);
}

TEST_F(FrontEndRunTest, BackFromTheSlotsReturnsToTheMenuWithItsEntriesReadable) {
    director()->runWithScene(StartUp::startMenuScene());
    step(2);
    StartMenu* menu = onScreen<StartMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(openSlots(), nullptr);
    EXPECT_EQ(menu->getState(), StartMenu::Leaving);
    press(Key::K);
    seconds(1.4f);
    EXPECT_EQ(onScreen<SlotSelection>(), nullptr);
    EXPECT_EQ(menu->getState(), StartMenu::Menu);
    seconds(1.0f);
    // The menu reads its keys again: Down moves the highlight.
    hold(74);
    step();
    releaseAll();
    step();
    EXPECT_EQ(menu->getSelectedIndex(), StartMenu::Settings);
}

} // namespace
