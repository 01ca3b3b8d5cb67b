// The rune board itself: building the plate, opening and closing it, the per-frame input, and the
// runes the heroine learns.
#include "ui/Musicom.h"

#include "audio/SoundEngine.h"
#include "core/ItemKinds.h"
#include "effects/CustomLabel.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"
#include "input/GameController.h"
#include "input/InputBinding.h"
#include "ui/GameHUD.h"
#include "ui/Interface.h"
#include "ui/Lexicom.h"
#include "ui/MusicomHooks.h"
#include "ui/Rune.h"
#include "ui/ShineRune.h"

// Polls the controller once a frame and turns first-frame presses into opening, closing, cursor
// moves and rune presses. A pressed rune goes from pressRune() into typedWord, and during an
// enigma into the next answer slot as well, after which the matching and verdict code takes over.
// Three guards decide what input may do: matchPending blocks all of it, a negative inputLock holds
// back opening, closing and the book, and musicomOpen gates the rest. Animations are actions on
// the board itself, and their last step gives the lock back. The board needs setController()
// before update() does anything.
USING_NS_CC;

// Both of these are static and outlive a board, so init() resets them. The lock is a counter
// because animations may overlap; its matching increment runs as an action on the board, so
// stopping the board's actions midway would leave it negative and the board could not open.
bool musicomOpen = false;
int Musicom::inputLock = 0;

namespace {

// Not retained: the parent node keeps the board alive, and the destructor clears this pointer.
Musicom* s_musicom = nullptr;

// Seconds the plate slides. open() holds the lock just as long, while closeBoard() holds it 0.5 +
// 0.5 = 1 second, which covers the slide.
constexpr float kBoardSlide = 0.8f;

bool ownsBoardItem() {
    return Interface::itemCount(ItemMusicom, 0) >= 1;
}

// A picture of the loaded sheets; an empty sprite (and a log line) when the frame is missing, so a
// broken sheet shows a gap instead of stopping the board.
Sprite* framePicture(const std::string& name) {
    if (Sprite* sprite = Sprite::createWithSpriteFrameName(name)) return sprite;
    log("rune board: no picture \"%s\" in the loaded sheets", name.c_str());
    return Sprite::create();
}

Vec2 centreOf(Node* node) {
    return Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2);
}

} // namespace

// The instance is published only after init() succeeds, so code called during init() still gets
// the previous board or null from getInstance().
Musicom* Musicom::create() {
    auto* board = new Musicom();
    if (!board->init()) {
        delete board;
        return nullptr;
    }
    board->autorelease();
    s_musicom = board;
    return board;
}

Musicom* Musicom::getInstance() {
    return s_musicom;
}

// A newer board may already have replaced this one as the instance, hence the comparison before
// clearing. The book is still attached here, because the node's children are let go only after
// this body has run.
Musicom::~Musicom() {
    if (s_musicom == this) s_musicom = nullptr;
    if (controller) controller->release();
    // The run that carried this board is over: its book goes with it. A book already made for the
    // next run (by its saved state) is not this board's.
    if (Lexicom::hasInstance() && Lexicom::getInstance()->getParent() == this) Lexicom::destroyInstance();
}

void Musicom::playSound(int id) {
    if (SoundEngine* sound = SoundEngine::getInstance()) sound->playEffect(id);
}

bool Musicom::isOpen() {
    return musicomOpen;
}

std::vector<int> Musicom::splitRunes(std::string text) {
    return splitSentence(text);
}

// Ignores numbers out of range and runes already known, so the news is shown once per rune. init()
// wipes the table, so runes learned before the board is created are lost.
void Musicom::learnRune(int n) {
    if (n < 0 || n >= RuneLetterCount || runeAvailable[size_t(n)]) return;
    if (ownsBoardItem()) announceNewWord();
    runeAvailable[size_t(n)] = true;
}

