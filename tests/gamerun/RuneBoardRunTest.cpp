// The rune board in a real run of the forest: the heroine opens it with her board key, types runes
// on it, and a word an object waits for opens it; the words she hears are kept in her saved state.
#include "GameRunFixture.h"

#include "effects/CustomLabel.h"
#include "effects/LayersGesture.h"
#include "physics/RigidBody.h"
#include "player/PlayerObject.h"
#include "ui/Lexicom.h"
#include "ui/Musicom.h"
#include "world/Camera2D.h"
#include "world/GameRoom.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

class RuneBoardRunTest : public KeyboardRunTest {
protected:
    // The forest as the level selection starts it, with her landed and in control.
    PlayerObject* forestHeroine() { return heroineInControl("forest"); }
    // Moves the cursor right to the rune and validates it, then waits until it is ready again.
    void typeRune(int rune) {
        Musicom* board = Musicom::getInstance();
        while (board->cursorIndex != rune)
            press(Key::RightArrow);
        press(Key::L);
        step(40);
    }
};

TEST_F(RuneBoardRunTest, SheOpensTheBoardTypesAWordAndTheWaitingObjectIsCalledOnce) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    Musicom* board = Musicom::getInstance();
    ASSERT_NE(board, nullptr) << "the run attaches the board with its HUD";
    ASSERT_TRUE(runeAvailable[I] && runeAvailable[ZA]);

    int opened = 0;
    Musicom::registerEnigma(
        77, [&] { ++opened; }, nullptr, true, false, false, "iza");
    press(Key::O);
    ASSERT_TRUE(Musicom::isOpen());
    step(50);
    typeRune(I);
    EXPECT_EQ(board->typedWord, "i");
    typeRune(ZA);
    EXPECT_TRUE(heroine->inCutscene) << "she is held while the word is answered";
    step(300);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(Musicom::isOpen());
    EXPECT_TRUE(Lexicom::getInstance()->knownWords.at("iza")) << "she spoke the word";
    heroine->unlockControls();

    // The board does not open in the air.
    heroine->body->grounded = false;
    press(Key::O);
    EXPECT_FALSE(Musicom::isOpen());
}

TEST_F(RuneBoardRunTest, HeardWordsAreSavedWithHerAndKnownAgainAfterContinuing) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    ASSERT_TRUE(Musicom::showSpeech("tadai tafa", heroine->getPosition(), nullptr));
    ValueMap progress;
    heroine->saveState(progress);
    const ValueMap& entry = progress["Player"].asValueMap();
    EXPECT_TRUE(entry.at("LexicomWord_tadai").asBool());
    EXPECT_TRUE(entry.at("LexicomWord_tafa").asBool());
    EXPECT_FALSE(entry.at("LexicomWord_iza").asBool());

    // The next run's book starts empty and learns the saved words back, with no "new" mark.
    Lexicom::destroyInstance();
    heroine->loadState(progress);
    Lexicom* book = Lexicom::getInstance();
    EXPECT_TRUE(book->knownWords.at("tadai"));
    EXPECT_TRUE(book->knownWords.at("tafa"));
    EXPECT_FALSE(book->knownWords.at("iza"));
    Node* known = book->entryNodes.at("tafa")->getChildByTag(Lexicom::kKnownTag);
    EXPECT_TRUE(known->isVisible());
    EXPECT_EQ(known->getChildByTag(Lexicom::kNewMarkTag), nullptr);
}

// Leaving a room through a door or for the library, and coming back after death, take the talk and
// the asked enigma off the screen; leaving also forgets the words the old room's objects waited for.
TEST_F(RuneBoardRunTest, DoorTravelAndTheRespawnQuietTheBoard) {
    PlayerObject* heroine = forestHeroine();
    ASSERT_NE(heroine, nullptr);
    Musicom* board = Musicom::getInstance();
    ASSERT_NE(board, nullptr);
    auto talkAndAsk = [&] {
        Musicom::startEnigma(1, nullptr, nullptr, "iza");
        Musicom::showSubtitles("iza");
        ASSERT_TRUE(Musicom::showSpeech("iza", heroine->getPosition(), nullptr));
        Musicom::registerEnigma(77, [] {}, nullptr, true, false, false, "ra");
        step(40);
        ASSERT_TRUE(board->enigmaMode);
        ASSERT_EQ(board->subtitleLabel->getOpacity(), 255);
    };
    auto quiet = [&](const char* what) {
        EXPECT_FALSE(board->enigmaMode) << what;
        EXPECT_TRUE(board->answerSlots.empty()) << what;
        step(40);
        EXPECT_EQ(board->subtitleLabel->getOpacity(), 0) << what;
        EXPECT_EQ(LayersGesture::current->getChildByTag(Musicom::kSpeechTag), nullptr) << what;
    };

    talkAndAsk();
    run->goToMap("", run->map->currentRoom->roomId, -1);
    EXPECT_FALSE(Musicom::isEnigmaRegistered(77));
    quiet("through a door");
    step(120);

    talkAndAsk();
    run->continueAfterDeath();
    EXPECT_TRUE(Musicom::isEnigmaRegistered(77)) << "the respawn keeps the room's words";
    quiet("after death");
    step(120);

    talkAndAsk();
    run->returnToLibrary();
    EXPECT_FALSE(Musicom::isEnigmaRegistered(77));
    quiet("back to the library");
}

// In a room whose camera limits lie away from the origin, (1000, 500) to (1480, 770), a speech
// bubble by any edge is moved back inside by its overhang; one well inside stays put. "iza" is two
// runes on one line: its box reaches 28 px each way.
TEST_F(RuneBoardRunTest, ASpeechBubbleStaysInsideTheCameraLimits) {
    ASSERT_NE(forestHeroine(), nullptr);
    Camera2D::current->bounds = Rect(1000, 500, 1480, 770);
    struct Case {
        Vec2 said, shown;
    };
    const Case cases[] = {
        {{1470, 600}, {1452, 600}}, // right edge
        {{1010, 600}, {1028, 600}}, // left edge
        {{1200, 765}, {1200, 742}}, // top edge
        {{1200, 505}, {1200, 528}}, // bottom edge
        {{1200, 600}, {1200, 600}}, // inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said.x);
        SCOPED_TRACE(c.said.y);
        ASSERT_TRUE(Musicom::showSpeech("iza", c.said, nullptr));
        Node* bubble = LayersGesture::current->getChildByTag(Musicom::kSpeechTag);
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->getPosition(), c.shown);
        Musicom::hideSpeech();
        ASSERT_TRUE(stepUntil([] { return !LayersGesture::current->getChildByTag(Musicom::kSpeechTag); }, 120));
    }
}

} // namespace
