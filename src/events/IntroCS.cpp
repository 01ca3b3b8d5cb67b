// The television story: its pixel-font text layout, the scrolling column, the CRT drawing and the
// screen settings it borrows while it plays.
#include "events/IntroCS.h"

#include "events/CRTSprite.h"

#include "audio/AudioStrut.h"
#include "audio/SoundEngine.h"
#include "core/GameGlobals.h"
#include "core/ResourceArchives.h"
#include "effects/CustomLabel.h"
#include "effects/LocalizedText.h"
#include "effects/SmoothFadeIn.h"
#include "effects/SmoothFadeOut.h"

#include <cmath>
#include <cstring>

// init builds three holders, for the title, the pictures and the texts, which scroll upward
// together as one column. visit draws them into a small render texture, shows that through the CRT
// sprite and draws the skip label over it. The story runs on timed actions started in init, up to
// finish, which removes the layer. The frame interval and the design resolution are global, so
// init saves them before changing them and restoreScreen puts them back, whichever way the layer
// ends.
USING_NS_CC;

// A cell's place here is its place in the font picture, so rows and columns must match that
// picture: cell 30 is row 1, column 6, the B.
const char* const IntroCS::introGlyphTable[kRows][kColumns] = {
    {"!", "\"", "#", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/", "0", "1", "2", "3", "4", "5", "6", "7",
     "8", "9"},
    {" ", " ", " ", " ", " ", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q",
     "R", "S"},
    {"T", "U", "V", "W", "X", "Y", "Z", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
     "p", "q"},
    {"r", "s", "t", "u", "v", "w", "x", "y", "z", "?", " ", "$", "_", "~", "¿", "ß", "ø", "Ø", "æ", "Æ", "å", "Å",
     " ", " "},
    {" ", " ", " ", " ", " ", "Á", "À", "Â", "Ä", "É", "È", "Ê", "Ë", "Í", "Ì", "Î", "Ï", "Ó", "Ò", "Ô", "Ö", "Ú",
     "Ù", "Û"},
    {"Ü", "á", "à", "â", "ä", "é", "è", "ê", "ë", "í", "ì", "î", "ï", "ó", "ò", "ô", "ö", "ú", "ù", "û", "ü", " ",
     " ", " "},
};

namespace {

// A line breaks at a space only from this column on.
constexpr int kBreakColumn = 14;
constexpr float kColumnStart = -150.0f;
constexpr float kItemGap = 28.0f;
constexpr float kFriezeStep = 22.0f;
constexpr int kTitleFrames = 6;
const Size kTextureSize(480, 320);
const Size kScreenSize(1440, 810);
constexpr int kSkipTag = 99;

// The story column: texts by key and pictures by name, top to bottom.
struct ColumnItem {
    const char* name;
    bool picture;
};
const ColumnItem kIntroColumn[] = {{"Text1", false},     {"Text2", false},     {"art_1.png", true}, {"Text3", false},
                              {"Text4", false},     {"art_2.png", true},  {"art_3.png", true}, {"Text5", false},
                              {"art_4.png", true},  {"Text6", false},     {"Text7", false},    {"art_5.png", true},
                              {"Text8", false},     {"art_6.png", true},  {"Text9", false},    {"Text10", false},
                              {"art_7.png", true}};

// The first cell, column by column, that `match` accepts; -1 for none.
template <class Match> int findCell(Match match) {
    // Goes down each column before the next one, so a repeated entry yields its leftmost cell: the
    // blank is found at row 1, column 0, which is cell 24.
    for (int c = 0; c < IntroCS::kColumns; ++c)
        for (int r = 0; r < IntroCS::kRows; ++r)
            if (match(IntroCS::introGlyphTable[r][c])) return r * IntroCS::kColumns + c;
    return -1;
}

Sprite* introPicture(const std::string& name, bool sharp = true) {
    Sprite* sprite = createSpriteFromArchive("intro.dat", name);
    // Nearest-pixel filtering keeps the pixel art hard-edged when enlarged. It is set on the
    // texture, so other sprites that share it are drawn that way too.
    if (sprite && sharp && sprite->getTexture()) sprite->getTexture()->setAliasTexParameters();
    return sprite;
}

Sprite* introHolder() {
    Sprite* holder = Sprite::create();
    // Lets a fade of the holder reach its children, which cocos2d does not do by default.
    holder->setCascadeOpacityEnabled(true);
    return holder;
}

} // namespace

// --- the text layout ------------------------------------------------------------------------------------

