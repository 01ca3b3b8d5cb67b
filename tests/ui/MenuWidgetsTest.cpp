// The menus' widgets and screens on the built resources: the message box's answers and timing, the
// slider's steps and knob, the sound settings' rows and validation, the death menu's marble rules
// and the pause menu's board.
#include "gamerun/GameRunFixture.h"

#include "audio/RecordingSoundEngine.h"
#include "core/ResourceArchives.h"
#include "core/Settings.h"
#include "effects/CustomLabel.h"
#include "input/FakeInputDevice.h"
#include "support/KeyCodes.h"
#include "ui/DeathMenu.h"
#include "ui/DialBox.h"
#include "ui/Inventory.h"
#include "ui/MenuPause.h"
#include "ui/SliderValue.h"
#include "ui/SoundSettings.h"

#include <gtest/gtest.h>

// Puts single menu widgets and screens in a running scene and drives them with scripted keys,
// frame by frame. A key travels from the fake input device through one shared controller to
// whichever widget was given that controller, and sounds land in a recording engine instead of
// being played. Checks then read values, callbacks, the recorded sounds and node positions. Time
// passes only through stepped frames, so each wait is a frame count. The pause board tests also
// need a current run with a map before the menu is created.
USING_NS_CC;

namespace {

class MenuWidgetsTest : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        platform::InputDevice::setCurrent(&device);
        sound = RecordingSoundEngine::make();
        SoundEngine::setInstance(sound);
        controller = GameController::create();
        scene = runScene();
    }
    // A current run exists only in tests that made one, so it is released conditionally and its
    // global pointer cleared for the next test. The global sound engine and input device are unset
    // as well, because both objects end with this fixture.
    void TearDown() override {
        if (Brambleway::current) {
            Brambleway::current->release();
            Brambleway::current = nullptr;
        }
        SoundEngine::setInstance(nullptr);
        sound->release();
        controller->release();
        platform::InputDevice::setCurrent(nullptr);
        GameRunTest::TearDown();
    }
    // One frame down and one frame up, so that two calls in a row count as two separate presses.
    // Each call also uses two frames of any timer that is running.
    void press(int key) {
        device.keysDown.insert(key);
        step();
        device.keysDown.erase(key);
        step();
    }

    FakeInputDevice device;
    RecordingSoundEngine* sound = nullptr;
    GameController* controller = nullptr;
    Scene* scene = nullptr;
};

TEST_F(MenuWidgetsTest, AQuestionTakesOneAnswerWithItsSound) {
    // The sound number expected for the key, and how often each callback may run in total over the
    // three presses below.
    struct Case {
        int key;
        int effect;
        int oks, backs;
    };
    for (const Case& k : {Case{Key::L, 2, 1, 0}, Case{Key::K, 3, 0, 1}}) {
        int oks = 0, backs = 0;
        DialBox* box = DialBox::createQuestion(
            "Confirm to Save ?", "Ok", [&] { ++oks; }, "Back", [&] { ++backs; });
        ASSERT_NE(box, nullptr);
        EXPECT_NE(box->getChildByTag(DialBox::kBackgroundTag), nullptr);
        EXPECT_EQ(box->getText()->getString(), "Confirm to Save ?");
        box->setController(controller);
        scene->addChild(box);
        // Cleared so that the comparison below covers this box alone.
        sound->effects.clear();
        press(k.key);
        press(k.key);
        // The other answer comes last: a box that has already been answered must refuse it as well
        // as a repeat of the first key.
        press(k.key == Key::L ? Key::K : Key::L);
        EXPECT_EQ(oks, k.oks) << k.key;
        EXPECT_EQ(backs, k.backs) << k.key;
        // The whole list is compared, so a second sound from the later presses would fail too.
        EXPECT_EQ(sound->effects, std::vector<int>{k.effect}) << k.key;
        box->removeFromParent();
    }
}

TEST_F(MenuWidgetsTest, ATimedBoxClosesOnceOnTimeAndAMessageWaitsForItsAnswer) {
    int closed = 0, answered = 0;
    DialBox* timed = DialBox::createTimed(1.5f, "Settings saved", [&] { ++closed; });
    DialBox* message = DialBox::createMessage("Game saved !", "Ok", [&] { ++answered; });
    scene->addChild(timed);
    scene->addChild(message);
    // Frames run at 60 a second: 84 are 1.4 s, just short of the 1.5 s limit, and the 12 that
    // follow reach 1.6 s.
    step(84); // 1.4 s
    EXPECT_EQ(closed, 0);
    step(12);
    EXPECT_EQ(closed, 1);
    press(Key::L); // neither has a controller
    // Ten more seconds: the timed box must not report its closing again, and the message has no
    // time limit of its own.
    step(600);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(answered, 0);
    // The same key that did nothing before now answers, so the controller was all the box lacked.
    message->setController(controller);
    press(Key::L);
    EXPECT_EQ(answered, 1);
}

