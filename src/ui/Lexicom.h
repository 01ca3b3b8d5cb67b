// The word book: every rune word of the language with its translation, 16 to a page. A word not
// yet heard shows as dots; once spoken in a bubble it shows in runes with its translation, marked
// new until the book is next closed. It hangs under the rune board; one book per game run.
#pragma once

#include "cocos2d.h"

#include <map>
#include <string>

class GameController;

class Lexicom final : public cocos2d::Sprite {
public:
    static constexpr int kPlaceholderTag = 2199;
    static constexpr int kKnownTag = 2198;
    static constexpr int kNewMarkTag = 3945;
    static constexpr int kTranslationTag = 4934;
    static constexpr int kPageLabelTag = 9463;
    static constexpr int kPromptTag = 5902;
    static constexpr int kEntriesPerPage = 16;

    // Set while the book is open: the board takes no rune input then.
    static bool bookOpen;

    static Lexicom* create();
    // The run's book, made when there is none.
    static Lexicom* getInstance();
    static bool hasInstance();
    // Lets go of the run's book (the next run makes its own).
    static void destroyInstance();

    ~Lexicom() override;
    bool init() override;
    void update(float dt) override;

    void open();
    void closeBook();
    void close();
    void noticeWords(const std::string& sentence);
    void learnWord(const std::string& word);

    // The page label's text, "Page n/N".
    std::string pageLabelText() const;

    GameController* controller = nullptr;
    int currentPage = 0;
    int pageCount = 0;
    bool pageReady = true;
    bool inputReady = true;
    std::map<std::string, bool> knownWords;
    std::map<std::string, cocos2d::Node*> entryNodes;

private:
    Lexicom() = default;

    bool pressed(int action) const;
    bool acceptsInput() const;
    void turnTo(int page);
    void removeNewMarks(bool fade);
};
