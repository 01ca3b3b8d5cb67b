// The settings screen over the title menu: the language switch renames the screen and the menu at
// once and is stored; the sound settings reached from it set the mixer's volumes and store them;
// a full-screen change starts the program again, and when that cannot be done the screen says so
// and goes on.
#include "gamerun/GameRunFixture.h"

#include "audio/SoundEngine.h"
#include "core/GameGlobals.h"
#include "core/LanguageCodes.h"
#include "core/SaveSlots.h"
#include "core/Settings.h"
#include "effects/CustomLabel.h"
#include "input/FakeInputDevice.h"
#include "support/KeyCodes.h"
#include "support/TempFolder.h"
#include "ui/DialBox.h"
#include "ui/MenuInput.h"
#include "ui/Options.h"
#include "ui/SoundSettings.h"
#include "ui/StartMenu.h"

#include <gtest/gtest.h>

#include <filesystem>

// Runs the settings screen as the player reaches it, on top of a title menu, and checks what
// validation changes on screen, in memory and in the stored file. Settings are written to a
// temporary folder, which some tests block to make the save fail. The relauncher is replaced by a
// counter that reports failure, so a full-screen change never restarts the test program. The sound
// settings are reached through the options screen and hand the input back to it when they close.
USING_NS_CC;

namespace {

class OptionsTest : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        platform::InputDevice::setCurrent(&device);
        // Set before any screen opens, so that configs.plist is written to the test's own folder
        // and not to the player's settings.
        FileUtils::getInstance()->setWritablePath(folder.path());
        gameSettings.clear();
        gameSettings["Langage"] = Value(0);
        gameSettings["VolumeGlobal"] = Value(100);
        // No test changes this one; it is there to show that a save keeps the other entries.
        gameSettings["KBControls"] = Value(1);
        languageIndex = 0;
        // Stands in for starting the program again. Returning false tells the caller that the
        // relaunch failed and the present run has to go on.
        director()->setRelauncher([this] {
            ++relaunches;
            return relaunchWorks;
        });
    }
    void TearDown() override {
        // Some tests take away the right to write here; without it the folder's contents could not
        // be deleted afterwards.
        std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
        // The relauncher holds a pointer to this fixture, so it must not outlive it.
        director()->setRelauncher(nullptr);
        languageIndex = 0;
        gameSettings.clear();
        platform::InputDevice::setCurrent(nullptr);
        GameRunTest::TearDown();
    }
    // Builds the title menu, lays the screen over it and waits a second for its entry. Closing the
    // screen calls back into the menu, as in the game. The menu, scene and screen stay available
    // in the fields.
    Options* open() {
        menu = StartMenu::create(nullptr);
        scene = runScene(menu);
        screen = Options::create([this] { menu->onSubMenuClosed(); });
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
    // Adding a half rounds to the nearest frame, since a float product can fall just below a whole
    // number: 2.1 s is 126 frames.
    void seconds(float s) { step(static_cast<int>(s * 60 + 0.5f)); }
    // Gives an empty text when there is no box, so a missing box fails the comparison instead of
    // crashing.
    std::string textIn(Node* parent, int tag) const {
        auto* box = dynamic_cast<DialBox*>(parent->getChildByTag(tag));
        return box && box->getText() ? box->getText()->getString() : "";
    }
    // The label sits three levels down: menu, button, label. The button itself must exist; only a
    // missing label gives an empty text.
    static std::string buttonText(StartMenu* menu, int tag) {
        Node* button = menu->getChildByTag(StartMenu::kMenuTag)->getChildByTag(tag);
        auto* label = dynamic_cast<CustomLabel*>(button->getChildByTag(StartMenu::kButtonLabelTag));
        return label ? label->getString() : "";
    }

    FakeInputDevice device;
    TempFolder folder;
    StartMenu* menu = nullptr;
    Scene* scene = nullptr;
    Options* screen = nullptr;
    int relaunches = 0;
    bool relaunchWorks = false;
};