TEST_F(MenuWidgetsTest, TheSliderStepsWithinItsBoundsAndPlacesItsKnob) {
    // Lowest value, highest value, step and start value, in that order.
    SliderValue* volume = SliderValue::create(0, 100, 5, 100);
    volume->setController(controller);
    scene->addChild(volume);
    volume->scheduleUpdate();
    const float width = volume->getContentSize().width;
    ASSERT_GT(width, 0);
    // The knob's place is the value's share of the range: 100 of 0..100 is the full width, 1 of
    // 1..6 is 0.
    EXPECT_FLOAT_EQ(volume->getKnob()->getPositionX(), width);
    press(Key::RightArrow);
    EXPECT_EQ(volume->getValue(), 100);
    EXPECT_EQ(sound->effects, std::vector<int>{0}); // the cursor sound, also at the bound
    press(Key::LeftArrow);
    EXPECT_EQ(volume->getValue(), 95);
    EXPECT_EQ(volume->getLabel()->getString(), "95");

    SliderValue* difficulty = SliderValue::create(1, 6, 1, 1);
    EXPECT_FLOAT_EQ(difficulty->getKnob()->getPositionX(), 0);
    // Values set from code are held to the bounds as well as those reached by keys: 9 becomes 6.
    difficulty->setValue(9);
    EXPECT_EQ(difficulty->getValue(), 6);
    EXPECT_FLOAT_EQ(difficulty->getKnob()->getPositionX(), difficulty->getContentSize().width);
    // Bounds that meet hold one value, the knob at the left end.
    SliderValue* single = SliderValue::create(3, 3, 1, 7);
    // The start value 7 is pulled to 3. With equal bounds the share of the range would be 0
    // divided by 0, so this case needs an answer of its own.
    EXPECT_EQ(single->getValue(), 3);
    EXPECT_FLOAT_EQ(single->getKnob()->getPositionX(), 0);
}

TEST_F(MenuWidgetsTest, SoundSettingsBrowseValidateAndGoBack) {
    gameSettings.clear();
    for (const char* key : SoundSettings::rowKeys)
        gameSettings[key] = Value(50);
    // Starts away from zero, so the 0.0 checked after validation must come from the screen.
    sound->setMusicVolume(0.5f);
    int closes = 0;
    SoundSettings* screen = SoundSettings::create([&] { ++closes; });
    screen->setController(controller);
    scene->addChild(screen);
    for (int row = 0; row < SoundSettings::kRowCount; ++row)
        EXPECT_EQ(screen->getSlider(row)->getValue(), 50);
    step(65); // the entry fade
    press(Key::RightArrow);
    EXPECT_EQ(screen->getSlider(0)->getValue(), 55);
    sound->effects.clear();
    press(Key::UpArrow); // already on the first row
    EXPECT_EQ(screen->getSelectedRow(), 0);
    EXPECT_EQ(sound->effects, std::vector<int>{0});
    press(Key::DownArrow);
    // Ten steps of 5 bring 50 exactly to 0.
    for (int i = 0; i < 10; ++i)
        press(Key::LeftArrow);
    EXPECT_EQ(screen->getSlider(1)->getValue(), 0);
    EXPECT_EQ(screen->getSlider(0)->getValue(), 55); // only the selected row moves
    press(Key::P);
    // Row 1 is stored as the music volume and row 0 as the global one; the values 0 and 55 differ
    // so that swapped rows would show.
    EXPECT_EQ(gameSettings["VolumeMusic"].asInt(), 0);
    EXPECT_EQ(gameSettings["VolumeGlobal"].asInt(), 55);
    EXPECT_FLOAT_EQ(sound->musicVolume, 0.0f);
    EXPECT_NE(screen->getChildByTag(SoundSettings::kSavedBoxTag), nullptr);
    // About 2.2 s, enough for the saved box to close by itself.
    step(130);
    EXPECT_EQ(screen->getChildByTag(SoundSettings::kSavedBoxTag), nullptr);

    // Changes made and then left are not kept.
    press(Key::UpArrow);
    press(Key::RightArrow);
    // The screen leaves its parent when it closes. This extra reference keeps it alive so that its
    // parent can still be read, and is given back right after.
    screen->retain();
    press(Key::K);
    step(80);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(screen->getParent(), nullptr);
    screen->release();
    // The slider had moved on to 60, but without validation the stored value stays 55.
    EXPECT_EQ(gameSettings["VolumeGlobal"].asInt(), 55);
}

TEST_F(MenuWidgetsTest, DeathCostsPartOfThePurseAndBurstsAtLeastTenMarbles) {
    struct Case {
        int marbles;
        int tunics; // how many of the three better tunics are held
        int particles, purse;
    };
    // The purse keeps half, plus a tenth for each better tunic, rounded down: 37 with none gives
    // 18.5, so 18; 37 with three gives 29.6, so 29; 1000 with one gives 600.
    for (const Case& k : {Case{3, 0, 10, 1}, Case{37, 0, 10, 18}, Case{37, 3, 10, 29},
                          Case{1000, 1, 160, 600}, Case{200, 2, 40, 140}}) {
        // All three are written each time, since the counts would otherwise carry over from the
        // case before: 37 with three tunics is followed by 1000 with one.
        for (int t = 1; t <= 3; ++t)
            Inventory::setItemCount(ItemTunic, t, t <= k.tunics ? 1 : 0);
        EXPECT_EQ(DeathMenu::particleCount(k.marbles), k.particles) << k.marbles;
        EXPECT_EQ(DeathMenu::purseAfterDeath(k.marbles), k.purse) << k.marbles << " with " << k.tunics;
    }
}

