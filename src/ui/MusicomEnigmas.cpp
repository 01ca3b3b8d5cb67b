// The words objects wait for on the rune board, the guardians' enigmas with their answer slots,
// and the verdicts: the board flying off on a match or a right answer, shattering on a wrong one.
#include "ui/Musicom.h"

#include "base/LogOnce.h"
#include "core/Strings.h"
#include "effects/BreakShatterTiles.h"
#include "ui/GameHUD.h"
#include "ui/Lexicom.h"
#include "ui/MusicomHooks.h"
#include "ui/ShineRune.h"

// Resolves typed runes along two paths that share the board's fly-off. A waiting word found at the
// end of typedWord goes through startMatch(), is spoken if asked, and ends in resolveEnigma(),
// which runs the owners' callbacks. A question from startEnigma() fills answer slots until
// checkAnswer() passes a verdict to finishWord(), and a right answer goes on through speakAnswer()
// to endSpokenAnswer(). Both paths take inputLock down once and must bring it back up in their
// final step. The heroine is locked when the board flies off, and the code here unlocks her only
// for a word registered with releaseControls.
USING_NS_CC;

namespace {

constexpr float kEnigmaSlide = 0.8f;

void lockHeroine() {
    if (MusicomHooks* hooks = MusicomHooks::get()) hooks->lockControls();
}

void unlockHeroine() {
    if (MusicomHooks* hooks = MusicomHooks::get()) hooks->unlockControls();
}

// Twelve units above the heroine; without hooks it falls back to (0, 12).
Vec2 speakingPosition() {
    Vec2 position;
    if (MusicomHooks* hooks = MusicomHooks::get()) hooks->heroinePosition(position);
    return position + Vec2(0, 12);
}

} // namespace

// --- registrations
// --------------------------------------------------------------------------------------------

void Musicom::registerEnigma(int ownerId, std::function<void()> onSolved, std::function<void()> onExtra,
                             bool speakFirst, bool releaseControls, bool sharedWord, std::string word) {
    // Does nothing without a board. To change an owner's word or callbacks, unregister the id
    // first, since a second registration is dropped silently.
    Musicom* board = getInstance();
    if (!board || isEnigmaRegistered(ownerId)) return;
    LinkedEnigma& enigma = board->enigmas[ownerId];
    enigma.onSolved = std::move(onSolved);
    enigma.onExtra = std::move(onExtra);
    enigma.word = std::move(word);
    enigma.speakFirst = speakFirst;
    enigma.releaseControls = releaseControls;
    enigma.sharedWord = sharedWord;
}

void Musicom::registerEnigmaWord(int ownerId, std::function<void()> onSolved, std::function<void()> onExtra,
                                 bool speakFirst, bool releaseControls, bool sharedWord, std::string word) {
    registerEnigma(ownerId, std::move(onSolved), std::move(onExtra), speakFirst, releaseControls, sharedWord,
                   std::move(word));
}

void Musicom::unregisterEnigma(int ownerId) {
    if (Musicom* board = getInstance()) board->enigmas.erase(ownerId);
}

bool Musicom::isEnigmaRegistered(int ownerId) {
    Musicom* board = getInstance();
    return board && board->enigmas.count(ownerId) > 0;
}

// Forgets the waiting words and what was typed, but leaves a running question and its slots in
// place; cancelEnigma() ends that.
void Musicom::clearEnigmas() {
    Musicom* board = getInstance();
    if (!board) return;
    board->typedWord.clear();
    board->enigmas.clear();
}

// --- matching typed runes
// -------------------------------------------------------------------------------------

void Musicom::matchTypedWord() {
    // Owners are tried in ascending id order and the first match wins. Blanks are removed from the
    // word because typed runes contain none. Only the end has to fit: after typing "solmira", a
    // waiting "mira" matches.
    for (const auto& entry : enigmas) {
        const std::string word = withoutBlanks(entry.second.word);
        // The typed runes must end with the word; typing it a second time in one opening counts too.
        if (!word.empty() && endsWith(typedWord, word)) {
            startMatch(entry.second);
            break;
        }
    }
    // Keeps the buffer bounded by dropping its oldest 32 characters once it reaches 64. At least
    // the last 32 remain, so a word of up to 32 characters still matches across the cut.
    if (typedWord.size() >= size_t(kMaxTypedChars)) typedWord.erase(0, kMaxTypedChars / 2);
}

// Runes can be pressed while the plate is still sliding down, so that slide is stopped before the
// way back starts. Call this before fadeBoard(), or the stop would also end the plate's fade.
void Musicom::flyOff() {
    hideSubtitles();
    lockHeroine();
    plate->stopAllActions();
    plate->runAction(MoveTo::create(kEnigmaSlide, closedPosition()));
}