std::vector<IntroCS::Glyph> IntroCS::layoutPixelText(const std::string& text) {
    // Walks the text byte by byte and places each glyph by column and line. kColumns, the table's
    // width, also serves as the line width of 24.
    std::vector<Glyph> glyphs;
    int line = 0, column = 0;
    const size_t length = text.size();
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            column = 0;
            continue;
        }
        if (c == '\\' && i + 1 < length && text[i + 1] == 'n') {
            ++line;
            column = 0;
            ++i;
            continue;
        }
        if (c == ' ') {
            if (column < kBreakColumn) {
                ++column;
                continue;
            }
            size_t end = i + 1;
            while (end < length && text[end] != ' ' && text[end] != '\n')
                ++end;
            const int word = static_cast<int>(end - (i + 1));
            // From column 18 a five-byte word fills columns 19 to 23 and stays (18 + 5 = 23); a
            // six-byte one reaches 24 and goes to the next line, and the space is dropped.
            if (column + word >= kColumns) {
                ++line;
                column = 0;
                continue;
            }
        }
        if (text.compare(i, 2, "¡") == 0) {
            // The table has no inverted exclamation mark, so cell 0, the upright one, is used
            // upside down. The mark's second byte matches no cell on the next pass and is skipped.
            glyphs.push_back({0, column++, line, true});
            continue;
        }
        const std::string single(1, c);
        int cell = findCell([&](const char* glyph) { return single == glyph; });
        // Accented letters take more than one byte in UTF-8, so the single-byte search misses them
        // and the whole entry is compared at this place. What matches nothing takes no column.
        if (cell < 0) cell = findCell([&](const char* glyph) { return text.compare(i, std::strlen(glyph), glyph) == 0; });
        if (cell >= 0) glyphs.push_back({cell, column++, line, false});
    }
    return glyphs;
}

std::string IntroCS::trueTypeText(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            out += '\n';
            ++i; // the character after it goes
        } else {
            out += text[i];
        }
    }
    return out;
}

Sprite* IntroCS::createIntroText(const std::string& text) {
    Sprite* block = introHolder();
    // Below 11 the text is built from the font picture, from 11 on from a TrueType label. Either
    // way the block starts near y 0 and hangs down from there, as buildColumn expects.
    if (languageIndex < 11) {
        Texture2D* font = getTextureFromArchive("fonts.dat", "font_pxart1.png");
        if (!font) return block;
        font->setAliasTexParameters();
        for (const Glyph& glyph : layoutPixelText(text)) {
            const int row = glyph.cell / kColumns, col = glyph.cell % kColumns;
            Sprite* sprite =
                Sprite::createWithTexture(font, Rect(kGlyphWidth * col, kGlyphHeight * row, kGlyphWidth, kGlyphHeight));
            if (!sprite) continue;
            sprite->setFlippedY(glyph.flipped);
            // Columns are 7.5 apart and run from -90 to 82.5, about the middle of the block; lines
            // are 11 apart.
            sprite->setPosition(7.5f * glyph.column - 90, -11.0f * glyph.line);
            block->addChild(sprite);
        }
        return block;
    }
    const std::string path = FileUtils::getInstance()->fullPathForFilename(CustomLabel::kTrueTypeFont);
    const TTFConfig config(path.c_str(), 16, GlyphCollection::DYNAMIC, nullptr, false, 0);
    // While init builds the column the design width is 480, so this is 192, or 96 after the
    // label's scale of 0.5.
    const int width = static_cast<int>(0.4f * Director::getInstance()->getWinSize().width);
    Label* label = Label::createWithTTF(config, trueTypeText(text), TextHAlignment::LEFT, width);
    if (!label) return block;
    label->setScale(0.5f);
    label->setColor(Color3B(255, 255, 188));
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The anchor is the label's centre, so it goes down by half its drawn height to put its top
    // edge at 0.
    label->setPositionY(-(label->getScaleY() * label->getContentSize().height * 0.5f));
    block->addChild(label);
    return block;
}

// The result is zero or negative: three lines of glyphs give -22, the position of the last line, a
// label gives its bottom edge, and an empty block gives 0.
float IntroCS::introTextBottom(Sprite* block) const {
    float bottom = 0;
    for (Node* child : block->getChildren()) {
        float y = child->getPositionY();
        if (dynamic_cast<Label*>(child)) y -= child->getScaleY() * child->getContentSize().height * 0.5f;
        bottom = std::min(bottom, y);
    }
    return bottom;
}

// --- building ---------------------------------------------------------------------------------------------

