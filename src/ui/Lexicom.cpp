// The word book: building its pages from the language's word list, opening, turning and closing it,
// and learning the words spoken in bubbles.
#include "ui/Lexicom.h"

#include "core/ItemKinds.h"
#include "core/SteamManager.h"
#include "effects/CustomLabel.h"
#include "effects/LocalizedText.h"
#include "input/GameController.h"
#include "input/InputBinding.h"
#include "ui/GameHUD.h"
#include "ui/Interface.h"
#include "ui/Musicom.h"
#include "ui/RuneLanguage.h"

#include <algorithm>

// Builds the whole book once, hidden, with sixteen words to a page, and afterwards only shows,
// hides and fades its nodes. Each entry holds a dotted placeholder and a known version, and
// learning a word swaps which one is visible. Spoken sentences enter through noticeWords, which
// marks new words and passes them to learnWord. While open, the book polls the controller every
// frame; bookOpen, pageReady and inputReady together hold back input until an opening, page turn
// or closing has finished.
USING_NS_CC;

bool Lexicom::bookOpen = false;

namespace {

Lexicom* s_lexicom = nullptr;

const Color3B kDotsColour(209, 186, 6);
const Color3B kNameColour(104, 157, 113);
const Color3B kNewColour(173, 255, 47);

// Opacity cascades at each level of the book, so a fade on a page or on the whole book reaches the
// letters.
CustomLabel* bookLabel(const std::string& text) {
    CustomLabel* label = CustomLabel::create(text, 0);
    label->setCascadeOpacityEnabled(true);
    return label;
}

} // namespace

Lexicom* Lexicom::create() {
    auto* book = new Lexicom();
    if (!book->init()) {
        delete book;
        return nullptr;
    }
    book->autorelease();
    return book;
}

// create returns an autoreleased book, so this retain is what keeps it alive between frames while
// it has no parent. destroyInstance gives that reference back.
Lexicom* Lexicom::getInstance() {
    if (!s_lexicom) {
        s_lexicom = create();
        s_lexicom->retain();
    }
    return s_lexicom;
}

bool Lexicom::hasInstance() {
    return s_lexicom != nullptr;
}

// The shared pointer is cleared first, so hasInstance already answers false during the teardown.
// Removing the book drops its parent's reference, and release drops the one taken by getInstance.
void Lexicom::destroyInstance() {
    if (!s_lexicom) return;
    Lexicom* book = s_lexicom;
    s_lexicom = nullptr;
    book->removeFromParent();
    book->release();
    bookOpen = false;
}

Lexicom::~Lexicom() {
    if (s_lexicom == this) s_lexicom = nullptr;
}

