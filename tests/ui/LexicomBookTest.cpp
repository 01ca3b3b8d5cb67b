// The word book under the rune board: its pages from the language's word list, turning and
// closing them by keys, and the words it learns from speech.
#include "MusicomFixture.h"

#include "support/TempFolder.h"

#include "effects/LocalizedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

// Drives the Lexicom singleton through key presses and stepped time, and compares what it shows
// with the word list read from the language file. Each test gets the book from SetUp, then reads
// its entry nodes, page label and open flag directly. The board has to be open before the book key
// is pressed, and time must be stepped between presses because page turns and closing are
// animated. The last fixture swaps in a language file without words before running the same kind
// of key sequence.
USING_NS_CC;

namespace {

class LexicomTest : public MusicomTest {
protected:
    void SetUp() override {
        MusicomTest::SetUp();
        book = Lexicom::getInstance();
    }
    // The mark hangs under the entry's known node, not the entry itself. A word outside the book
    // makes at() throw, so ask only about listed words.
    bool marked(const std::string& word) const {
        Node* known = book->entryNodes.at(word)->getChildByTag(Lexicom::kKnownTag);
        return known->getChildByTag(Lexicom::kNewMarkTag) != nullptr;
    }
    // Both halves matter: a learned word shows its known node and also hides the placeholder.
    bool shownKnown(const std::string& word) const {
        Node* entry = book->entryNodes.at(word);
        return entry->getChildByTag(Lexicom::kKnownTag)->isVisible() &&
               !entry->getChildByTag(Lexicom::kPlaceholderTag)->isVisible();
    }
    Lexicom* book = nullptr;
};

TEST_F(LexicomTest, EntriesFillPagesOfSixteenInSortedOrder) {
    const ValueMap words = localizedSection("Lexicom");
    ASSERT_GT(words.size(), 16u) << "the demo word list fills more than one page";
    std::vector<std::string> sorted;
    for (const auto& entry : words)
        sorted.push_back(entry.first);
    // ValueMap is a hash map with no fixed order, so the expected order has to be built here.
    std::sort(sorted.begin(), sorted.end());

    // Rounds up: 17 words give 32 / 16 = 2 pages, while 16 would give 31 / 16 = 1.
    EXPECT_EQ(book->pageCount, int((sorted.size() + 15) / 16));
    EXPECT_EQ(book->pageLabelText(), "Page 1/" + std::to_string(book->pageCount));
    // Left then right column, top row first; the seventeenth word opens page 2.
    Node* first = book->entryNodes.at(sorted[0]);
    Node* second = book->entryNodes.at(sorted[1]);
    Node* third = book->entryNodes.at(sorted[2]);
    EXPECT_LT(first->getPositionX(), second->getPositionX());
    EXPECT_EQ(first->getPositionY(), second->getPositionY());
    EXPECT_GT(first->getPositionY(), third->getPositionY());
    // A page's tag is its zero-based index: word 15 is the last on page 0, word 16 the first on
    // page 1.
    EXPECT_EQ(book->entryNodes.at(sorted[15])->getParent()->getTag(), 0);
    EXPECT_EQ(book->entryNodes.at(sorted[16])->getParent()->getTag(), 1);
    EXPECT_EQ(book->entryNodes.at(sorted[16])->getPosition(), first->getPosition());
}

TEST_F(LexicomTest, TheBookOpensFromTheBoardTurnsWithWrapAroundAndIgnoresBackDuringATurn) {
    openBoard();
    press(kBook);
    EXPECT_TRUE(Lexicom::bookOpen);
    EXPECT_TRUE(book->isVisible());
    seconds(0.8f);
    press(kLeft);
    EXPECT_EQ(book->currentPage, book->pageCount - 1) << "Left on the first page goes to the last";
    // The literal 2 holds only while the demo list has 17 to 32 words.
    EXPECT_EQ(book->pageLabelText(), "Page 2/2");
    press(kBack);
    EXPECT_TRUE(Lexicom::bookOpen) << "Back during the turn";
    EXPECT_TRUE(Musicom::isOpen());
    // Lets the turn finish, so that the next Back is taken.
    seconds(0.5f);
    press(kBack);
    seconds(0.6f);
    EXPECT_TRUE(Lexicom::bookOpen) << "runes wait until the book has gone";
    seconds(0.2f);
    EXPECT_FALSE(Lexicom::bookOpen);
    EXPECT_TRUE(Musicom::isOpen()) << "Back in the book closes only the book";
    press(kBook);
    EXPECT_EQ(book->currentPage, book->pageCount - 1) << "the book reopens where it was left";
}

TEST_F(LexicomTest, SpokenWordsAreLearnedOnceAndMarkedNewOnlyWithTheBoard) {
    Interface::setItemCount(ItemMusicom, 0, 0);
    book->noticeWords("iza");
    EXPECT_TRUE(book->knownWords.at("iza"));
    EXPECT_TRUE(shownKnown("iza"));
    EXPECT_FALSE(marked("iza")) << "learned before she owns the board";

    EXPECT_FALSE(boardPromptShown());
    Interface::setItemCount(ItemMusicom, 0, 1);
    // One phrase covers three cases: tafa is new, raha is not in the book, and iza is already
    // known and must stay unmarked.
    ASSERT_TRUE(Musicom::showSpeech("tafa raha iza", Vec2(100, 100), nullptr));
    EXPECT_TRUE(shownKnown("tafa"));
    EXPECT_TRUE(marked("tafa"));
    EXPECT_FALSE(marked("iza"));
    EXPECT_TRUE(boardPromptShown()) << "a new word calls her to the board";
    EXPECT_TRUE(hud->getNewFlag(InputAction::Lexicom));
    book->noticeWords("tafa");
    EXPECT_EQ(book->entryNodes.at("tafa")->getChildByTag(Lexicom::kKnownTag)->getChildrenCount(), 3u)
        << "runes, translation and one mark";
    EXPECT_FALSE(book->knownWords.count("raha")) << "a word outside the book is not noticed";

    // No time is stepped afterwards, so the marks have to go within the call itself.
    book->close();
    EXPECT_FALSE(marked("tafa")) << "marks last until the book closes";
}

// A language file without its word list: the book still opens on one empty page and turns.
class EmptyLexicomTest : public LexicomTest {
protected:
    void prepareResources() override {
        FileUtils* files = FileUtils::getInstance();
        ValueMap texts = files->getValueMapFromFile(languageTextFile());
        // Erasing exactly one key proves the section was there, so the empty book comes from this
        // removal.
        ASSERT_EQ(texts.erase("Lexicom"), 1u);
        std::filesystem::create_directories(folder.path() + "Resources");
        ASSERT_TRUE(files->writeToFile(texts, folder.path() + "Resources/" + languageTextFile()));
        // The true puts the folder at the front of the search order, ahead of the paths already
        // set.
        files->addSearchPath(folder.path(), true);
    }
    TempFolder folder;
};

TEST_F(EmptyLexicomTest, TheBookOfALanguageWithoutWordsTurnsOnItsOnlyPage) {
    EXPECT_TRUE(localizedSection("Lexicom").empty());
    EXPECT_EQ(book->pageCount, 1);
    openBoard();
    press(kBook);
    seconds(0.8f);
    ASSERT_TRUE(Lexicom::bookOpen);
    // With one page, Left from 0 and Right from 0 both wrap back to 0.
    for (int key : {kLeft, kRight, kLeft}) {
        press(key);
        seconds(0.5f);
        EXPECT_EQ(book->currentPage, 0);
        EXPECT_EQ(book->pageLabelText(), "Page 1/1");
    }
    press(kBack);
    seconds(0.8f);
    EXPECT_FALSE(Lexicom::bookOpen);
}

} // namespace