// Calling it again adds no second item but shows the prompt again.
void Musicom::giveMusicom() {
    if (!ownsBoardItem()) Interface::addItem(ItemMusicom, 0, 1);
    if (GameHUD* hud = GameHUD::existing()) hud->showMusicomPrompt("Musicom");
}

void Musicom::showBoardPrompts() {
    if (GameHUD* hud = GameHUD::existing())
        hud->showActionPrompts({{InputAction::Lexicom, "Lexicom"}, {InputAction::Ok, "Ok"}, {InputAction::Back, "Back"}});
}

void Musicom::announceNewWord() {
    GameHUD* hud = GameHUD::existing();
    if (!hud) return;
    hud->setNewFlag(InputAction::Lexicom, true);
    hud->showMusicomPrompt("Musicom");
}

bool Musicom::init() {
    if (!Sprite::init()) return false;
    const Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    // The board works in units of 1/270 of the visible height: a 960 by 540 view gives scale 2 and
    // a size of 480 by 270.
    const float scale = visible.height / 270;
    setScale(scale);
    setPosition(director->getVisibleOrigin() - Vec2(visible.width / 2, visible.height / 2));
    size = Size(visible.width / scale, visible.height / scale);

    grid = NodeGrid::create();
    grid->setCascadeOpacityEnabled(true);
    addChild(grid);

    plate = framePicture("plateau_rune.png");
    plate->setPosition(closedPosition());
    plate->setCascadeOpacityEnabled(true);
    grid->addChild(plate);

    middleLayer = framePicture("plateau_middle.png");
    middleLayer->setPosition(centreOf(plate));
    plate->addChild(middleLayer, 3);
    // The index i ties together the rune, its slot position, its runeAvailable flag and its
    // runeSyllables entry, and cursorIndex is used for all of them. Depth comes from the z values,
    // with the pictures at 3, 5 and 7 and the runes placed by runeSlotZ.
    for (int i = 0; i < RuneLetterCount; ++i) {
        Rune* rune = Rune::create(runeSlotPositions[i], i);
        rune->setCascadeOpacityEnabled(true);
        plate->addChild(rune, runeSlotZ[i]);
        runes.push_back(rune);
    }
    topLayer = framePicture("plateau_top.png");
    topLayer->setPosition(centreOf(plate));
    plate->addChild(topLayer, 5);
    topLayer2 = framePicture("plateau_top2.png");
    topLayer2->setPosition(centreOf(plate));
    plate->addChild(topLayer2, 7);

    cursor = framePicture("selection.png");
    cursor->setPosition(runes[0]->getHomePosition());
    plate->addChild(cursor, 8);
    cursorIndex = 0;
    cursor->runAction(RepeatForever::create(Sequence::create(
        SmoothFadeIn::create(0.7f, 155, 255), SmoothFadeOut::create(0.7f, 255, 155), nullptr)));

    // A child of the board and not of the grid, so the shatter effect on the grid leaves it alone
    // and it must be shown and faded separately. Its top edge sits 10 units below the middle, at
    // 125 when the height is 270.
    answerPlate = framePicture("plateau_reponse.png");
    answerPlate->setPosition(
        Vec2(size.width / 2, size.height / 2 - 10 - answerPlate->getContentSize().height / 2));
    answerPlate->setCascadeOpacityEnabled(true);
    answerPlate->setVisible(false);
    addChild(answerPlate, 5);

    subtitleBackground = framePicture("fond_soustitres.png");
    subtitleBackground->setPosition(Vec2(size.width / 2, 10));
    subtitleBackground->setVisible(false);
    subtitleBackground->setOpacity(0);
    addChild(subtitleBackground, 5);
    subtitleLabel = CustomLabel::create("", 0);
    subtitleLabel->setMaxSize(Size(0.75f * 480, 14));
    subtitleLabel->setNoWrap(true);
    subtitleLabel->setPosition(Vec2(size.width / 2, 10));
    subtitleLabel->setScale(0.8f);
    subtitleLabel->setVisible(false);
    subtitleLabel->setOpacity(0);
    addChild(subtitleLabel, 5);

    // The book may still hang on the previous run's board. It is moved without cleanup so that its
    // running actions and schedules survive the change of parent.
    Lexicom* book = Lexicom::getInstance();
    if (book->getParent()) book->removeFromParentAndCleanup(false);
    book->setTag(kBookTag);
    addChild(book, 999);

    typedWord.clear();
    enigmaMode = false;
    answerMode = 0;
    inputLock = 0;
    musicomOpen = false;
    matchPending = false;
    runeAvailable.fill(false);

    showBoardChildren(0);
    scheduleUpdate();
    return true;
}