TEST_F(OptionsTest, TheLanguageSwitchRenamesTheScreenAndTheMenuAndIsStored) {
    open();
    // Three steps down from the first row lead to the language.
    for (int i = 0; i < 3; ++i)
        press(Key::DownArrow);
    press(Key::RightArrow);
    EXPECT_EQ(screen->getLanguageChoice(), 1);
    EXPECT_EQ(languageIndex, 0); // nothing changes before validation
    press(Key::P);

    EXPECT_EQ(languageIndex, 1);
    // Read back from the file, since the value in memory would not show that it was stored.
    EXPECT_EQ(readValueMapFromFile(folder.path() + "configs.plist").at("Langage").asInt(), 1);
    EXPECT_EQ(readValueMapFromFile(folder.path() + "configs.plist").at("KBControls").asInt(), 1);
    EXPECT_EQ(textIn(screen, Options::kBoxTag), "Options enregistrées");
    auto* title = dynamic_cast<CustomLabel*>(screen->getChildByTag(Options::kTitleTag));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Options");
    EXPECT_EQ(screen->getRowName(Options::LanguageRow)->getString(), "Langue");
    EXPECT_EQ(screen->getChildByTag(Options::kValidateTag)->getPositionX(), -80);

    // The box closes by itself after about two seconds; the way back is tried only then.
    seconds(2.1f);
    EXPECT_EQ(screen->getChildByTag(Options::kBoxTag), nullptr);
    press(Key::K);
    seconds(1.3f);
    // The menu underneath was built in the first language, so its buttons must have been renamed.
    EXPECT_EQ(buttonText(menu, StartMenu::kPlayTag), "Jouer");
    EXPECT_EQ(buttonText(menu, StartMenu::kQuitTag), "Quitter");
}

TEST_F(OptionsTest, AfterATrueTypeLanguageAndBackTheLabelsAreInThePixelFontAgain) {
    // A label's font is TrueType when its child is an engine label, else pixel-font glyph sprites.
    auto trueType = [](CustomLabel* label) {
        return !label->getChildren().empty() && dynamic_cast<Label*>(label->getChildren().at(0)) != nullptr;
    };
    open();
    for (int i = 0; i < 3; ++i)
        press(Key::DownArrow);
    // Left from language 0 goes round to the last one. If there were 10 and TrueType began at 8,
    // two steps would lead over 9 to 8, and two steps Right back to 0.
    const int steps = kLanguageCount - kFirstTrueTypeLanguage; // Left from the first language
    for (bool toTrueType : {true, false}) {
        for (int i = 0; i < steps; ++i)
            press(toTrueType ? Key::LeftArrow : Key::RightArrow);
        press(Key::P);
        // Makes sure the steps ended on the intended side, or the font checks would prove nothing.
        ASSERT_EQ(languageIndex >= kFirstTrueTypeLanguage, toTrueType);
        for (int row = 0; row < Options::kRowCount; ++row)
            EXPECT_EQ(trueType(screen->getRowName(row)), toTrueType) << "row " << row;
        seconds(2.1f);
    }
}

TEST_F(OptionsTest, IndexSettingsOutsideTheirTablesShowTheFirstEntry) {
    // One index beyond the end and one below zero: both have to fall back to 0 instead of reading
    // outside the tables.
    gameSettings["Langage"] = Value(99);
    gameSettings["GPControls"] = Value(-4);
    open();
    EXPECT_EQ(screen->getLanguageChoice(), 0);
    EXPECT_EQ(screen->getPadLayoutChoice(), 0);
}

// The title band at (0, 120) and the title written over it, in every language's text.
TEST_F(OptionsTest, TheScreensTitlesLieInsideTheirBands) {
    for (int language : {0, 1}) {
        // Set before the screens are created, as they take their texts while being built.
        languageIndex = language;
        open();
        auto* sounds = SoundSettings::create(nullptr);
        ASSERT_NE(sounds, nullptr);
        scene->addChild(sounds, 2);
        for (Node* layer : {static_cast<Node*>(screen), static_cast<Node*>(sounds)}) {
            Rect band, title;
            for (Node* child : layer->getChildren()) {
                // Band and title share this position and are told apart by type: the label is the
                // title, the other node the band.
                if (child->getPosition() != Vec2(0, 120)) continue;
                (dynamic_cast<CustomLabel*>(child) ? title : band) = child->getBoundingBox();
            }
            // Shows that a title was found and has text; an untouched rectangle would have width
            // 0.
            ASSERT_GT(title.size.width, 0) << language;
            EXPECT_LE(band.getMinX(), title.getMinX()) << language;
            EXPECT_GE(band.getMaxX(), title.getMaxX()) << language;
            EXPECT_LE(band.getMinY(), title.getMinY()) << language;
            EXPECT_GE(band.getMaxY(), title.getMaxY()) << language;
        }
        // Clears away the first language's scene before open() builds the next.
        director()->reset();
    }
}

