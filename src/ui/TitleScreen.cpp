// The title backdrop.
#include "ui/TitleScreen.h"

#include "core/AnimationBuilder.h"
#include "core/ResourceArchives.h"
#include "ui/LumiSprite.h"

#include <cmath>

USING_NS_CC;

namespace {
constexpr float kGrassFrameTime = 0.13f;
constexpr float kMillTurn = 15.0f;

struct GrassRow {
    const char* firstFrame;
    const char* animation;
    float divisor;
    int extra;
    float step;
    Vec2 offset;
};
// Back to front: fewer, wider-spaced tufts towards the viewer.
const GrassRow kGrassRows[3] = {
    {"titlescreen_grass3_0000.png", "titlescreen_grass3", 40, 6, 39, Vec2(-9, 22)},
    {"titlescreen_grass2_0000.png", "titlescreen_grass2", 54, 4, 53, Vec2(-12, -12)},
    {"titlescreen_grass1_0000.png", "titlescreen_grass1", 81, 2, 80, Vec2(-19, -69)},
};

// A backdrop piece: an empty sprite when even that cannot be made never happens, but a missing
// frame only logs (see LumiSprite).
Sprite* piece(const std::string& frame) {
    Sprite* sprite = LumiSprite::create(frame);
    return sprite ? sprite : Sprite::create();
}
} // namespace

TitleScreen* TitleScreen::create() {
    auto* screen = new TitleScreen();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

Sprite* TitleScreen::addStrip(const std::string& frame, const Vec2& at, float leftX, float rightX, float copyY) {
    Sprite* middle = piece(frame);
    middle->setPosition(at);
    addChild(middle, 0);
    Sprite* left = piece(frame);
    left->setPosition(leftX, copyY);
    middle->addChild(left, 0);
    Sprite* right = piece(frame);
    right->setPosition(rightX, copyY);
    middle->addChild(right, 0);
    return middle;
}

bool TitleScreen::init() {
    if (!Sprite::init()) return false;
    setContentSize(Size(kWidth, kHeight));
    loadSpriteSheetFromArchive("titlescreen.dat", "titlescreen");

    // Strip A: the far sky, its copies placed by its own size.
    {
        Sprite* probe = piece("titlescreena_0000.png");
        const Size size = probe->getContentSize();
        stripA = addStrip("titlescreena_0000.png", Vec2(-0.5f * size.width, 0), -0.5f * kWidth,
                          1.5f * size.width, 0.5f * size.height);
        const float startX = -0.5f * size.width;
        Sprite* strip = stripA;
        stripA->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(kStripADrift, Vec2(size.width, 0)),
                             CallFunc::create([strip, startX] { strip->setPositionX(startX); }), nullptr)));
    }
    // Strip B: the near hills, its copies placed by the screen's size.
    {
        Sprite* probe = piece("titlescreenb_0000.png");
        const float width = probe->getContentSize().width;
        stripB = addStrip("titlescreenb_0000.png", Vec2(-0.5f * width, 0), -0.5f * kWidth, 1.5f * kWidth,
                          0.5f * kHeight);
        const float startX = -0.5f * width;
        Sprite* strip = stripB;
        stripB->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(kStripBDrift, Vec2(width, 0)),
                             CallFunc::create([strip, startX] { strip->setPositionX(startX); }), nullptr)));
    }
    // Strip C stands still.
    {
        Sprite* probe = piece("titlescreenc_0000.png");
        const Size size = probe->getContentSize();
        addStrip("titlescreenc_0000.png", Vec2::ZERO, -0.5f * size.width, 1.5f * size.width, 0.5f * size.height);
    }

    // The house stands on the crest of the still strip's hill (its crest 69 px under the centre,
    // the house's foot a few pixels into the grass), not over the drifting hills behind.
    Sprite* house = piece("maison.png");
    house->setPosition(0, -28);
    addChild(house, 0);
    mill = piece("moulin.png");
    mill->setPosition(126, 58);
    mill->runAction(RepeatForever::create(RotateBy::create(kMillTurn, 360)));
    addChild(mill, 0);

    for (int row = 0; row < 3; ++row)
        addGrassRow(row);
    return true;
}

void TitleScreen::addGrassRow(int row) {
    const GrassRow& spec = kGrassRows[row];
    const float winWidth = Director::getInstance()->getWinSize().width;
    Animation* animation = buildAnimation(spec.animation, "titlescreen");
    if (animation) animation->setDelayPerUnit(kGrassFrameTime);
    for (int i = 0; i < winWidth / spec.divisor + spec.extra; ++i) {
        Sprite* tuft = piece(spec.firstFrame);
        const Size size = tuft->getContentSize();
        tuft->setPosition(Vec2(spec.step * i, 0) + spec.offset + Vec2(0, 3 * std::cos(static_cast<float>(i))) +
                          Vec2(size.width / 2, size.height / 2) - Vec2(240, 135));
        addChild(tuft, 0);
        grass[row].push_back(tuft);
        if (!animation || animation->getFrames().empty()) continue;
        Animate* animate = Animate::create(animation);
        tuft->runAction(RepeatForever::create(animate));
        // Neighbouring tufts sway out of step.
        animate->gotoFrame((3 * i) % static_cast<int>(animation->getFrames().size()));
    }
}

void TitleScreen::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    Sprite::visit(renderer, parentTransform, parentFlags);
}