// The new controller is retained before the old one is released, so passing the same one again
// cannot destroy it in between. The book gets the bare pointer, without a retain here.
void Musicom::setController(GameController* given) {
    if (given) given->retain();
    if (controller) controller->release();
    controller = given;
    Lexicom::getInstance()->controller = given;
}

// Puts the plate's bottom edge 12 units above the top of the view, whatever the picture's height.
Vec2 Musicom::closedPosition() const {
    return Vec2(size.width / 2, size.height + 12 + plate->getContentSize().height / 2);
}

Vec2 Musicom::openPosition() const {
    return Vec2(size.width / 2, 2 * size.height / 3);
}

// Opacity does not cascade from the board itself, so the grid's children and the answer plate are
// set one by one; the plate then passes its own on to the runes. fadeBoard() follows the same
// split.
void Musicom::showBoardChildren(uint8_t opacity) {
    for (Node* child : grid->getChildren())
        child->setOpacity(opacity);
    setOpacity(opacity);
    answerPlate->setOpacity(opacity);
}

void Musicom::fadeBoard(float duration) {
    for (Node* child : grid->getChildren())
        child->runAction(FadeOut::create(duration));
    runAction(FadeOut::create(duration));
    answerPlate->runAction(FadeOut::create(duration));
}

// Refused while an animation holds the lock, when already open, or without the board item. Slots
// are laid out afresh, so an enigma starts with an empty answer at each opening.
void Musicom::open() {
    if (inputLock < 0 || musicomOpen || !ownsBoardItem()) return;
    typedWord.clear();
    layoutAnswerSlots();
    showBoardChildren(255);

    answerPlate->setOpacity(0);
    answerPlate->runAction(FadeIn::create(kBoardSlide));
    // A slide or fade left from the last closing would fight the new one.
    plate->stopAllActions();
    plate->setPosition(closedPosition());
    plate->runAction(MoveTo::create(kBoardSlide, openPosition()));
    --inputLock;
    runAction(Sequence::create(DelayTime::create(kBoardSlide), CallFunc::create([] { ++inputLock; }), nullptr));

    Musicom::playSound(53);
    musicomOpen = true;

    if (GameHUD* hud = GameHUD::existing()) {
        hud->hideMusicomPrompt();
        hud->hideActionPrompts();
    }
    // Tagged so that finishWord() can cancel the row if the board is broken before it appears.
    Action* prompts = Sequence::create(DelayTime::create(0.7f), CallFunc::create([] { showBoardPrompts(); }), nullptr);
    prompts->setTag(kPromptRowTag);
    runAction(prompts);
}

void Musicom::close() {
    closeBoard(true);
}

// The slots are emptied only once the board has faded out, in the same step that frees the lock,
// so the runes do not vanish in view and the board cannot reopen before they are reset.
void Musicom::closeBoard(bool withBook) {
    musicomOpen = false;
    typedWord.clear();
    --inputLock;
    answerPlate->setOpacity(255);
    answerPlate->runAction(FadeOut::create(kBoardSlide));
    plate->runAction(MoveTo::create(kBoardSlide, closedPosition()));
    runAction(Sequence::create(FadeOut::create(0.5f), DelayTime::create(0.5f), CallFunc::create([this] {
                                   layoutAnswerSlots();
                                   ++inputLock;
                               }),
                               nullptr));
    if (withBook) Lexicom::getInstance()->close();
    if (GameHUD* hud = GameHUD::existing()) hud->hideActionPrompts();
}