// The board fades for 0.5 seconds, then the slots and any bubble are cleared, and at 1.1 seconds
// the word is spoken or resolved. Until resolveEnigma() runs, matchPending alone blocks input, as
// musicomOpen stays true and the lock is untouched.
void Musicom::startMatch(const LinkedEnigma& enigma) {
    matchPending = true;
    flyOff();
    // A copy, because the reference points into the map and the owner may unregister before the
    // delayed steps run.
    const LinkedEnigma matched = enigma;
    runAction(Sequence::create(CallFunc::create([this] { fadeBoard(0.5f); }), DelayTime::create(0.5f),
                               CallFunc::create([this] {
                                   clearAnswerSlots();
                                   hideSpeech();
                               }),
                               DelayTime::create(0.6f), CallFunc::create([this, matched] {
                                   if (matched.speakFirst)
                                       speakEnigmaWord(matched);
                                   else
                                       resolveEnigma(matched);
                               }),
                               nullptr));
    Lexicom::getInstance()->close();
    if (GameHUD* hud = GameHUD::existing()) hud->hideActionPrompts();
}

void Musicom::speakEnigmaWord(const LinkedEnigma& enigma) {
    // Should another bubble hold the room, the word is resolved at once rather than never.
    if (!showSpeech(enigma.word, speakingPosition(), [this, enigma] { resolveEnigma(enigma); }))
        resolveEnigma(enigma);
}

// Hands the input block over from matchPending to inputLock, which stays down until the last step:
// 0.5 seconds, or 1.1 when a spoken bubble must be hidden first.
void Musicom::resolveEnigma(const LinkedEnigma& enigma) {
    matchPending = false;
    --inputLock;
    musicomOpen = false;
    typedWord.clear();

    // The callbacks to run, taken now: an owner may unregister while they run.
    std::vector<std::function<void()>> solved;
    // A shared word answers for its whole group: the owners still registered with the same word,
    // the shared flag and the same releaseControls. If three share a word and two of them release
    // the controls, matching one of those two runs both and skips the third. An unshared word runs
    // its own callback even if its owner has unregistered since the match.
    if (enigma.sharedWord) {
        for (const auto& entry : enigmas) {
            const LinkedEnigma& other = entry.second;
            if (other.word == enigma.word && other.sharedWord &&
                other.releaseControls == enigma.releaseControls)
                solved.push_back(other.onSolved);
        }
    } else {
        solved.push_back(enigma.onSolved);
    }
    const bool release = enigma.releaseControls;
    Vector<FiniteTimeAction*> steps;
    if (enigma.speakFirst) {
        steps.pushBack(CallFunc::create([] { hideSpeech(); }));
        steps.pushBack(DelayTime::create(0.6f));
    }
    steps.pushBack(CallFunc::create([solved] {
        for (const auto& callback : solved)
            if (callback) callback();
    }));
    steps.pushBack(DelayTime::create(0.5f));
    // The callbacks come half a second before this. Without releaseControls the heroine remains
    // locked unless a callback has freed her.
    steps.pushBack(CallFunc::create([release] {
        ++inputLock;
        if (release) unlockHeroine();
    }));
    runAction(Sequence::create(steps));
}

// --- enigmas and their answer slots
// ---------------------------------------------------------------------------

void Musicom::startEnigma(int mode, std::function<void()> solved, std::function<void()> failed,
                          std::string answer) {
    Musicom* board = getInstance();
    if (!board) return;
    // Drops the previous question without calling its callbacks and removes its slots; otherwise
    // the new slots would be appended to the old ones.
    cancelEnigma();
    board->answerMode = mode;
    board->enigmaMode = true;
    board->enigmaAnswer = std::move(answer);
    board->onSolved = std::move(solved);
    board->onFailed = std::move(failed);
    board->buildAnswerSlots();
}

void Musicom::askEnigma(int mode, std::function<void()> solved, std::function<void()> failed,
                        std::string answer) {
    startEnigma(mode, std::move(solved), std::move(failed), std::move(answer));
}

// Appends slots and recounts answerLength, but neither removes old slots nor resets answerPos,
// which callers must do first.
void Musicom::buildAnswerSlots() {
    answerLength = 0;
    const std::vector<int> entries = splitSentence(enigmaAnswer);
    const float n = float(entries.size());
    const Size plateSize = answerPlate->getContentSize();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i] < 0) continue; // a blank leaves a gap between the words
        ++answerLength;
        // Entries are 26 units apart. With three entries the offsets from the plate's middle are
        // -39, -13 and +13; if the second is a blank, slots stand at -39 and +13 and answerLength
        // is 2.
        ShineRune* slot = ShineRune::create(
            Vec2(26 * float(i) - 13 * n + plateSize.width / 2, plateSize.height / 2), entries[i]);
        answerPlate->addChild(slot, 3);
        answerSlots.push_back(slot);
    }
    // In other modes the slots still collect runes, but out of sight.
    answerPlate->setVisible(answerMode == 1);
}

// The answer plate owns the slots and the vector holds bare pointers, so both must be emptied
// together.
void Musicom::removeAnswerSlots() {
    for (ShineRune* slot : answerSlots)
        slot->removeFromParent();
    answerSlots.clear();
}

void Musicom::layoutAnswerSlots() {
    if (!enigmaMode) return;
    answerPos = answerLength = 0;
    cursor->setVisible(true);
    removeAnswerSlots();
    buildAnswerSlots();
}

