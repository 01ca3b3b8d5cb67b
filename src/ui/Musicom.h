// The rune board: the carved plate that slides down from the top of the screen, where the heroine
// picks runes to compose words. It also keeps the words nearby objects wait for (and the guardians'
// enigmas with their answer slots), speaks sentences in rune bubbles with a translated subtitle
// line, and carries the word book. One board per game run, a HUD child; its operations are static
// and act on that board (nothing happens while there is none).
#pragma once

#include "cocos2d.h"
#include "ui/RuneLanguage.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CustomLabel;
class GameController;
class Rune;
class ShineRune;

// Set while the board is open: the heroine does not steer, and a blow breaks the word.
extern bool musicomOpen;

class Musicom final : public cocos2d::Sprite {
public:
    // A word an object waits for, under the object's id.
    struct LinkedEnigma {
        std::function<void()> onSolved;
        std::function<void()> onExtra; // kept with the word, never run by the board
        std::string word;
        bool releaseControls = false;
        bool speakFirst = false;
        bool sharedWord = false;
    };

    static constexpr int kBookTag = 7310;
    static constexpr int kSpeechTag = 154;
    static constexpr int kPromptRowTag = 9034;
    static constexpr int kMaxTypedChars = 64;

    // Board animations count it down when they start and up when they end; opening, closing and the
    // book wait while it is negative.
    static int inputLock;

    static Musicom* create();
    static Musicom* getInstance();
    static bool isOpen();
    static void learnRune(int n);
    static void giveMusicom();
    static std::vector<int> splitRunes(std::string text);
    // An effect of the game's table (the rune notes play at the rune volume).
    static void playSound(int id);
    // The run's HUD prompts for the board (nothing while the run has no HUD): the row shown while
    // it is open (the book, Ok, Back), and the news of a new rune or word (the book's action
    // marked new, and the board's blinking prompt).
    static void showBoardPrompts();
    static void announceNewWord();

    // Words objects wait for; the first registration of an id stays.
    static void registerEnigma(int ownerId, std::function<void()> onSolved, std::function<void()> onExtra,
                               bool speakFirst, bool releaseControls, bool sharedWord, std::string word);
    static void registerEnigmaWord(int ownerId, std::function<void()> onSolved, std::function<void()> onExtra,
                                   bool speakFirst, bool releaseControls, bool sharedWord, std::string word);
    static void unregisterEnigma(int ownerId);
    static bool isEnigmaRegistered(int ownerId);
    static void clearEnigmas();
    // A question with one answer, laid out as empty slots under the board.
    static void startEnigma(int answerMode, std::function<void()> onSolved, std::function<void()> onFailed,
                            std::string answer);
    static void askEnigma(int answerMode, std::function<void()> onSolved, std::function<void()> onFailed,
                          std::string answer);
    static void cancelEnigma();
    // The verdict: a failure shatters the board (and, with notify, calls the enigma's onFailed), a
    // success flies it off and the heroine speaks the answer before onSolved.
    static void finishWord(bool failed, bool notify);

    // A rune bubble in the current room layer, one at a time; onDone runs after its last entry.
    static bool showSpeech(std::string sentence, cocos2d::Vec2 position, std::function<void()> onDone);
    static void hideSpeech();
    static void showSubtitles(std::string sentence);
    static void hideSubtitles();
    static cocos2d::Node* createRuneWord(std::string word);

    ~Musicom() override;
    bool init() override;
    void update(float dt) override;

    void setController(GameController* controller);
    void open();
    void close();
    // Size of the board's own coordinates (the visible area).
    cocos2d::Size boardSize() const { return size; }

    std::map<int, LinkedEnigma> enigmas;
    std::string typedWord;
    cocos2d::NodeGrid* grid = nullptr;
    cocos2d::Sprite* plate = nullptr;
    cocos2d::Sprite* middleLayer = nullptr;
    cocos2d::Sprite* topLayer = nullptr;
    cocos2d::Sprite* topLayer2 = nullptr;
    cocos2d::Sprite* cursor = nullptr;
    std::vector<Rune*> runes;
    int cursorIndex = 0;
    cocos2d::Sprite* answerPlate = nullptr;
    std::vector<ShineRune*> answerSlots;
    int answerPos = 0;
    int answerLength = 0;
    cocos2d::Sprite* subtitleBackground = nullptr;
    CustomLabel* subtitleLabel = nullptr;
    bool enigmaMode = false;
    std::string enigmaAnswer;
    std::function<void()> onSolved;
    std::function<void()> onFailed;
    GameController* controller = nullptr;
    int answerMode = 0;
    // A matched word is being resolved: the board takes no input until it is.
    bool matchPending = false;

private:
    Musicom() = default;

    bool pressed(int action) const;
    cocos2d::Vec2 closedPosition() const;
    cocos2d::Vec2 openPosition() const;
    void showBoardChildren(uint8_t opacity);
    void closeBoard(bool withBook);
    void pressRune();
    void matchTypedWord();
    void startMatch(const LinkedEnigma& enigma);
    void speakEnigmaWord(const LinkedEnigma& enigma);
    void resolveEnigma(const LinkedEnigma& enigma);
    void layoutAnswerSlots();
    void buildAnswerSlots();
    void clearAnswerSlots();
    void removeAnswerSlots();
    bool isAnswerRight() const;
    void checkAnswer();
    void fadeBoard(float duration);
    void flyOff();
    void speakAnswer();
    void endSpokenAnswer();
    bool buildSpeechBubble(const std::string& sentence, cocos2d::Vec2 position, std::function<void()> onDone);

    cocos2d::Size size;
};