// True only when the held count is exactly 1, so holding a button does not repeat the action.
bool Musicom::pressed(int action) const {
    auto held = controller->heldFrames.find(action);
    return held != controller->heldFrames.end() && held->second == 1;
}

void Musicom::update(float) {
    if (!controller) return;
    // A matched word is on its way to its owner: nothing typed now may start a second verdict.
    if (matchPending) return;
    // Tested before the open check because this action works both ways. The hooks must exist and
    // agree before the board opens.
    if (pressed(InputAction::Musicom)) {
        if (inputLock < 0) return;
        if (musicomOpen) {
            close();
        } else if (ownsBoardItem()) {
            MusicomHooks* hooks = MusicomHooks::get();
            if (hooks && hooks->stopForMusicom()) open();
        }
        return;
    }
    if (!musicomOpen) return;
    Lexicom* book = Lexicom::getInstance();
    // In an enigma with a nonzero answerMode, Back first takes back placed runes and closes the
    // board only when none is left. With two of four runes placed, two presses empty the slots and
    // the third closes.
    if (pressed(InputAction::Back) && inputLock >= 0 && !Lexicom::bookOpen &&
        !(enigmaMode && answerMode != 0 && answerPos != 0)) {
        closeBoard(false);
        return;
    }
    if (pressed(InputAction::Lexicom) && inputLock >= 0) {
        if (Lexicom::bookOpen)
            book->closeBook();
        else
            book->open();
        return;
    }
    if (Lexicom::bookOpen) return;
    if (Director::getInstance()->getTotalFrames() % 60 == 0) controller->scanJoysticks();

    // Handled before the cursor moves, so pressing Ok and a direction in the same frame plays the
    // rune that was highlighted.
    if (pressed(InputAction::Ok)) pressRune();
    if (pressed(InputAction::Back) && enigmaMode && answerPos > 0 && answerPos < answerLength) {
        --answerPos;
        answerSlots[size_t(answerPos)]->setRune(-1);
        Musicom::playSound(57);
    }
    // Once the last slot is filled the cursor stays put, also for the rest of the frame in which
    // the verdict began.
    if (enigmaMode && answerPos >= answerLength) return;
    if (pressed(InputAction::Up) || pressed(InputAction::Right)) {
        cursorIndex = (cursorIndex + 1) % RuneLetterCount;
        Musicom::playSound(0);
    }
    // Adding RuneLetterCount - 1 steps back without going negative: from 0 it lands on the last
    // rune.
    if (pressed(InputAction::Down) || pressed(InputAction::Left)) {
        cursorIndex = (cursorIndex + RuneLetterCount - 1) % RuneLetterCount;
        Musicom::playSound(0);
    }
    cursor->setPosition(runes[size_t(cursorIndex)]->getHomePosition());
}

// An unknown rune, a full answer or a rune still playing makes the press do nothing. Runes placed
// in an enigma also extend the typed word, so an object's waiting word can match during a
// question.
void Musicom::pressRune() {
    Rune* rune = runes[size_t(cursorIndex)];
    const bool answerOpen = !enigmaMode || answerPos < answerLength;
    if (!runeAvailable[size_t(cursorIndex)] || !answerOpen || rune->isPlaying()) return;
    rune->play();
    if (enigmaMode) {
        answerSlots[size_t(answerPos)]->setRune(cursorIndex);
        ++answerPos;
        if (answerPos >= answerLength) {
            cursor->setVisible(false);
            checkAnswer();
        }
    }
    typedWord += runeSyllables[cursorIndex];
    matchTypedWord();
}