TEST_F(OptionsTest, SoundSettingsThatCannotBeWrittenAreNotAnnouncedAsSaved) {
    open();
    press(Key::DownArrow);
    press(Key::Return);
    SoundSettings* sounds = childOf<SoundSettings>(scene);
    ASSERT_NE(sounds, nullptr);
    seconds(1.1f);
    // A folder that is not empty takes the name of the temporary file, so the save fails even for
    // a user such as root, whom permissions do not stop. It has to be made before the folder is
    // closed to writing.
    std::filesystem::create_directories(folder.path() + "configs.plist.tmp/held");
    std::filesystem::permissions(folder.path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    press(Key::LeftArrow);
    press(Key::P);
    EXPECT_EQ(textIn(sounds, SoundSettings::kSavedBoxTag), MenuInput::text("Settings could not be saved"));
    // One step of 5 down from 100. The mixer follows the slider although the file could not be
    // written.
    EXPECT_FLOAT_EQ(SoundEngine::getInstance()->globalVolume, 0.95f); // heard now, if not kept
}

TEST_F(OptionsTest, TheSoundSettingsSetTheMixerVolumesAndStoreThem) {
    open();
    press(Key::DownArrow);
    press(Key::Return);
    SoundSettings* sounds = childOf<SoundSettings>(scene);
    ASSERT_NE(sounds, nullptr);
    seconds(1.1f);
    press(Key::LeftArrow);
    press(Key::LeftArrow);
    press(Key::P);

    SoundEngine* engine = SoundEngine::getInstance();
    ASSERT_NE(engine, nullptr);
    // Two steps of 5 take 100 to 90, stored as a whole number and given to the mixer as a
    // fraction.
    EXPECT_FLOAT_EQ(engine->globalVolume, 0.9f);
    EXPECT_EQ(readValueMapFromFile(folder.path() + "configs.plist").at("VolumeGlobal").asInt(), 90);
    // Its way back gives the options screen its input again.
    seconds(2.1f);
    press(Key::K);
    seconds(1.3f);
    // The options screen was left on row 1, so reaching row 2 shows that it kept its row and takes
    // keys again.
    press(Key::DownArrow);
    EXPECT_EQ(screen->getSelectedRow(), 2);
}

TEST_F(OptionsTest, AFullScreenChangeRelaunchesAndAFailedRelaunchLeavesTheScreenWorking) {
    open();
    // Toggled twice: nothing to relaunch for.
    press(Key::RightArrow);
    // Back to the mode the screen opened with: what counts is the difference at validation, not
    // the number of changes.
    press(Key::RightArrow);
    press(Key::P);
    seconds(2.1f);
    EXPECT_EQ(relaunches, 0);

    press(Key::RightArrow);
    EXPECT_TRUE(screen->isFullScreenOn());
    press(Key::P);
    // The relaunch comes after the saved box has had its time, so the attempt and its failure
    // message are both checked after this wait.
    seconds(2.1f);
    EXPECT_EQ(relaunches, 1);
    EXPECT_EQ(textIn(screen, Options::kBoxTag), MenuInput::text("Full screen could not be changed"));
    // The failure message has to close as well before the screen takes keys again.
    seconds(2.6f);
    press(Key::DownArrow);
    EXPECT_EQ(screen->getSelectedRow(), 1);
    EXPECT_FALSE(director()->isEnded());
}

TEST_F(OptionsTest, SettingsThatCannotBeWrittenAreNotAnnouncedAsSaved) {
    open();
    // The same two obstacles as for the sound settings: the temporary file's name is taken and the
    // folder is closed to writing.
    std::filesystem::create_directories(folder.path() + "configs.plist.tmp/held");
    std::filesystem::permissions(folder.path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    press(Key::RightArrow);
    press(Key::P);
    EXPECT_EQ(textIn(screen, Options::kBoxTag), MenuInput::text("Settings could not be saved"));
    // As long as the wait after which a stored change had asked for its relaunch, so the 0 is not
    // merely too early.
    seconds(2.1f);
    EXPECT_EQ(relaunches, 0); // the new program would read the old mode
}

} // namespace