class PauseBoardTest : public MenuWidgetsTest {
protected:
    // A bare run on the named map, as the pause menu reads the map's name from the running run.
    void runOn(const std::string& mapFile) {
        // Loaded before any menu is built, since both the board's pictures and the frame lookups
        // in shows() need these frames in the cache.
        loadSpriteSheetFromArchive("interface.dat", "uiSpriteSheet");
        // Held by the global pointer alone; the fixture's TearDown releases it.
        Brambleway::current = new Brambleway();
        Brambleway::current->map = GameMap::create(mapFile);
        Brambleway::current->addChild(Brambleway::current->map);
    }
    // Finds a picture by its place on the board, within 0.01 px to allow for float rounding. Gives
    // null when nothing is there, which the tests also use to check for an absence.
    static Node* childAt(Node* board, const Vec2& at) {
        for (Node* child : board->getChildren())
            if (child->getPosition().distance(at) < 0.01f) return child;
        return nullptr;
    }
    // A null node or one that is not a sprite gives false, so a missing picture fails the check
    // instead of crashing the test.
    static bool shows(Node* node, const std::string& frame) {
        auto* sprite = dynamic_cast<Sprite*>(node);
        SpriteFrame* wanted = SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
        return sprite && sprite->isFrameDisplayed(wanted);
    }
};

TEST_F(PauseBoardTest, NoSaveInTheHouse) {
    runOn("maison.plist");
    MenuPause* menu = MenuPause::create(controller, nullptr, true);
    scene->addChild(menu);
    EXPECT_FALSE(menu->isSaveAllowed());
    step();
    press(Key::P);
    EXPECT_FALSE(menu->isSavePanelOpen());
    EXPECT_EQ(menu->getChildByTag(MenuPause::kSaveConfirmTag), nullptr);
}

TEST_F(PauseBoardTest, TheBoardShowsHeartsCountsAndGear) {
    runOn("forest.plist");
    // Life counts half hearts: 5 is two full hearts and one half. Hearts are 14 px apart from x =
    // 177, so the tenth is at 177 + 9 * 14 = 303.
    Interface::heartContainers = 13;
    Interface::life = 5;
    Inventory::setItemCount(ItemPurse, 0, 1000);
    Inventory::setItemCount(ItemCollection, 1, 30); // berries
    // The count in hand falls to 0 while the best count, 30, has to be remembered.
    Inventory::setItemCount(ItemCollection, 1, 0);
    Inventory::setItemCount(ItemRing, 1, 1);
    MenuPause* menu = MenuPause::create(controller, nullptr, true);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isSaveAllowed());
    Node* board = menu->getBoard();

    // Ten hearts in the first row, three 14 px lower: two full, one half, the rest empty.
    EXPECT_TRUE(shows(childAt(board, Vec2(177, 240)), "ui_life2.png"));
    EXPECT_TRUE(shows(childAt(board, Vec2(191, 240)), "ui_life2.png"));
    EXPECT_TRUE(shows(childAt(board, Vec2(205, 240)), "ui_life1.png"));
    EXPECT_TRUE(shows(childAt(board, Vec2(303, 240)), "ui_life0.png"));
    EXPECT_TRUE(shows(childAt(board, Vec2(205, 226)), "ui_life0.png"));
    // A fourth heart in the second row would be at 177 + 3 * 14 = 219; with 13 containers there is
    // none.
    EXPECT_EQ(childAt(board, Vec2(219, 226)), nullptr);

    // All berries handed in: the best count shows, in yellow.
    auto* berries = dynamic_cast<CustomLabel*>(childAt(board, Vec2(353.5f, 227)));
    ASSERT_NE(berries, nullptr);
    EXPECT_EQ(berries->getString(), "30");
    EXPECT_EQ(berries->getColor(), Color3B(255, 255, 0));
    // A big purse is drawn smaller, still starting 210 px from the board's left edge.
    CustomLabel* purse = nullptr;
    // Searched by its text, because the label's x depends on how wide that text is.
    for (Node* child : board->getChildren())
        if (auto* label = dynamic_cast<CustomLabel*>(child))
            if (label->getString() == "1000") purse = label;
    ASSERT_NE(purse, nullptr);
    EXPECT_FLOAT_EQ(purse->getScale(), 0.8f);
    // The position is the label's centre, so half the scaled width is taken off to get its left
    // edge.
    EXPECT_FLOAT_EQ(purse->getPositionX() - purse->getContentSize().width * 0.8f / 2, 210);
    EXPECT_TRUE(shows(childAt(board, Vec2(413.5f, 183)), "ui_ring1.png"));
    EXPECT_TRUE(shows(childAt(board, Vec2(351, 183)), "ui_sword0.png")); // none held: the basic one
}

} // namespace