bool Lexicom::init() {
    if (!initWithSpriteFrameName("lexique_fond.png")) {
        log("word book: no picture \"lexique_fond.png\" in the loaded sheets");
        if (!Sprite::init()) return false;
    }
    const Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    // Positions count in units of which the screen is 270 high: at 1920 by 1080 the scale is 4 and
    // the book's centre is (240, 135).
    const float scale = visible.height / 270;
    setPosition(Vec2(visible.width / scale / 2, visible.height / scale / 2));
    setCascadeOpacityEnabled(true);
    pageReady = inputReady = true;
    currentPage = 0;

    const Size size = getContentSize();
    const int width = int(size.width), height = int(size.height);
    const int halfW = width / 2;
    const int rowH = height / 8 - 2;

    // The entries follow the sorted order of the words, the same in every run and language file.
    const ValueMap section = localizedSection("Lexicom");
    std::vector<std::string> words;
    for (const auto& entry : section)
        words.push_back(entry.first);
    std::sort(words.begin(), words.end());

    int column = 0, row = 0, page = -1;
    Node* pageNode = nullptr;
    for (const std::string& word : words) {
        const std::string translation = section.at(word).asString();
        if (column == 0 && row == 0) {
            ++page;
            pageNode = Sprite::create();
            pageNode->setCascadeOpacityEnabled(true);
            // turnTo finds a page by this tag, so the page label's tag must stay outside the range
            // of page numbers.
            pageNode->setTag(page);
            addChild(pageNode);
            // Later pages start both transparent and hidden, the state turnTo leaves a page in and
            // from which it fades the next one in.
            if (page > 0) {
                pageNode->setOpacity(0);
                pageNode->setVisible(false);
            }
        }
        knownWords.emplace(word, false);

        Node* entry = Sprite::create();
        entry->setCascadeOpacityEnabled(true);
        // For a picture of 400 by 240, halfW is 200 and rowH is 28: the columns are centred at x
        // 96 and 292, and the top row at y 222.
        entry->setPosition(
            Vec2(float(halfW / 2 + (halfW - 4) * column - 4), float(height - rowH * row - rowH / 2 - 4)));
        pageNode->addChild(entry);
        entryNodes[word] = entry;
        // Runes go left of the entry's centre and the meaning right of it, with the outer one
        // moved 8 further out. With halfW 200 that is -48 and 40 in the left column, -40 and 48 in
        // the right.
        const int x1 = -(halfW / 5) - (column == 0 ? 8 : 0);
        const int x2 = halfW / 5 + (column == 1 ? 8 : 0);

        Node* placeholder = Sprite::create();
        placeholder->setCascadeOpacityEnabled(true);
        placeholder->setTag(kPlaceholderTag);
        CustomLabel* dots = bookLabel("......");
        dots->setColor(kDotsColour);
        dots->setPosition(Vec2(float(x1), 0));
        placeholder->addChild(dots);
        CustomLabel* moreDots = bookLabel("......");
        moreDots->setPosition(Vec2(float(x2), 0));
        placeholder->addChild(moreDots);
        entry->addChild(placeholder);

        Node* known = Sprite::create();
        known->setCascadeOpacityEnabled(true);
        known->setTag(kKnownTag);
        Node* runes = Musicom::createRuneWord(word);
        runes->setCascadeOpacityEnabled(true);
        // Without the colour cascade, the tint given to names below would not reach the separate
        // runes.
        runes->setCascadeColorEnabled(true);
        runes->setPosition(Vec2(float(x1), 0));
        known->addChild(runes);
        CustomLabel* meaning = bookLabel(capitaliseFirstLetter(translation));
        meaning->setTag(kTranslationTag);
        meaning->setPosition(Vec2(float(x2), 0));
        known->addChild(meaning);
        // A name reads the same in runes and in the player's language.
        if (translation == word) {
            runes->setColor(kNameColour);
            meaning->setColor(kNameColour);
        }
        entry->addChild(known);
        placeholder->setVisible(true);
        known->setVisible(false);

        // Fills left, then right, then the next row. After sixteen words both counters are back at
        // 0, which makes the next word open a new page.
        column = (column + 1) % 2;
        if (column == 0) row = (row + 1) % 8;
    }
    // A language file without its word list still gives one empty page to open and turn.
    if (words.empty()) log("word book: the language file has no \"Lexicom\" words; the book is empty");
    // The page counter starts at -1, so 33 words end on page 2 and give 3 pages. The count must
    // not be 0, because update takes remainders by it.
    pageCount = std::max(page + 1, 1);

    CustomLabel* pageLabel = bookLabel(pageLabelText());
    pageLabel->setTag(kPageLabelTag);
    pageLabel->setScale(0.8f);
    // The content size ignores the scale, so the 0.8 is repeated here; a change to the label's
    // scale must be made in both places.
    pageLabel->setPosition(Vec2(size.width / 2, pageLabel->getContentSize().height * 0.8f / 2 + 4));
    addChild(pageLabel);

    setOpacity(0);
    setVisible(false);
    scheduleUpdate();
    return true;
}

std::string Lexicom::pageLabelText() const {
    return "Page " + std::to_string(currentPage + 1) + "/" + std::to_string(pageCount);
}