// Blanks the existing slots instead of rebuilding them as layoutAnswerSlots() does. Harmless
// without a question, when there are no slots.
void Musicom::clearAnswerSlots() {
    for (ShineRune* slot : answerSlots)
        slot->setRune(-1);
    answerPos = 0;
    cursor->setVisible(true);
}

// Neither closes the board nor touches the lock. endSpokenAnswer() reads onSolved only when it is
// due, so cancelling while the answer is being spoken means it is not called.
void Musicom::cancelEnigma() {
    Musicom* board = getInstance();
    if (!board || !board->enigmaMode) return;
    board->enigmaMode = false;
    board->answerMode = 0;
    board->enigmaAnswer.clear();
    board->onSolved = nullptr;
    board->onFailed = nullptr;
    board->answerPos = board->answerLength = 0;
    board->cursor->setVisible(true);
    board->removeAnswerSlots();
    board->answerPlate->setVisible(false);
}

// With no slots this would be true, but pressRune() accepts no rune when answerLength is 0, so an
// empty answer is not checked.
bool Musicom::isAnswerRight() const {
    for (const ShineRune* slot : answerSlots)
        if (slot->shownRune != slot->expectedRune) return false;
    return true;
}

void Musicom::checkAnswer() {
    const bool right = isAnswerRight();
    if (right || answerMode != 0) {
        finishWord(!right, true);
        return;
    }
    // Without a verdict the oldest rune drops out and the heroine types on.
    cursor->setVisible(true);
    // The slots act as a sliding window: A B C becomes B C and an empty slot, with answerPos going
    // from 3 to 2. The next rune fills the last slot and triggers a new check, so the answer is
    // found as soon as the latest runes spell it.
    --answerPos;
    for (size_t i = 0; i + 1 < answerSlots.size(); ++i)
        answerSlots[i]->setRune(answerSlots[i + 1]->shownRune);
    if (!answerSlots.empty()) answerSlots.back()->setRune(-1);
}

// --- verdicts
// -------------------------------------------------------------------------------------------------

void Musicom::finishWord(bool failed, bool notify) {
    // The lock taken here is freed after 0.7 seconds on a failure, but on a success only at the
    // end of endSpokenAnswer().
    Musicom* board = getInstance();
    if (!board) return;
    --inputLock;
    board->typedWord.clear();
    musicomOpen = false;
    if (failed) {
        CCLOGINFO("Word entered is wrong or player hitten");
        // Only the grid shatters; the fade starting halfway, at 0.35 seconds, also takes the
        // answer plate away.
        board->grid->runAction(BreakShatterTiles::create(0.7f, Size(16, 10)));
        board->runAction(Sequence::create(DelayTime::create(0.35f),
                                          CallFunc::create([board] { board->fadeBoard(0.35f); }),
                                          DelayTime::create(0.35f), CallFunc::create([board] {
                                              board->layoutAnswerSlots();
                                              ++inputLock;
                                          }),
                                          nullptr));
        if (notify && board->onFailed) {
            lockHeroine();
            // Copied now, so the call still happens if the question is cancelled during the 0.7
            // second wait.
            const std::function<void()> failedCall = board->onFailed;
            board->runAction(Sequence::create(DelayTime::create(0.7f),
                                              CallFunc::create([failedCall] { failedCall(); }), nullptr));
        } else {
            // A board broken within 0.7 seconds of opening still has its prompt row pending, and
            // it would appear after the board is gone.
            board->stopActionByTag(kPromptRowTag);
        }
        Musicom::playSound(55);
    } else {
        CCLOGINFO("Word entered is right");
        board->flyOff();
        // Same timing as startMatch(): the answer is spoken 1.1 seconds after the verdict.
        board->runAction(Sequence::create(CallFunc::create([board] { board->fadeBoard(0.5f); }),
                                          DelayTime::create(0.5f), CallFunc::create([board] {
                                              board->clearAnswerSlots();
                                              hideSpeech();
                                          }),
                                          DelayTime::create(0.6f),
                                          CallFunc::create([board] { board->speakAnswer(); }), nullptr));
    }
    Lexicom::getInstance()->close();
    if (GameHUD* hud = GameHUD::existing()) hud->hideActionPrompts();
}

// If the bubble is refused the ending runs at once, since it alone calls onSolved and frees the
// lock.
void Musicom::speakAnswer() {
    if (!showSpeech(enigmaAnswer, speakingPosition(), [this] { endSpokenAnswer(); })) endSpokenAnswer();
}

// onSolved runs 0.6 seconds after the bubble is told to hide, and the lock opens 0.5 seconds
// later, so the board cannot be reopened right on top of what the callback starts.
void Musicom::endSpokenAnswer() {
    runAction(Sequence::create(CallFunc::create([] { hideSpeech(); }), DelayTime::create(0.6f),
                               CallFunc::create([this] {
                                   // A copy: the guardian may end its enigma from inside the call.
                                   const std::function<void()> solvedCall = onSolved;
                                   if (solvedCall) solvedCall();
                               }),
                               DelayTime::create(0.5f), CallFunc::create([] { ++inputLock; }), nullptr));
}