IntroCS* IntroCS::create() {
    auto* layer = new (std::nothrow) IntroCS();
    if (!layer || !layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

IntroCS::~IntroCS() {
    restoreScreen();
    if (skipLabel) {
        skipLabel->stopAllActions();
        // The label has no parent; setSkippable entered it by hand, so it is also left by hand.
        if (skipLabel->isRunning()) skipLabel->onExit();
        skipLabel->release();
    }
    if (renderTexture) renderTexture->release();
}

bool IntroCS::init() {
    if (!Layer::init()) return false;
    skippable = false;

    Director* director = Director::getInstance();
    savedInterval = director->getAnimationInterval();
    if (GLView* view = director->getOpenGLView()) {
        savedDesignSize = view->getDesignResolutionSize();
        savedPolicy = static_cast<int>(view->getResolutionPolicy());
        view->setDesignResolutionSize(kTextureSize.width, kTextureSize.height, ResolutionPolicy::EXACT_FIT);
    }
    director->setAnimationInterval(1.0 / 30);
    screenChanged = true;

    // Children are placed from the middle of the 480 by 320 picture, so the visible y runs from
    // -160 to 160.
    setPosition(kTextureSize.width / 2, kTextureSize.height / 2);
    setCascadeOpacityEnabled(true);

    Sprite* title = introHolder();
    title->setScale(2);
    Animation* opening = Animation::create();
    for (int i = 0; i < kTitleFrames; ++i) {
        const std::string name = "8bittitle_000" + std::to_string(i) + ".png";
        if (Texture2D* texture = getTextureFromArchive("intro.dat", name)) {
            texture->setAliasTexParameters();
            opening->addSpriteFrameWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
        }
    }
    opening->setDelayPerUnit(0.11f);
    // The largest 32-bit count: at 0.66 seconds for six frames the title in effect never stops.
    opening->setLoops(4294967295u);
    addChild(title);
    if (!opening->getFrames().empty()) title->runAction(Animate::create(opening));

    Sprite* scroller = introHolder();
    scroller->setScale(2);
    addChild(scroller);
    if (Sprite* top = introPicture("frise_top.png")) {
        top->setPosition(0, -105.5f);
        scroller->addChild(top, -1);
    }
    Sprite* texts = introHolder();
    texts->setScale(2);
    addChild(texts);
    buildColumn(title, scroller, texts);

    SoundEngine* sound = SoundEngine::getInstance();
    if (sound) {
        // Silent until the callback half a second later starts the music and fades it up over 4
        // seconds.
        sound->musicFade = 0;
        sound->masterFade = 1;
    }
    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([] {
                                   if (SoundEngine* music = SoundEngine::getInstance()) {
                                       music->fadeInMusic(4.0f, 1.0f);
                                       music->playMusic(AudioStrut::RetroIntro);
                                   }
                               }),
                               nullptr));
    runAction(Sequence::create(DelayTime::create(kSkipFrom), CallFunc::create([this] { setSkippable(true); }),
                               DelayTime::create(kSkipUntil - kSkipFrom),
                               CallFunc::create([this] { setSkippable(false); }), nullptr));
    if (sound) sound->playEffect(AudioStrut::tv_on);
    setCascadeOpacityEnabled(true);
    runAction(Sequence::create(DelayTime::create(kLifetime), CallFunc::create([this] { finish(); }), nullptr));

    buildRenderTexture();
    if (GLView* view = director->getOpenGLView())
        view->setDesignResolutionSize(kScreenSize.width, kScreenSize.height, ResolutionPolicy::EXACT_FIT);

    Sprite* lights[] = {introPicture("tv_light_on2.png", false), introPicture("tv_light_on.png", false)};
    if (lights[0]) lights[0]->setScale(0.2f);
    if (lights[1]) lights[1]->setScaleY(0.2f);
    for (Sprite* light : lights) {
        if (!light) continue;
        addChild(light);
        light->runAction(Sequence::create(ScaleTo::create(0.4f, 6), ScaleTo::create(0.4f, 0.1f), RemoveSelf::create(),
                                          nullptr));
    }

    title->setScaleY(0.01f);
    title->runAction(Sequence::create(DelayTime::create(0.5f), ScaleYTo::create(0.5f, 2), nullptr));

    skipLabel = CustomLabel::create(localizedText("Menus", "Press any key to skip"), 0);
    if (skipLabel) {
        // Not added as a child, or visit would draw it into the texture with the rest; the retain
        // keeps it alive.
        skipLabel->retain();
        skipLabel->setScale(kScreenSize.width * 0.67f / 480);
        skipLabel->setPosition(kScreenSize.width / 2, kScreenSize.width * 8 / 480);
        skipLabel->setOpacity(0);
    }
    return true;
}