// Only a held count of exactly 1 passes, so keeping a button down does not repeat the action. The
// controller must be set; update makes sure of it through acceptsInput.
bool Lexicom::pressed(int action) const {
    auto held = controller->heldFrames.find(action);
    return held != controller->heldFrames.end() && held->second == 1;
}

bool Lexicom::acceptsInput() const {
    return controller && bookOpen && pageReady && inputReady;
}

void Lexicom::open() {
    if (!controller || bookOpen || !pageReady || !inputReady) return;
    setVisible(true);
    // Clears older actions on the book so that none works against the new fade. The scheduled
    // update is not an action and keeps running.
    stopAllActions();
    runAction(FadeIn::create(0.5f));
    bookOpen = true;
    pageReady = inputReady = false;
    Musicom::playSound(2);
    if (GameHUD* hud = GameHUD::existing()) {
        hud->hideMusicomPrompt();
        hud->setNewFlag(InputAction::Lexicom, false);
        hud->hideActionPrompts();
    }
    // Input opens after 0.7 s, once the 0.5 s fade is over. Until then bookOpen is already true,
    // but acceptsInput still refuses.
    Action* ready = Sequence::create(DelayTime::create(0.7f), CallFunc::create([this] {
                                         if (GameHUD* hud = GameHUD::existing())
                                             hud->showActionPrompts({{InputAction::Left, "Turn"}, {InputAction::Back, "Back"}});
                                         pageReady = inputReady = true;
                                     }),
                                     nullptr);
    ready->setTag(kPromptTag);
    runAction(ready);
}

void Lexicom::update(float) {
    if (!acceptsInput()) return;
    if (Director::getInstance()->getTotalFrames() % 60 == 0) controller->scanJoysticks();
    if (pressed(InputAction::Back)) {
        // Returning here keeps a direction pressed in the same frame from turning a page of a
        // closing book.
        closeBook();
        return;
    }
    // Adding pageCount before the remainder lets page 0 of 3 go back to page 2 rather than -1.
    if (pressed(InputAction::Left)) turnTo((currentPage - 1 + pageCount) % pageCount);
    // pageReady is tested again because a turn to the left in this same frame has just cleared it;
    // otherwise two turns would overlap.
    if (pressed(InputAction::Right) && pageReady) turnTo((currentPage + 1) % pageCount);
}

void Lexicom::turnTo(int page) {
    if (pageCount <= 0) return;
    pageReady = false;
    Musicom::playSound(0);
    if (Node* shown = getChildByTag(currentPage))
        shown->runAction(Sequence::create(FadeOut::create(0.2f), Hide::create(), nullptr));
    currentPage = page;
    if (Node* next = getChildByTag(currentPage)) {
        // The delay equals the old page's fade, so one page is gone before the next appears, and
        // input returns after about 0.4 s. In a book of one page both sequences run on the same
        // node, which makes this order matter.
        next->runAction(Sequence::create(DelayTime::create(0.2f), Show::create(), FadeIn::create(0.2f),
                                         CallFunc::create([this] { pageReady = true; }), nullptr));
    } else {
        // With no page node there is no callback to wait for, and leaving the flag false would
        // block even Back.
        pageReady = true;
    }
    if (auto* label = dynamic_cast<CustomLabel*>(getChildByTag(kPageLabelTag)))
        label->setString(pageLabelText());
}

// The animated way out, used for the Back button; close does the same at once, without sound or
// fade.
void Lexicom::closeBook() {
    if (!acceptsInput()) return;
    pageReady = inputReady = false;
    Musicom::playSound(3);
    // The second fade changes nothing visible and serves as a wait: bookOpen stays true for 0.7 s
    // although the book is hidden after 0.5 s.
    runAction(Sequence::create(FadeOut::create(0.5f), Hide::create(), FadeOut::create(0.2f),
                               CallFunc::create([] { bookOpen = false; }), nullptr));
    if (GameHUD* hud = GameHUD::existing()) hud->hideActionPrompts();
    stopActionByTag(kPromptTag);
    // Gives input back only after the closing fade, so open cannot start while the book is still
    // disappearing.
    Action* back = Sequence::create(DelayTime::create(0.7f), CallFunc::create([this] {
                                        Musicom::showBoardPrompts();
                                        pageReady = inputReady = true;
                                    }),
                                    nullptr);
    back->setTag(kPromptTag);
    runAction(back);
    removeNewMarks(true);
}

