// The rune board driven by keys: opening, rune presses and the cursor, the words objects wait for,
// enigmas and their verdicts, rune speech bubbles and the subtitle line.
#include "MusicomFixture.h"

#include "effects/CustomLabel.h"
#include "ui/Rune.h"
#include "ui/ShineRune.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

USING_NS_CC;

namespace {

TEST_F(MusicomTest, OpensOnlyForAStillHeroineWithTheBoardAndIgnoresPressesDuringTheSlide) {
    // The board asks the heroine whether she can stop before it opens; a refusal leaves it closed
    // even though she owns the item.
    heroine.mayStop = false;
    press(kBoard);
    EXPECT_FALSE(Musicom::isOpen()) << "she is in the air, crouched or busy";

    heroine.mayStop = true;
    Interface::setItemCount(ItemMusicom, 0, 0);
    press(kBoard);
    EXPECT_FALSE(Musicom::isOpen()) << "without the board item";

    Interface::setItemCount(ItemMusicom, 0, 1);
    press(kBoard);
    EXPECT_TRUE(Musicom::isOpen());
    // Still within the slide, which openBoard() gives 0.9 s to finish. The next press must neither
    // close the board nor start the slide again.
    seconds(0.3f);
    press(kBoard);
    EXPECT_TRUE(Musicom::isOpen()) << "a second press while it slides in";
    seconds(0.6f);
    EXPECT_EQ(promptRow(), (std::vector<int>{InputAction::Ok, InputAction::Back, InputAction::Lexicom}))
        << "the book, Ok and Back along the bottom while it is open";
    press(kBoard);
    EXPECT_FALSE(Musicom::isOpen());
    EXPECT_TRUE(promptRow().empty());
}

TEST_F(MusicomTest, ARunePressTypesItsSyllableOnceWhileReadyAndUnlearnedRunesDoNothing) {
    // The fixture marks all runes as learned, so this one is taken back.
    runeAvailable[RA] = false;
    openBoard();
    board->cursorIndex = RA;
    press(kOk);
    EXPECT_EQ(board->typedWord, "");

    board->cursorIndex = ZA;
    press(kOk);
    // Comes only two frames after the first press, while the rune is still playing, so it adds no
    // second "za".
    press(kOk);
    EXPECT_EQ(board->typedWord, "za") << "pressed again within 0.6 s";
    EXPECT_TRUE(board->runes[ZA]->isPlaying());
    // 39 frames, just past the 0.6 s during which a rune refuses to be pressed again.
    seconds(0.65f);
    EXPECT_FALSE(board->runes[ZA]->isPlaying());
    press(kOk);
    EXPECT_EQ(board->typedWord, "zaza");
}

TEST_F(MusicomTest, CursorWrapsAroundAndOppositeMovesInOneFrameCancel) {
    printf("DBG item=%d hooks=%p\n", Interface::itemCount(ItemMusicom, 0), (void*)MusicomHooks::get());
    device.keysDown.insert(kBoard);
    step();
    printf("DBG held=%d\n", board->controller->heldFrames[InputAction::Musicom]);
    step();
    printf("DBG held=%d open=%d\n", board->controller->heldFrames[InputAction::Musicom], Musicom::isOpen());
    device.keysDown.erase(kBoard);
    openBoard();
    // RA is the first rune and N the last, so Left from the start goes round to the end and Right
    // comes back.
    press(kLeft);
    EXPECT_EQ(board->cursorIndex, N);
    press(kRight);
    EXPECT_EQ(board->cursorIndex, RA);

    board->cursorIndex = KA;
    // Both keys go down in the same frame, which press() cannot do. The two moves must add up to
    // none.
    device.keysDown = {kUp, kLeft};
    step();
    device.keysDown.clear();
    step();
    EXPECT_EQ(board->cursorIndex, KA);
    // The cursor's picture is checked along with its index, since the two could drift apart.
    EXPECT_EQ(board->cursor->getPosition(), board->runes[KA]->getHomePosition());
}

TEST_F(MusicomTest, LearningARuneShowsItAndAnnouncesItOnlyOnceTheBoardIsOwned) {
    // Undoes the fixture, which starts with all runes learned and the board in hand.
    runeAvailable.fill(false);
    Interface::setItemCount(ItemMusicom, 0, 0);
    Musicom::learnRune(KA);
    step();
    // The rune is learned and shown even without the board; only the announcement depends on
    // owning it.
    EXPECT_TRUE(runeAvailable[KA]);
    EXPECT_TRUE(board->runes[KA]->isVisible());
    EXPECT_FALSE(board->runes[FA]->isVisible());
    EXPECT_FALSE(boardPromptShown()) << "no prompt before the board is hers";
    EXPECT_FALSE(hud->getNewFlag(InputAction::Lexicom));

    Musicom::giveMusicom();
    EXPECT_EQ(Interface::itemCount(ItemMusicom, 0), 1);
    EXPECT_TRUE(boardPromptShown());
    EXPECT_FALSE(hud->getNewFlag(InputAction::Lexicom)) << "the board alone is no new word";

    // With the board owned, a new rune raises both the side prompt and the book's new mark.
    Musicom::learnRune(FA);
    EXPECT_TRUE(boardPromptShown());
    EXPECT_TRUE(hud->getNewFlag(InputAction::Lexicom));

    // Opening the book takes the news away; a rune already learned brings none back.
    openBoard();
    press(kBook);
    EXPECT_FALSE(boardPromptShown());
    EXPECT_FALSE(hud->getNewFlag(InputAction::Lexicom));
    Musicom::learnRune(FA);
    // KA was learned before she had the board and was never announced; learning it again must not
    // make up for that.
    Musicom::learnRune(KA);
    EXPECT_FALSE(boardPromptShown()) << "a rune already learned changes nothing";
    EXPECT_FALSE(hud->getNewFlag(InputAction::Lexicom));
}

// Registrations in force while the heroine types: which owners' callbacks run.
TEST_F(MusicomTest, TypedRunesMatchTheWordsTheyEndWith) {
    // The flags are passed on to registerEnigma: shared lets several owners answer to one word,
    // release is the other flag that has to agree between them.
    struct Registration {
        int id;
        const char* word;
        bool shared;
        bool release;
    };
    // Only the end of what was typed counts, so RA, I, ZA still matches "iza". In the case of the
    // lower id, 9 is registered first and its "za" fits too, yet 3 alone fires, so the order of
    // registration does not decide. In the last case 9 has the same word but another release flag
    // and is left out.
    const struct {
        const char* name;
        std::vector<Registration> registrations;
        std::vector<int> typed;
        std::set<int> fired;
    } cases[] = {
        {"the word alone", {{4, "iza", false, false}}, {I, ZA}, {4}},
        {"after other runes", {{4, "iza", false, false}}, {RA, I, ZA}, {4}},
        {"a word of two words, blanks ignored", {{4, "iza tafa", false, false}}, {I, ZA, TA, FA}, {4}},
        {"in the wrong order", {{4, "iza", false, false}}, {ZA, I}, {}},
        {"the lower id wins", {{9, "za", false, false}, {3, "iza", false, false}}, {I, ZA}, {3}},
        {"a shared word fires every owner with the same flags",
         {{3, "iza", true, true}, {7, "iza", true, true}, {9, "iza", true, false}},
         {I, ZA},
         {3, 7}},
    };
    for (const auto& c : cases) {
        std::set<int> fired;
        // Words from the case before would otherwise still be waiting and could fire here.
        Musicom::clearEnigmas();
        // Each callback keeps its own copy of the owner's id, so the set tells which owners ran.
        for (const Registration& r : c.registrations)
            Musicom::registerEnigma(
                r.id, [&fired, id = r.id] { fired.insert(id); }, nullptr, false, r.release, r.shared, r.word);
        openBoard();
        typeRunes(c.typed);
        seconds(2.0f);
        // A match closes the board by itself. Without one it is still open, and pressing the key
        // blindly would open it again after a match.
        if (Musicom::isOpen()) press(kBoard);
        seconds(1.2f);
        EXPECT_EQ(fired, c.fired) << c.name;
    }
}

TEST_F(MusicomTest, AMatchLocksHerSpeaksTheWordAndRunsTheCallbackOnce) {
    int solved = 0;
    Musicom::registerEnigma(
        12, [&] { ++solved; }, nullptr, true, false, false, "iza");
    // The same owner waits for a second word. Adding 100 makes a wrong callback visible: the total
    // would no longer be 1.
    Musicom::registerEnigma(
        12, [&] { solved += 100; }, nullptr, false, false, false, "tafa");
    openBoard();
    typeRunes({I, ZA});
    EXPECT_TRUE(heroine.locked);
    EXPECT_TRUE(Musicom::isOpen()) << "the board is open until the word is resolved";
    seconds(1.2f);
    ASSERT_NE(bubble(), nullptr) << "she speaks the word first";
    // The callback has to wait for the speech; it runs only later.
    EXPECT_EQ(solved, 0);
    seconds(2.5f);
    EXPECT_EQ(solved, 1);
    EXPECT_FALSE(Musicom::isOpen());
    EXPECT_TRUE(heroine.locked) << "her owner gives her back her controls";
    // Solving does not remove the registration; that is left to the owner.
    EXPECT_TRUE(Musicom::isEnigmaRegistered(12));
    Musicom::unregisterEnigma(12);
    EXPECT_FALSE(Musicom::isEnigmaRegistered(12));
}

TEST_F(MusicomTest, AWordTypedASecondTimeInOneOpeningStillMatches) {
    int solved = 0;
    openBoard();
    // Nothing is registered yet, so these runes stay in the typed word. The second "iza" then has
    // to match at the end of a longer word.
    typeRunes({I, ZA});
    Musicom::registerEnigma(
        5, [&] { ++solved; }, nullptr, false, true, false, "iza");
    typeRunes({I, ZA});
    seconds(2.0f);
    EXPECT_EQ(solved, 1);
    EXPECT_FALSE(heroine.locked);
}

TEST_F(MusicomTest, RunesPressedWhileAMatchResolvesStartNoSecondVerdict) {
    int first = 0, second = 0;
    Musicom::registerEnigma(
        1, [&] { ++first; }, nullptr, false, true, false, "iza");
    Musicom::registerEnigma(
        2, [&] { ++second; }, nullptr, false, true, false, "ta");
    openBoard();
    typeRunes({I});
    board->cursorIndex = ZA;
    // A plain press, since typeRunes() would wait 0.65 s and let the match get further. TA follows
    // two frames later and would complete the second word if input were still taken.
    press(kOk);
    board->cursorIndex = TA;
    press(kOk);
    seconds(3.0f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // Counts the calls, so a second lock would show even if the controls had been given back in
    // between.
    EXPECT_EQ(heroine.locks, 1);
    EXPECT_EQ(Musicom::inputLock, 0);
}

TEST_F(MusicomTest, TypedWordKeepsItsLast32CharactersOnceItReaches64) {
    int solved = 0;
    openBoard();
    // 62 characters set directly, to save the typing; "ha" makes 64 and sets off the cut. The last
    // 32 are kept, so "raha" lies at 28 to 31.
    board->typedWord = std::string(60, 'e') + "ra";
    typeRunes({HA});
    EXPECT_EQ(board->typedWord.size(), 32u);
    EXPECT_EQ(board->typedWord.substr(28), "raha");
    // Trimming comes after the match: a word across the cut still matches.
    Musicom::registerEnigma(
        3, [&] { ++solved; }, nullptr, false, true, false, "raha");
    board->typedWord = std::string(60, 'e') + "ra";
    typeRunes({HA});
    seconds(2.0f);
    EXPECT_EQ(solved, 1);
}

// The answer "iza tafa": four slots, a gap of one slot between the words.
TEST_F(MusicomTest, EnigmaSlotsLeaveAGapBetweenWordsAndBackErasesTheLastRune) {
    // The two null callbacks, for solved and failed, are never needed here, as the answer is not
    // completed.
    Musicom::startEnigma(1, nullptr, nullptr, "iza tafa");
    ASSERT_EQ(board->answerSlots.size(), 4u);
    EXPECT_TRUE(board->answerPlate->isVisible());
    const float halfPlate = board->answerPlate->getContentSize().width / 2;
    // Four runes and one blank take five places of 26 px, 130 in all, so the row starts at -65:
    // -65, -39, the blank at -13, then 13 and 39. Half the plate's width is added because children
    // are placed from its left edge.
    const float expected[] = {-65, -39, 13, 39};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(board->answerSlots[i]->getPositionX(), expected[i] + halfPlate) << i;
    // Upper-row runes sit in a notch above the line, the others below.
    EXPECT_GT(board->answerSlots[0]->getPositionY(), board->answerSlots[1]->getPositionY());

    openBoard();
    // One rune short of the answer, so no verdict falls and Back still has something to erase.
    typeRunes({I, ZA, TA});
    EXPECT_EQ(board->answerPos, 3);
    press(kBack);
    EXPECT_EQ(board->answerPos, 2);
    EXPECT_EQ(board->answerSlots[2]->shownRune, -1);
    EXPECT_TRUE(Musicom::isOpen()) << "Back with runes in the slots erases";
    press(kBack);
    press(kBack);
    EXPECT_EQ(board->answerPos, 0);
    press(kBack);
    EXPECT_FALSE(Musicom::isOpen()) << "Back with empty slots closes";
}

TEST_F(MusicomTest, AWrongAnswerShattersTheBoardAndFailsAfterAMoment) {
    int solved = 0, failed = 0;
    Musicom::startEnigma(
        1, [&] { ++solved; }, [&] { ++failed; }, "iza");
    openBoard();
    typeRunes({I});
    board->cursorIndex = RA;
    // Fills the last slot with a wrong rune. typeRunes() would wait 0.65 s here and use up the
    // delay that is measured next.
    press(kOk);
    EXPECT_FALSE(Musicom::isOpen());
    EXPECT_TRUE(heroine.locked);
    seconds(0.5f);
    EXPECT_EQ(failed, 0);
    seconds(0.5f);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(solved, 0);
    EXPECT_TRUE(board->enigmaMode) << "the guardian may ask again";
    // Gives the shattered board time to recover before it is opened again.
    seconds(0.5f);
    openBoard();
    EXPECT_EQ(board->answerPos, 0);
    for (ShineRune* slot : board->answerSlots)
        EXPECT_EQ(slot->shownRune, -1);
}

TEST_F(MusicomTest, ARightAnswerIsSpokenThenSolvedAndAReplacedEnigmaIsForgotten) {
    int oldCalls = 0, solved = 0, failed = 0;
    Musicom::startEnigma(
        1, [&] { ++oldCalls; }, [&] { ++oldCalls; }, "tafa");
    Musicom::startEnigma(
        1, [&] { ++solved; }, [&] { ++failed; }, "iza");
    // Both answers have two runes: 4 slots would mean that those of the replaced enigma were left
    // in place.
    ASSERT_EQ(board->answerSlots.size(), 2u);
    openBoard();
    typeRunes({I, ZA});
    seconds(1.0f);
    ASSERT_NE(bubble(), nullptr);
    EXPECT_EQ(solved, 0);
    seconds(3.0f);
    EXPECT_EQ(solved, 1);
    // The sum is 0 only if neither the failure nor either callback of the replaced enigma ran.
    EXPECT_EQ(failed + oldCalls, 0);
    Musicom::cancelEnigma();
    EXPECT_FALSE(board->enigmaMode);
    EXPECT_TRUE(board->answerSlots.empty());
    EXPECT_FALSE(board->answerPlate->isVisible());
}

TEST_F(MusicomTest, AHitWhileTheBoardIsOpenBreaksTheWordWithoutACallback) {
    int failed = 0;
    Musicom::startEnigma(
        1, nullptr, [&] { ++failed; }, "iza");
    // A plain press instead of openBoard(), whose wait would let the delayed prompt row appear; it
    // has to be still pending here.
    press(kBoard);
    board->cursorIndex = I;
    press(kOk);
    ASSERT_NE(board->getActionByTag(Musicom::kPromptRowTag), nullptr);
    Musicom::finishWord(true, false);
    EXPECT_FALSE(Musicom::isOpen());
    EXPECT_EQ(board->getActionByTag(Musicom::kPromptRowTag), nullptr)
        << "the pending prompt row is cancelled";
    // Longer than the second within which a wrong answer reports its failure, so a callback
    // wrongly started would have run by now.
    seconds(1.5f);
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(heroine.locked);
    EXPECT_TRUE(board->enigmaMode);
    EXPECT_EQ(Musicom::inputLock, 0);
}

// --- speech
// --------------------------------------------------------------------------------------------------

std::vector<Vec2> picturePositions(Node* bubble) {
    // Places are relative to the bubble, in the order of its children, so they do not depend on
    // where the bubble stands in the room.
    std::vector<Vec2> at;
    for (Node* picture : bubble->getChildren())
        at.push_back(picture->getPosition());
    return at;
}

TEST_F(MusicomTest, ABubbleLaysOutItsRunesAndCallsBackOneSecondAfterItsLastEntry) {
    int done = 0;
    // Five entries 16 px apart around the centre: -32, -16, the blank at 0, then 16 and 32. The
    // blank has a place but no picture.
    ASSERT_TRUE(Musicom::showSpeech("iza tafa", Vec2(500, 500), [&] { ++done; }));
    ASSERT_NE(bubble(), nullptr);
    EXPECT_EQ(picturePositions(bubble()),
              (std::vector<Vec2>{Vec2(-32, 0), Vec2(-16, 0), Vec2(16, 0), Vec2(32, 0)}));
    seconds(2.5f);
    EXPECT_EQ(done, 0);
    seconds(0.2f);
    EXPECT_EQ(done, 1);

    // A trailing blank still ends the sentence: whoever waits for it goes on.
    Musicom::hideSpeech();
    // The old bubble must have faded, or the next sentence would be refused.
    seconds(0.6f);
    ASSERT_TRUE(Musicom::showSpeech("iza ", Vec2(500, 500), [&] { ++done; }));
    seconds(1.9f);
    EXPECT_EQ(done, 2);
}

TEST_F(MusicomTest, OneBubbleAtATimeEvenWhileItFades) {
    ASSERT_TRUE(Musicom::showSpeech("iza", Vec2(500, 500), nullptr));
    // Refused with false, not queued: the caller has to ask again.
    EXPECT_FALSE(Musicom::showSpeech("tafa", Vec2(500, 500), nullptr));
    Musicom::hideSpeech();
    // Halfway through the fade the old bubble still holds the place; at 0.6 s it is gone.
    seconds(0.3f);
    EXPECT_FALSE(Musicom::showSpeech("tafa", Vec2(500, 500), nullptr));
    seconds(0.3f);
    EXPECT_EQ(bubble(), nullptr);
    EXPECT_TRUE(Musicom::showSpeech("tafa", Vec2(500, 500), nullptr));
}

TEST_F(MusicomTest, LongSentencesBreakAtABlankNearTheirMiddle) {
    // Entries are runes and blanks, not letters: "ikaira eizazan" is four runes, a blank and five
    // runes, so 10.
    const struct {
        const char* sentence;
        int entries;
        bool twoLines;
    } cases[] = {
        {"ikaira eizazan", 10, false},     // blank at 4, but only 10 entries
        {"ikaira eizazano", 11, true},     // blank at 4, the first index searched
        {"ikairaeizazan o", 11, false},    // blank at n - 2: no break
        {"raha ikairaeizazan", 12, false}, // blank at 2, before the search starts
    };
    for (const auto& c : cases) {
        ASSERT_EQ(int(splitSentence(c.sentence).size()), c.entries) << c.sentence;
        ASSERT_TRUE(Musicom::showSpeech(c.sentence, Vec2(500, 500), nullptr));
        // Collects the different heights, one for each line of the sentence.
        std::set<float> rows;
        for (const Vec2& at : picturePositions(bubble()))
            rows.insert(at.y);
        EXPECT_EQ(rows.size(), c.twoLines ? 2u : 1u) << c.sentence;
        // Removed at once, without the fade, so that the next sentence is accepted.
        bubble()->removeFromParent();
    }
}

TEST_F(MusicomTest, ABubbleNearTheCameraEdgeIsMovedInside) {
    // The camera covers 0 to 1000 both ways and this bubble keeps 28 px from its edges: 10 becomes
    // 28, while 990 and 995 become 972.
    const struct {
        Vec2 at;
        Vec2 placed;
    } cases[] = {
        {Vec2(10, 500), Vec2(28, 500)},
        {Vec2(990, 500), Vec2(972, 500)},
        {Vec2(500, 995), Vec2(500, 972)},
        {Vec2(500, 500), Vec2(500, 500)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Musicom::showSpeech("iza", c.at, nullptr));
        EXPECT_EQ(bubble()->getPosition(), c.placed) << c.at.x << "," << c.at.y;
        bubble()->removeFromParent();
    }
}

TEST_F(MusicomTest, ALongSubtitleStaysInsideItsBand) {
    Musicom::showSubtitles("datan razan kada ohau tadai datan razan");
    seconds(0.6f);
    const Rect band = board->subtitleBackground->getBoundingBox();
    const Rect line = board->subtitleLabel->getBoundingBox();
    ASSERT_GT(line.size.width, 150); // a long line, not an empty one
    EXPECT_LE(band.getMinX(), line.getMinX());
    EXPECT_GE(band.getMaxX(), line.getMaxX());
    EXPECT_LE(band.getMinY(), line.getMinY());
    EXPECT_GE(band.getMaxY(), line.getMaxY());
}

TEST_F(MusicomTest, SubtitlesTranslateWordByWordAndHideOnlyWhenShown) {
    Musicom::showSubtitles("tadai tafa raha");
    // A word without a translation, here "raha", is shown as it is.
    EXPECT_EQ(board->subtitleLabel->getString(), "Hello friend raha");
    seconds(0.6f);
    EXPECT_EQ(board->subtitleLabel->getOpacity(), 255);
    Musicom::hideSubtitles();
    seconds(0.6f);
    EXPECT_EQ(board->subtitleLabel->getOpacity(), 0);
    // Hidden means faded to opacity 0 while the node stays visible, so isVisible() does not tell
    // whether a subtitle is showing.
    EXPECT_TRUE(board->subtitleLabel->isVisible());
    // Already hidden: a second call must start no new fade.
    Musicom::hideSubtitles();
    EXPECT_EQ(board->subtitleLabel->getNumberOfRunningActions(), 0);
}

} // namespace