void IntroCS::buildColumn(Sprite* title, Sprite* scroller, Sprite* texts) {
    const ValueMap story = localizedSection("Intro");
    float y = kColumnStart;
    for (const ColumnItem& item : kIntroColumn) {
        if (item.picture) {
            Sprite* picture = introPicture(item.name);
            if (!picture) continue;
            const float h = picture->getContentSize().height;
            // y is the top of the next item. With y at -150 and a height of 60 the picture is
            // centred at -180 and the next item starts at -238.
            picture->setPosition(0, y - h / 2);
            scroller->addChild(picture);
            y -= h + kItemGap;
            continue;
        }
        auto found = story.find(item.name);
        Sprite* block = createIntroText(found != story.end() ? found->second.asString() : std::string());
        block->setPosition(0, y);
        texts->addChild(block);
        // introTextBottom is zero or negative, so adding it moves down; a missing text has an
        // empty block and costs only the gap.
        y += introTextBottom(block) - kItemGap;
    }

    const float end = std::fabs(y);
    // For an end of 610, n is 20.45: 21 middle pieces reach down to -582 and the end piece lies at
    // -149 - 22 * 21 = -611.
    const float n = (end - 160) / kFriezeStep;
    if (n > 0) {
        const int copies = static_cast<int>(std::ceil(n));
        for (int k = 0; k < copies; ++k)
            if (Sprite* middle = introPicture("frise_middle.png")) {
                middle->setPosition(0, -142 - kFriezeStep * k);
                scroller->addChild(middle, -1);
            }
    }
    if (Sprite* last = introPicture("frise_end.png")) {
        last->setPosition(0, -149 - kFriezeStep * std::floor(n + 1));
        scroller->addChild(last, -1);
    }

    // The holders are scaled by 2, so the column is 2 * end long in the picture; 160 more, half
    // the picture's height, takes its last point to the top edge.
    const float distance = 2 * end + 160;
    // One move for all three keeps them together. The time is fixed, so a longer text scrolls
    // faster.
    for (Sprite* moving : {title, scroller, texts})
        moving->runAction(Sequence::create(DelayTime::create(kScrollDelay),
                                           MoveBy::create(kScrollTime, Vec2(0, distance)), nullptr));
}

void IntroCS::buildRenderTexture() {
    renderTexture = RenderTexture::create(static_cast<int>(kTextureSize.width), static_cast<int>(kTextureSize.height),
                                          Texture2D::PixelFormat::RGBA8888);
    if (!renderTexture) return;
    renderTexture->retain();
    if (CRTSprite* screen = CRTSprite::create(renderTexture->getTexture())) {
        renderTexture->setSprite(screen);
        // A render texture holds its picture upside down in OpenGL, hence the flip.
        screen->setFlippedY(true);
        screen->setBlendFunc(BlendFunc{blend::ONE, blend::ONE_MINUS_SRC_ALPHA});
        screen->setScale(1.5f);
    }
    // The picture's sprite is centred on the render texture's position: the middle of the screen.
    renderTexture->setPosition(kScreenSize.width / 2, kScreenSize.height / 2);
}

// --- drawing, skipping, ending ------------------------------------------------------------------------------

void IntroCS::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!renderTexture) {
        Layer::visit(renderer, parentTransform, parentFlags);
        return;
    }
    renderTexture->beginWithClear(0, 0, 0, 1);
    Layer::visit(renderer, parentTransform, parentFlags);
    renderTexture->end();
    renderTexture->visit(renderer, parentTransform, parentFlags);
    if (skipLabel) skipLabel->visit(renderer, parentTransform, parentFlags);
}

void IntroCS::setSkippable(bool value) {
    skippable = value;
    if (!skipLabel) return;
    // Outside the scene tree nothing else enters the label, and its actions would stay paused.
    if (!skipLabel->isRunning()) skipLabel->onEnter();
    if (value) {
        skipLabel->runAction(RepeatForever::create(
            Sequence::create(SmoothFadeIn::create(0.7f, 0, 255), SmoothFadeOut::create(0.7f, 255, 0), nullptr)));
    } else {
        skipLabel->stopAllActions();
        // Starts from the opacity the pulse had reached, so that the label does not jump.
        skipLabel->runAction(SmoothFadeOut::create(0.7f, skipLabel->getOpacity(), 0));
    }
}

void IntroCS::finish() {
    removeAllChildrenWithCleanup(true);
    restoreScreen();
    // Comes last: the parent may hold the last reference, and then the layer is deleted here.
    removeFromParent();
}

void IntroCS::onExit() {
    Layer::onExit();
    // Replaced with its scene or taken off early: the game's screen settings come back all the same.
    restoreScreen();
}

void IntroCS::restoreScreen() {
    if (!screenChanged) return;
    // finish, onExit and the destructor all come here. Only the first call after init changed the
    // screen may act, or a later one would overwrite settings made since.
    screenChanged = false;
    Director* director = Director::getInstance();
    director->setAnimationInterval(savedInterval);
    if (GLView* view = director->getOpenGLView())
        view->setDesignResolutionSize(savedDesignSize.width, savedDesignSize.height,
                                      static_cast<ResolutionPolicy>(savedPolicy));
}