// Works in any state, even halfway through opening or closing. Stopping the actions also drops
// their pending callbacks, so the flags, opacity and visibility they would have settled are set
// here directly.
void Lexicom::close() {
    pageReady = inputReady = true;
    stopAllActions();
    if (GameHUD* hud = GameHUD::existing()) hud->hideActionPrompts();
    bookOpen = false;
    setOpacity(0);
    setVisible(false);
    removeNewMarks(false);
}

void Lexicom::removeNewMarks(bool fade) {
    for (const auto& entry : entryNodes) {
        Node* known = entry.second->getChildByTag(kKnownTag);
        Node* mark = known ? known->getChildByTag(kNewMarkTag) : nullptr;
        if (!mark) continue;
        // The mark pulses forever, and that pulse would keep overwriting the opacity of the fade
        // below.
        mark->stopAllActions();
        if (fade) {
            // Untagged now, so a word learned during the fade gets a mark of its own.
            mark->setTag(-1);
            mark->runAction(Sequence::create(FadeOut::create(0.5f), RemoveSelf::create(), nullptr));
        } else {
            mark->removeFromParent();
        }
    }
}

// Words are learned whether or not the board is owned; owning it only adds the announcement and
// the mark. Words missing from the book are skipped, and a word repeated in the sentence counts
// once because learnWord runs inside the loop.
void Lexicom::noticeWords(const std::string& sentence) {
    const bool ownsBoard = Interface::itemCount(ItemMusicom, 0) >= 1;
    for (const std::string& word : sentenceWords(sentence)) {
        auto known = knownWords.find(word);
        if (known == knownWords.end() || known->second) continue;
        if (ownsBoard) {
            Musicom::announceNewWord();
            // Checks for the entry before indexing, since indexing a missing word would insert an
            // empty node pointer.
            Node* knownNode = entryNodes.count(word) ? entryNodes[word]->getChildByTag(kKnownTag) : nullptr;
            if (knownNode) {
                CustomLabel* mark = bookLabel(localizedText("Menus", "NewTips"));
                mark->setColor(kNewColour);
                mark->setTag(kNewMarkTag);
                mark->setScale(0.5f);
                Node* meaning = knownNode->getChildByTag(kTranslationTag);
                const float meaningWidth = meaning ? meaning->getContentSize().width : 0;
                // A tenth of the book's width is about where the meaning is centred, and the rest
                // moves the mark right with longer texts: a width of 400 and a meaning 60 wide
                // give x 52.
                mark->setPosition(Vec2(getContentSize().width / 10 + meaningWidth / 6 + 2, 8));
                mark->runAction(RepeatForever::create(Sequence::create(
                    FadeTo::create(0.6f, 0), FadeTo::create(0.6f, 255), DelayTime::create(0.3f), nullptr)));
                knownNode->addChild(mark);
            }
        }
        learnWord(word);
    }
}

// Also accepts a word that has no entry in the book: it is recorded as known, and no node changes.
void Lexicom::learnWord(const std::string& word) {
    knownWords[word] = true;
    auto entry = entryNodes.find(word);
    if (entry != entryNodes.end()) {
        if (Node* placeholder = entry->second->getChildByTag(kPlaceholderTag)) placeholder->setVisible(false);
        if (Node* known = entry->second->getChildByTag(kKnownTag)) known->setVisible(true);
    }
    // The map holds at least the word just learned, so an empty book cannot count as complete by
    // itself. The test runs on every call, and the achievement is asked for again if a word is
    // learned after completion.
    const bool complete =
        std::all_of(knownWords.begin(), knownWords.end(), [](const auto& known) { return known.second; });
    if (complete) SteamManager::getInstance()->setAchievement("ACH_LEXICOM");
}
